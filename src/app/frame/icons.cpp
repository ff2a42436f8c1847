#include "app/frame/icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <memory>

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

// One drawing, read when it is first shown and then drawn in each size and mode as it is asked for.
class Drawing {
public:
    explicit Drawing(QString path) : path_(std::move(path)) {}

    const QPixmap& Pixmap(const QSize& size, QIcon::Mode mode) {
        QPixmap& pixmap = drawn_[{size.width(), size.height(), mode}];
        if (pixmap.isNull())
            pixmap = Drawn(size, mode);
        return pixmap;
    }

private:
    // The drawing fills the size it is given as far as its proportions let it; other modes than Normal are
    // derived from that by the style, as for any icon.
    QPixmap Drawn(const QSize& size, QIcon::Mode mode) {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(path_);
        QSize fitted = renderer_->defaultSize();
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        if (!renderer_->isValid() || fitted.isEmpty())
            return {};

        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer_->render(&painter);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return pixmap;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        return styled.isNull() ? pixmap : styled;
    }

    QString path_;
    std::unique_ptr<QSvgRenderer> renderer_;
    std::map<std::tuple<int, int, QIcon::Mode>, QPixmap> drawn_;
};

// Shows one of the drawings. Qt's own engine for such files would be looked up among its plugins and read
// the file again for every size; the drawings of this program are all known, so each is read once.
class DrawingIconEngine : public QIconEngine {
public:
    explicit DrawingIconEngine(std::shared_ptr<Drawing> drawing) : drawing_(std::move(drawing)) {}

    QIconEngine* clone() const override { return new DrawingIconEngine(drawing_); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return drawing_->Pixmap(size, mode);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return drawing_->Pixmap(size, mode).size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

private:
    std::shared_ptr<Drawing> drawing_;
};

}  // namespace

QIcon AppIcon(const QString& name) {
    LinkIcons();
    // Icons of one name share what is drawn, which goes with the last of them.
    static std::map<QString, std::weak_ptr<Drawing>> drawings;
    std::shared_ptr<Drawing> drawing = drawings[name].lock();
    if (!drawing) {
        drawing = std::make_shared<Drawing>(":/icons/" + name + ".svg");
        drawings[name] = drawing;
    }
    return QIcon(new DrawingIconEngine(std::move(drawing)));
}

namespace {

// The sizes in which the tool bar and menus show a unit, at the scales that screens have. The drawing is
// square, so each is the width and the height of what is drawn.
constexpr std::array kDrawnSizes{24, 36, 48};

// Twenty units share one drawing, which is rendered in each of its sizes when that size is first asked for.
const QImage& BaseUnitDrawing(std::size_t index) {
    static std::array<QImage, kDrawnSizes.size()> drawings;
    QImage& drawing = drawings[index];
    if (drawing.isNull()) {
        const QSize size(kDrawnSizes[index], kDrawnSizes[index]);
        drawing = AppIcon("base_unit").pixmap(size, 1.0).toImage();
    }
    return drawing;
}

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
        for (const int size : kDrawnSizes)
            sizes << QSize(size, size);
        return sizes;
    }

private:
    // The size that an icon of all three would take for this one: the smallest that covers it, else the
    // largest. An icon of that pixmap alone then scales and greys it as that icon would.
    const QIcon& Drawn(const QSize& size) {
        const qint64 wanted = qint64{size.width()} * size.height();
        std::size_t chosen = kDrawnSizes.size() - 1;
        for (std::size_t i = 0; i < kDrawnSizes.size(); ++i) {
            if (qint64{kDrawnSizes[i]} * kDrawnSizes[i] >= wanted) {
                chosen = i;
                break;
            }
        }
        QIcon& icon = drawn_[chosen];
        if (icon.isNull())
            icon.addPixmap(NumberedDrawing(BaseUnitDrawing(chosen), number_));
        return icon;
    }

    int number_;
    std::array<QIcon, kDrawnSizes.size()> drawn_;
};

}  // namespace

QIcon BaseUnitIcon(int number) {
    return QIcon(new BaseUnitIconEngine(number));
}

}  // namespace nexo
