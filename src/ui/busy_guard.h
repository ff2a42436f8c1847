// Exchanges run on the user-interface thread and wait inside the event loop. The busy guard makes that
// safe: windows keep repainting, but input is swallowed, nothing closes and no timer starts other work.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/clock.h"

namespace nexo {

struct BusyOptions {
    QWidget* stillUsable = nullptr;  // e.g. the operation's Abort button
    bool waitCursor = true;          // off for a background poll
};

// One for the application. It also keeps the clock's held keys.
class BusyState : public QObject {
    Q_OBJECT

public:
    explicit BusyState(Clock& clock) : clock_(clock) {}

    bool IsActive() const { return !operations_.empty(); }

    // Runs the action now, or from the event loop once the running operation has ended.
    void WhenIdle(QObject* owner, std::function<void()> action);

signals:
    void BecameIdle();
    // The widget, or its native window, was asked to close during an operation.
    void CloseRefused(const QObject* window);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    friend class BusyGuard;

    struct Operation {
        QPointer<QWidget> modalWindowAtStart;
        QPointer<QWidget> stillUsable;
        bool waitCursor;
    };

    void Begin(const BusyOptions& options);
    void End();
    bool MayUse(const QObject* target) const;
    void TrackHeldKey(const QEvent& event, bool swallowed);

    Clock& clock_;
    std::vector<Operation> operations_;
};

// Held for the length of an operation. Modal dialogs that the operation itself opens stay usable.
class BusyGuard {
public:
    [[nodiscard]] explicit BusyGuard(BusyState& state, const BusyOptions& options = {}) : state_(state) {
        state_.Begin(options);
    }
    ~BusyGuard() { state_.End(); }
    Q_DISABLE_COPY_MOVE(BusyGuard)

private:
    BusyState& state_;
};

// A repeating timer that leaves out the ticks that fall into an operation. Start it with start().
class IdleTimer : public QTimer {
public:
    IdleTimer(const BusyState& busy, Milliseconds interval, std::function<void()> tick);
};

}  // namespace nexo
