// Text measured once for the life of the program. Windows show the same captions, units and channel names
// again and again, and laying a text out costs far more than looking its size up.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace nexo {

// The widget's fontMetrics().boundingRect(text).width().
int TextWidth(const QWidget& widget, const QString& text);
// The widget's fontMetrics().boundingRect(0, 0, width, height, flags, text).
QRect TextBounds(const QWidget& widget, int width, int height, int flags, const QString& text);

}  // namespace nexo
