// Keeps top-level windows within the screen: no window opens larger than the screen's free area, or partly
// off it, and a body taller or wider than that scrolls while the window's own buttons stay in view.
#pragma once

#include <QScrollArea>

namespace nexo {

// The part of the window's screen that is free of panels and docks.
QRect AvailableArea(const QWidget& window);

// The frame the window manager puts around the window; before it has one, the frame it will likely get.
QMargins WindowFrame(const QWidget& window);
// The window and its frame, as the toolkit reports them; where what it reports holds no window, with the
// frame estimated.
QRect FramedGeometry(const QWidget& window);

// Shrinks the window to the free area of its screen, frame included, and moves it wholly inside.
void FitOnScreen(QWidget& window);

// A frameless scroll area that asks for the whole of its contents, so a window is as large as they need
// while the screen has room, and scrolls them only when it hasn't. Contents that grow while the window is
// open, as a group shows, grow the window with them as far as the screen lets it.
class ScrollPane : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollPane(QWidget* contents);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSize Asked() const;  // what the contents ask for: their size hint, or their minimum where larger
    void GrowWindow();

    QSize asked_;           // what the contents asked for at their last change
    bool growing_ = false;  // a grow is posted
};

}  // namespace nexo
