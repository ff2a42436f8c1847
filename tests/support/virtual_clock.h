// A clock that only moves when someone waits, so that a wait of seven seconds costs nothing.
#pragma once

#include "platform/clock.h"

namespace nexo {

class VirtualClock : public Clock {
public:
    Milliseconds Now() const override { return now_; }
    QDateTime LocalTime() const override {
        if (onLocalTime)
            onLocalTime();
        return QDateTime({2024, 3, 15}, {9, 30}).addMSecs(now_.count());
    }

    bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) override {
        const Milliseconds end = now_ + timeout;
        while (!condition()) {
            if (now_ >= end)
                return false;
            now_ = std::min(now_ + 10ms, end);
        }
        return true;
    }

    void Advance(Milliseconds duration) { now_ += duration; }

    // For another program that acts while this one is busy: a save asks for the time as it builds the file.
    std::function<void()> onLocalTime;

private:
    Milliseconds now_ = 1000s;
};

}  // namespace nexo
