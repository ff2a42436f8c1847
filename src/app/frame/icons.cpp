#include "app/frame/icons.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "core/project/slot_id.h"
#include "platform/side_thread.h"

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

constexpr auto kProgramDrawing = "nexo";
constexpr auto kBaseUnitDrawing = "base_unit";

// The sizes in which the tool bar and menus show a unit, at the scales that screens have. The drawing is
// square, so each is the width and the height of what is drawn.
constexpr std::array kDrawnSizes{24, 36, 48};

// The sizes in which Qt on X11 draws the window icon when the icon names no sizes of its own.
constexpr std::array kWindowIconSizes{16, 32, 64, 128};

constexpr QStringView kDrawingEnding = u".svg";

QString PathOf(const QString& drawing) {
    return ":/icons/" + drawing + kDrawingEnding.toString();
}

// The drawing fills the size it is given as far as its proportions let it. Any thread may render.
QImage Render(QSvgRenderer& renderer, const QSize& size) {
    QSize fitted = renderer.defaultSize();
    if (!fitted.isNull())
        fitted.scale(size, Qt::KeepAspectRatio);
    if (!renderer.isValid() || fitted.isEmpty())
        return {};

    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The unit's drawing in one of its sizes with the number on it. Any thread may draw.
QImage NumberedDrawing(QImage drawing, int number) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(kNumberHeight);

    QPainter painter(&drawing);
    painter.setWindow(0, 0, kDrawingSize, kDrawingSize);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(kNumberField, Qt::AlignCenter | Qt::TextDontClip, QString::number(number));
    return drawing;
}

// Which of the unit's sizes an icon of all three would take for a size: the smallest that covers it, else
// the largest. An icon of that pixmap alone then scales and greys it as that icon would.
std::size_t DrawnSizeFor(const QSize& size) {
    const qint64 wanted = qint64{size.width()} * size.height();
    for (std::size_t i = 0; i < kDrawnSizes.size(); ++i) {
        if (qint64{kDrawnSizes[i]} * kDrawnSizes[i] >= wanted)
            return i;
    }
    return kDrawnSizes.size() - 1;
}

// What is drawn ahead: a drawing, with a unit's number or none, in one size in pixels.
struct Sketch {
    QString drawing;
    int number = 0;
    QSize size;

    bool operator<(const Sketch& other) const {
        return std::tuple(drawing, number, size.width(), size.height()) <
               std::tuple(other.drawing, other.number, other.size.width(), other.size.height());
    }
};

// The main window's first icons, drawn on a thread of their own while the window is being built, in the
// order in which it shows them. Each is handed out once, to the icon that first asks for it; an icon that is
// asked for before its turn waits for it.
class DrawnAhead {
public:
    explicit DrawnAhead(std::vector<Sketch> plan) : plan_(std::move(plan)) {
        for (const Sketch& sketch : plan_)
            ready_[sketch];
        thread_ = StartBeside([this] { DrawAll(); });
        if (!thread_.joinable())
            ready_.clear();  // each icon draws itself
    }
    ~DrawnAhead() { stop_ = true; }

    // Nothing when the sketch is not planned, was handed out before, or could not be drawn.
    std::optional<QImage> Take(const Sketch& sketch) {
        std::unique_lock lock(mutex_);
        const auto planned = ready_.find(sketch);
        if (planned == ready_.end())
            return std::nullopt;
        drawn_.wait(lock, [&] { return planned->second.has_value(); });
        QImage image = *std::move(planned->second);
        ready_.erase(planned);
        if (image.isNull())
            return std::nullopt;
        return image;
    }

private:
    void DrawAll() {
        std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
        for (const Sketch& sketch : plan_) {
            QImage image;
            if (!stop_) {
                std::unique_ptr<QSvgRenderer>& renderer = renderers[sketch.drawing];
                if (!renderer)
                    renderer = std::make_unique<QSvgRenderer>(PathOf(sketch.drawing));
                image = Render(*renderer, sketch.size);
                if (sketch.number != 0)
                    image = NumberedDrawing(std::move(image), sketch.number);
            }
            const std::lock_guard lock(mutex_);
            ready_[sketch] = std::move(image);
            drawn_.notify_all();
        }
    }

    const std::vector<Sketch> plan_;
    std::mutex mutex_;
    std::condition_variable drawn_;
    std::map<Sketch, std::optional<QImage>> ready_;  // under mutex_
    std::atomic<bool> stop_ = false;
    std::jthread thread_;
};

// The icons being drawn ahead, while an IconsDrawnAhead lasts.
DrawnAhead*& Ahead() {
    static DrawnAhead* ahead = nullptr;
    return ahead;
}

std::optional<QImage> TakeDrawnAhead(const Sketch& sketch) {
    return Ahead() ? Ahead()->Take(sketch) : std::nullopt;
}

// Derives the other modes than Normal from the normal pixmap, as Qt does for any icon.
QPixmap InMode(const QPixmap& normal, QIcon::Mode mode) {
    if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return normal;
    QStyleOption option(0);
    option.palette = QGuiApplication::palette();
    const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, normal, &option);
    return styled.isNull() ? normal : styled;
}

// One drawing, read when it is first shown and then drawn in each size and mode as it is asked for.
class Drawing {
public:
    explicit Drawing(QString name) : name_(std::move(name)) {}

    const QPixmap& Pixmap(const QSize& size, QIcon::Mode mode) {
        QPixmap& pixmap = drawn_[{size.width(), size.height(), mode}];
        if (pixmap.isNull())
            pixmap = mode == QIcon::Normal ? QPixmap::fromImage(Drawn(size))
                                           : InMode(Pixmap(size, QIcon::Normal), mode);
        return pixmap;
    }

private:
    QImage Drawn(const QSize& size) {
        if (std::optional<QImage> ahead = TakeDrawnAhead({.drawing = name_, .size = size}))
            return *std::move(ahead);
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(PathOf(name_));
        return Render(*renderer_, size);
    }

    QString name_;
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

// Twenty units share one drawing, which is rendered in each of its sizes when that size is first asked for.
const QImage& BaseUnitDrawing(std::size_t index) {
    static std::array<QImage, kDrawnSizes.size()> drawings;
    QImage& drawing = drawings[index];
    if (drawing.isNull()) {
        const QSize size(kDrawnSizes[index], kDrawnSizes[index]);
        drawing = AppIcon(kBaseUnitDrawing).pixmap(size, 1.0).toImage();
    }
    return drawing;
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
    const QIcon& Drawn(const QSize& size) {
        const std::size_t chosen = DrawnSizeFor(size);
        QIcon& icon = drawn_[chosen];
        if (icon.isNull())
            icon.addPixmap(QPixmap::fromImage(Numbered(chosen)));
        return icon;
    }

    QImage Numbered(std::size_t size) const {
        const QSize pixels(kDrawnSizes[size], kDrawnSizes[size]);
        if (std::optional<QImage> ahead =
                TakeDrawnAhead({.drawing = kBaseUnitDrawing, .number = number_, .size = pixels}))
            return *std::move(ahead);
        return NumberedDrawing(BaseUnitDrawing(size), number_);
    }

    int number_;
    std::array<QIcon, kDrawnSizes.size()> drawn_;
};

// What the main window shows first: its icon, and the tool bar with the units.
std::vector<Sketch> FirstIcons(const QSize& toolIconSize, qreal devicePixelRatio) {
    std::vector<Sketch> plan;
    for (const int size : kWindowIconSizes)
        plan.push_back({.drawing = kProgramDrawing, .size = QSize(size, size) * devicePixelRatio});
    const QSize toolIcon = toolIconSize * devicePixelRatio;
    // Every other drawing is a tool's. The names are compared by hand: a pattern would load the regular
    // expressions only for this.
    for (QString drawing : QDir(":/icons").entryList(QDir::Files)) {
        if (!drawing.endsWith(kDrawingEnding))
            continue;
        drawing.chop(kDrawingEnding.size());
        if (drawing != kBaseUnitDrawing && drawing != kProgramDrawing)
            plan.push_back({.drawing = drawing, .size = toolIcon});
    }
    const int unitSize = kDrawnSizes[DrawnSizeFor(toolIcon)];
    for (int number = 1; number <= kMaxUnits; ++number)
        plan.push_back({.drawing = kBaseUnitDrawing, .number = number, .size = QSize(unitSize, unitSize)});
    return plan;
}

}  // namespace

QIcon AppIcon(const QString& name) {
    LinkIcons();
    // Icons of one name share what is drawn, which goes with the last of them.
    static std::map<QString, std::weak_ptr<Drawing>> drawings;
    std::shared_ptr<Drawing> drawing = drawings[name].lock();
    if (!drawing) {
        drawing = std::make_shared<Drawing>(name);
        drawings[name] = drawing;
    }
    return QIcon(new DrawingIconEngine(std::move(drawing)));
}

QIcon BaseUnitIcon(int number) {
    return QIcon(new BaseUnitIconEngine(number));
}

IconsDrawnAhead::IconsDrawnAhead(qreal devicePixelRatio) {
    LinkIcons();
    Ahead() = new DrawnAhead(FirstIcons(kToolIconSize, devicePixelRatio));
}

IconsDrawnAhead::~IconsDrawnAhead() {
    delete std::exchange(Ahead(), nullptr);
}

}  // namespace nexo
