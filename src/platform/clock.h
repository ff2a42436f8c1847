// Time, and every way of waiting for it to pass. Tests put a virtual clock here.
#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>

namespace nexo {

using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

// The keys with which the user cuts a wait short. The busy guard keeps them up to date.
struct HeldKeys {
    bool skipWait = false;  // 'A'
    bool giveUp = false;    // 'Q'
};

class Clock {
public:
    virtual ~Clock() = default;

    // A tick count that never runs backwards.
    virtual Milliseconds Now() const = 0;
    virtual QDateTime LocalTime() const = 0;

    // Waits until the condition holds (true) or the time is up (false). The condition is tested at
    // once and after every event, so it may look at a port's or socket's buffer.
    virtual bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) = 0;

    // A pause between two exchanges; holding 'A' ends it.
    void WaitMs(Milliseconds duration) {
        WaitUntil([this] { return heldKeys.skipWait; }, duration);
    }

    HeldKeys heldKeys;
};

// Real time. Waiting sleeps in the event loop, so windows keep repainting.
class SystemClock : public Clock {
public:
    Milliseconds Now() const override;
    QDateTime LocalTime() const override;
    bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) override;
};

}  // namespace nexo
