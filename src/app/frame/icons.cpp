#include "app/frame/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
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

namespace {

QPixmap NumberedDrawing(const QImage& drawing, int number) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(kNumberHeight);

    QPixmap pixmap = QPixmap::fromImage(drawing.copy());  // a copy of its own, as it is painted on
    QPainter painter(&pixmap);
    painter.setWindow(0, 0, kDrawingSize, kDrawingSize);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(kNumberField, Qt::AlignCenter | Qt::TextDontClip, QString::number(number));
    return pixmap;
}

// Shows a unit's number in the drawing's sizes, as an icon of those three pixmaps would, but paints the
// number into a size only when that size is first asked for: twenty icons mostly show in one size only.
class BaseUnitIconEngine : public QIconEngine {
public:
    explicit BaseUnitIconEngine(int number) : number_(number) {}

    QIconEngine* clone() const override { return new BaseUnitIconEngine(number_); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn(size).pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn(size).actualSize(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale =
            painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QImage& drawing : BaseUnitDrawings())
            sizes << drawing.size();
        return sizes;
    }

private:
    // The size that an icon of all three would take for this one: the smallest that covers it, else the
    // largest. An icon of that pixmap alone then scales and greys it as that icon would.
    const QIcon& Drawn(const QSize& size) {
        const std::array<QImage, 3>& drawings = BaseUnitDrawings();
        const qint64 wanted = qint64{size.width()} * size.height();
        std::size_t chosen = drawings.size() - 1;
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            if (qint64{drawings[i].width()} * drawings[i].height() >= wanted) {
                chosen = i;
                break;
            }
        }
        QIcon& icon = drawn_[chosen];
        if (icon.isNull())
            icon.addPixmap(NumberedDrawing(drawings[chosen], number_));
        return icon;
    }

    int number_;
    std::array<QIcon, 3> drawn_;
};

}  // namespace

QIcon BaseUnitIcon(int number) {
    return QIcon(new BaseUnitIconEngine(number));
}

}  // namespace nexo
