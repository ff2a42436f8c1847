#include "ui/screen_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace nexo {

// A window manager adds its frame only once a window is mapped; until then, leave room for a title bar of
// the usual height, which is larger than the style's own, and a border.
QMargins WindowFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // While the window manager frames a window, the toolkit can work the frame's margins out from a frame
    // that has no size yet, and keep them: such a "frame" is smaller than the window (seen as 0 x 0), and
    // stored or fitted to it would shrink the window to nothing. It is no frame, and is estimated.
    if (frame != inner && frame.contains(inner))
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const int titleBar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                                  2 * window.fontMetrics().height());
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, titleBar, border, border};
}

QRect FramedGeometry(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame.contains(window.geometry()) ? frame : window.geometry().marginsAdded(WindowFrame(window));
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

void FitOnScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;  // the window manager fits those
    const QRect area = AvailableArea(window);
    const QMargins frame = WindowFrame(window);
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

namespace {

QSize Across(const QMargins& margins) {
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

bool Holds(const QLayout& layout, const QWidget& widget) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget || (item->layout() && Holds(*item->layout(), widget)))
            return true;
    }
    return false;
}

// Adds what the items of the layout beside the widget take: along a box, the other items and the spacing.
void AddBeside(const QLayout& layout, const QWidget& widget, QSize& taken) {
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    const bool sideways =
        box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
    const auto along = [&](int length) { (sideways ? taken.rwidth() : taken.rheight()) += length; };
    int shown = 0;
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->isEmpty())
            continue;
        ++shown;
        if (item->widget() == &widget)
            continue;
        if (item->layout() && Holds(*item->layout(), widget)) {
            taken += Across(item->layout()->contentsMargins());
            AddBeside(*item->layout(), widget, taken);
        } else if (box) {
            along(sideways ? item->sizeHint().width() : item->sizeHint().height());
        }
    }
    if (box && shown > 1)
        along((shown - 1) * std::max(box->spacing(), 0));
}

// What the window takes beside a widget: the margins of each layout it sits in and, along a box, the other
// items, such as the window's row of buttons.
QSize Surroundings(const QWidget& widget) {
    QSize taken(0, 0);
    for (const QWidget* child = &widget; !child->isWindow(); child = child->parentWidget()) {
        const QWidget& parent = *child->parentWidget();
        taken += Across(parent.contentsMargins());
        if (const QLayout* layout = parent.layout(); layout && Holds(*layout, *child)) {
            taken += Across(layout->contentsMargins());
            AddBeside(*layout, *child, taken);
        }
    }
    return taken;
}

}  // namespace

QSize ScrollPane::Asked() const {
    if (!widget())
        return {};
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
}

// The contents' whole size, and a scroll bar where the screen can't hold them one way, which takes room
// from the other: so the pane shows no bar where the window fits, and one only in the direction in which it
// doesn't. At a fractional scale the window manager may give a window one logical pixel less than it asks
// for.
QSize ScrollPane::sizeHint() const {
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize contents = Asked();
    const QSize room = AvailableArea(*window()).size().shrunkBy(WindowFrame(*window())) -
                       Surroundings(*this) - QSize(2 * frameWidth(), 2 * frameWidth());
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    bool down = contents.height() > room.height();
    const bool across = contents.width() + (down ? bars.width() : 0) > room.width();
    down = down || contents.height() + (across ? bars.height() : 0) > room.height();
    QSize size = contents + QSize(2 * frameWidth(), 2 * frameWidth()) +
                 QSize(down ? bars.width() : 0, across ? bars.height() : 0);
    const qreal scale = devicePixelRatioF();
    if (scale != std::floor(scale))
        size += QSize(1, 1);
    return size;
}

// The contents' own minimum where it takes up to half the screen, so the window keeps its buttons and title
// bar in view on any screen; the scroll bars need room for their own.
QSize ScrollPane::minimumSizeHint() const {
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    if (!widget())
        return bars;
    return widget()->minimumSizeHint().boundedTo(AvailableArea(*window()).size() / 2).expandedTo(bars * 4);
}

// The contents' layout changed: the window's layout has to ask again. A layout only keeps a window as large
// as its minimum, which for a pane is far less than its contents; so where they now ask for more than they
// did, the window grows once the layouts have settled.
bool ScrollPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        const QSize asked = Asked();
        const bool grew = asked.width() > asked_.width() || asked.height() > asked_.height();
        // A grow that is posted already measures them afresh.
        if (!growing_ && grew && window()->isVisible())
            growing_ = QMetaObject::invokeMethod(this, &ScrollPane::GrowWindow, Qt::QueuedConnection);
        else if (!growing_)
            asked_ = asked;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Grows the window to what it now asks for, where the screen has room, and never shrinks it: a window
// doesn't jump smaller under the user's hand, and one the user made smaller stays so until its contents
// grow.
void ScrollPane::GrowWindow() {
    growing_ = false;
    QWidget& window = *this->window();
    if (!window.isVisible() || window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (QLayout* layout = window.layout())
        layout->activate();
    asked_ = Asked();
    // Asked for at once within the screen: a window manager may move a window that asks for more.
    const QSize room = AvailableArea(window).size().shrunkBy(WindowFrame(window));
    const QSize wanted = window.size().expandedTo(window.sizeHint().boundedTo(room));
    if (wanted == window.size())
        return;
    window.resize(wanted);
    FitOnScreen(window);
}

// The window takes the measure of the contents as it opens; only what they ask for beyond that grows it.
void ScrollPane::showEvent(QShowEvent* event) {
    asked_ = Asked();
    QScrollArea::showEvent(event);
}

}  // namespace nexo
