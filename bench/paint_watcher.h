// Tells when a window has been painted.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace nexo::bench {

// Calls back once, from the event loop, after the first paint of any widget.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(std::function<void()> painted) : painted_(std::move(painted)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, painted_);
        }
        return false;
    }

private:
    std::function<void()> painted_;
};

}  // namespace nexo::bench
