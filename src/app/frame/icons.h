// The program's own icons.
#pragma once

#include <QIcon>

namespace nexo {

// One of the drawings in app/icons, by its name without the ending.
QIcon AppIcon(const QString& name);

// A base unit that bears its number.
QIcon BaseUnitIcon(int number);

// The size of the tool bar's icons.
constexpr QSize kToolIconSize(24, 24);

// While it lasts, the icons that the main window shows first (its own, and the tool bar's in the scale of
// the screen) are drawn on a thread of their own, so that they are ready when the window is shown. An icon
// that is asked for before its drawing is done waits for it.
class IconsDrawnAhead {
public:
    explicit IconsDrawnAhead(qreal devicePixelRatio);
    ~IconsDrawnAhead();  // after the drawing in hand

    IconsDrawnAhead(const IconsDrawnAhead&) = delete;
    IconsDrawnAhead& operator=(const IconsDrawnAhead&) = delete;
};

}  // namespace nexo
