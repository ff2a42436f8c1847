// The style the program's windows are drawn in: the desktop's own, which the user may override as for any
// Qt program, with one difference in when it does its work.
#pragma once

#include <QProxyStyle>

namespace nexo {

// Every tool bar and menu bar has a button for what does not fit, hidden until the window is too narrow.
// The style reads the icon of that button from an image file as the bar is built, and the first image read
// loads every image-format plugin on the system, so that each start of the program would wait for them.
// This style gives the same icon, but reads it when the icon is first drawn or measured.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;  // over the desktop's style, or the one given

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace nexo
