#include "ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace nexo {
namespace {

// A window manager adds its frame only once a window is mapped; until then, leave room for a title bar of
// the usual height, which is larger than the style's own, and a border.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const int titleBar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                                  2 * window.fontMetrics().height());
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, titleBar, border, border};
}

}  // namespace

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

void FitOnScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;  // the window manager fits those
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    const QSize room = area.size().shrunkBy(frame);
    const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSize().boundedTo(room));
    if (size != window.size())
        window.resize(size);

    // move() places the frame's corner; keep the whole frame inside.
    const QSize outer = size.grownBy(frame);
    const int left = std::clamp(window.x(), area.left(), area.right() + 1 - outer.width());
    const int top = std::clamp(window.y(), area.top(), area.bottom() + 1 - outer.height());
    if (QPoint(left, top) != window.pos())
        window.move(left, top);
}

ScrollPane::ScrollPane(QWidget* contents) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls, and the pane scrolls to show them
    setWidgetResizable(true);
    setWidget(contents);
    contents->setAutoFillBackground(false);
    contents->installEventFilter(this);
}

// Where the screen is too small for the contents one way, the pane scrolls that way, and a scroll bar takes
// room from the other.
QSize ScrollPane::sizeHint() const {
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize size = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    const QSize room = AvailableArea(*window()).size();
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    return {size.width() + (size.height() > room.height() ? bars.width() : 0),
            size.height() + (size.width() > room.width() ? bars.height() : 0)};
}

// The contents' own minimum where it takes up to half the screen, so the window keeps its buttons and title
// bar in view on any screen; the scroll bars need room for their own.
QSize ScrollPane::minimumSizeHint() const {
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    if (!widget())
        return bars;
    return widget()->minimumSizeHint().boundedTo(AvailableArea(*window()).size() / 2).expandedTo(bars * 4);
}

// The contents' layout changed: the window's layout has to ask again.
bool ScrollPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace nexo
