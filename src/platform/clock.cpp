#include "platform/clock.h"

#include <QEventLoop>
#include <QTimer>

namespace nexo {

Milliseconds SystemClock::Now() const {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

QDateTime SystemClock::LocalTime() const {
    return QDateTime::currentDateTime();
}

bool SystemClock::WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    alarm.start(std::max(timeout, 0ms));

    QEventLoop loop;
    while (!condition()) {
        if (!alarm.isActive())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace nexo
