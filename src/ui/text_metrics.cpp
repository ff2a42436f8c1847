#include "ui/text_metrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QWidget>

#include <tuple>
#include <vector>

namespace nexo {
namespace {

struct BoundsKey {
    int width;
    int height;
    int flags;
    QString text;

    bool operator==(const BoundsKey&) const = default;
};

size_t qHash(const BoundsKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.width, key.height, key.flags, key.text);
}

// What was measured in one font. A font's metrics also depend on the resolution of the screen it is for.
struct Measured {
    QFont font;
    qreal dpi;
    QHash<QString, int> widths;
    QHash<BoundsKey, QRect> bounds;
};

Measured& MeasuredIn(const QFont& font, const QFontMetrics& metrics) {
    static std::vector<Measured> fonts;
    const qreal dpi = metrics.fontDpi();
    for (Measured& each : fonts) {
        if (each.dpi == dpi && each.font == font)
            return each;
    }
    return fonts.emplace_back(Measured{font, dpi, {}, {}});
}

}  // namespace

int TextWidth(const QWidget& widget, const QString& text) {
    const QFontMetrics metrics = widget.fontMetrics();
    QHash<QString, int>& widths = MeasuredIn(widget.font(), metrics).widths;
    if (const auto known = widths.constFind(text); known != widths.cend())
        return *known;
    return *widths.insert(text, metrics.boundingRect(text).width());
}

QRect TextBounds(const QWidget& widget, int width, int height, int flags, const QString& text) {
    // Wrapped text is measured for each width that a layout tries, so a window resized at length would fill
    // the table without end.
    constexpr qsizetype kMostBounds = 20000;
    const QFontMetrics metrics = widget.fontMetrics();
    QHash<BoundsKey, QRect>& bounds = MeasuredIn(widget.font(), metrics).bounds;
    BoundsKey key{width, height, flags, text};
    if (const auto known = bounds.constFind(key); known != bounds.cend())
        return *known;
    if (bounds.size() >= kMostBounds)
        bounds.clear();
    return *bounds.insert(std::move(key), metrics.boundingRect(0, 0, width, height, flags, text));
}

}  // namespace nexo
