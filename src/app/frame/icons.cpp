#include "app/frame/icons.h"

#include <QPainter>

// Resources in a static library have to be asked for, and from outside any namespace.
static void LinkIcons() {
    Q_INIT_RESOURCE(app_icons);
}

namespace nexo {
namespace {

// In the units of the drawings.
constexpr int kDrawingSize = 24;
constexpr QRect kNumberField(3, 4, 18, 12);
constexpr int kNumberHeight = 11;
constexpr QColor kInk(0x37, 0x47, 0x4F);

}  // namespace

QIcon AppIcon(const QString& name) {
    LinkIcons();
    return QIcon(":/icons/" + name + ".svg");
}

QIcon BaseUnitIcon(int number) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(kNumberHeight);

    const QIcon drawing = AppIcon("base_unit");
    QIcon icon;
    for (const int size : {24, 36, 48}) {
        QPixmap pixmap = drawing.pixmap(QSize(size, size), 1.0);
        QPainter painter(&pixmap);
        painter.setWindow(0, 0, kDrawingSize, kDrawingSize);
        painter.setFont(font);
        painter.setPen(kInk);
        painter.drawText(kNumberField, Qt::AlignCenter | Qt::TextDontClip, QString::number(number));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace nexo
