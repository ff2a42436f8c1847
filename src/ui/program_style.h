// The style the program's windows are drawn in: the desktop's own, which the user may override as for any
// Qt program, with two differences in how it does its work.
#pragma once

#include <QProxyStyle>

namespace nexo {

// Every tool bar and menu bar has a button for what does not fit, hidden until the window is too narrow.
// The style reads the icon of that button from an image file as the bar is built, and the first image read
// loads every image-format plugin on the system, so that each start of the program would wait for them.
// This style gives the same icon, but reads it when the icon is first drawn or measured.
//
// Qt's raster engine hands each run of 96 pixels or more that it fills to its pool of threads, in four
// parts. The background of a tool bar or menu bar is little more than a line or two along the window, so
// the first window's paint would wait for threads to wake dozens of times. This style draws those
// backgrounds the same, in strips too short to be handed on.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;  // over the desktop's style, or the one given

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace nexo
