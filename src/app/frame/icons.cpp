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

namespace {

// Twenty units share one drawing, which is rendered once in each size that the tool bar and menus ask for.
const std::array<QImage, 3>& BaseUnitDrawings() {
    static const std::array<QImage, 3> drawings = [] {
        const QIcon drawing = AppIcon("base_unit");
        std::array<QImage, 3> sizes;
        std::ranges::transform(std::array{24, 36, 48}, sizes.begin(),
                               [&](int size) { return drawing.pixmap(QSize(size, size), 1.0).toImage(); });
        return sizes;
    }();
    return drawings;
}

}  // namespace

QIcon BaseUnitIcon(int number) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(kNumberHeight);

    QIcon icon;
    for (const QImage& drawing : BaseUnitDrawings()) {
        QPixmap pixmap = QPixmap::fromImage(drawing.copy());  // a copy of its own, as it is painted on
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
