#include "ui/busy_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace nexo {
namespace {

// Releases are harmless without their press, and a control that was pressed earlier must see its own.
bool StartsSomething(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::Quit: return true;
    default: return false;
    }
}

}  // namespace

void BusyState::WhenIdle(QObject* owner, std::function<void()> action) {
    if (!IsActive())
        return action();
    const auto once = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
    connect(
        this, &BusyState::BecameIdle, owner, [=, this] { WhenIdle(owner, action); }, once);
}

void BusyState::Begin(const BusyOptions& options) {
    if (!IsActive())
        qApp->installEventFilter(this);
    operations_.push_back({QApplication::activeModalWidget(), options.stillUsable, options.waitCursor});
    if (options.waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyState::End() {
    if (operations_.back().waitCursor)
        QApplication::restoreOverrideCursor();
    operations_.pop_back();
    if (IsActive())
        return;
    qApp->removeEventFilter(this);
    clock_.heldKeys = {};
    emit BecameIdle();
}

bool BusyState::MayUse(const QObject* target) const {
    const Operation& operation = operations_.back();
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != operation.modalWindowAtStart)
        return true;  // The operation is asking something; modality shields the other windows.

    const QWidget* usable = operation.stillUsable;
    if (!usable)
        return false;
    // The close box reaches the native window, not the widget.
    return target == usable || target == usable->windowHandle() ||
           usable->isAncestorOf(qobject_cast<const QWidget*>(target));
}

void BusyState::TrackHeldKey(const QEvent& event, bool swallowed) {
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool pressed = event.type() == QEvent::KeyPress;
    if (pressed ? !swallowed : key.isAutoRepeat())
        return;
    if (key.key() == Qt::Key_A)
        clock_.heldKeys.skipWait = pressed;
    if (key.key() == Qt::Key_Q)
        clock_.heldKeys.giveUp = pressed;
}

bool BusyState::eventFilter(QObject* target, QEvent* event) {
    // Input reaches the native window first, and is judged when that hands it to a widget.
    if (target->isWindowType() && event->type() != QEvent::Close)
        return false;

    const bool swallowed = StartsSomething(*event) && !MayUse(target);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        TrackHeldKey(*event, swallowed);
    if (event->type() == QEvent::ApplicationDeactivate)
        clock_.heldKeys = {};  // The release will go to another program.
    if (swallowed && (event->type() == QEvent::Close || event->type() == QEvent::Quit))
        event->ignore();
    if (swallowed && event->type() == QEvent::Close)
        emit CloseRefused(target);
    return swallowed;
}

IdleTimer::IdleTimer(const BusyState& busy, Milliseconds interval, std::function<void()> tick) {
    setInterval(interval);
    callOnTimeout([&busy, tick = std::move(tick)] {
        if (!busy.IsActive())
            tick();
    });
}

}  // namespace nexo
