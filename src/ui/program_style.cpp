#include "ui/program_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nexo {
namespace {

// What is needed to ask the desktop's style for one of its icons later.
class LateIcon {
public:
    LateIcon(const QStyle& style, QStyle::StandardPixmap which, const QStyleOption* option,
             const QWidget* widget)
        : style_(&style), which_(which), widget_(widget) {
        if (option)
            option_ = *option;
    }

    const QIcon& Icon() {
        if (!read_) {
            icon_ = style_ ? style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_) : QIcon();
            read_ = true;
        }
        return icon_;
    }

private:
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QStyleOption> option_;
    QPointer<const QWidget> widget_;
    bool read_ = false;
    QIcon icon_;
};

// Hands every question on to the icon, which is asked for at the first of them. Sizes go on in device
// pixels, as an icon's engine is given them.
class LateIconEngine : public QIconEngine {
public:
    explicit LateIconEngine(std::shared_ptr<LateIcon> icon) : icon_(std::move(icon)) {}

    QIconEngine* clone() const override { return new LateIconEngine(icon_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon_->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon_->Icon().pixmap(size, 1.0, mode, state).size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon_->Icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon_->Icon().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon_->Icon().availableSizes(mode, state);
    }

    bool isNull() override { return icon_->Icon().isNull(); }

private:
    std::shared_ptr<LateIcon> icon_;
};

// The longest run of pixels that the raster engine fills on its own.
constexpr int kLongestRunFilledAlone = 95;

// A bar's background is drawn in strips across its length, where each strip falls on whole pixels of the
// device; otherwise in one piece.
std::vector<QRect> StripsOf(const QRect& bar, const QPainter& painter) {
    const qreal scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const bool along = bar.width() >= bar.height();
    const int length = along ? bar.width() : bar.height();
    const int strip = static_cast<int>(kLongestRunFilledAlone / scale);
    const QTransform moved = painter.transform();
    const bool onWholePixels = scale == std::floor(scale) && moved.type() <= QTransform::TxTranslate &&
                               moved.dx() == std::floor(moved.dx()) && moved.dy() == std::floor(moved.dy());
    if (!onWholePixels || strip <= 0 || length <= strip)
        return {bar};
    std::vector<QRect> strips;
    for (int start = 0; start < length; start += strip) {
        const int size = std::min(strip, length - start);
        strips.push_back(along ? QRect(bar.left() + start, bar.top(), size, bar.height())
                               : QRect(bar.left(), bar.top() + start, bar.width(), size));
    }
    return strips;
}

}  // namespace

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if ((element != CE_ToolBar && element != CE_MenuBarEmptyArea) || !option || !painter) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    for (const QRect& strip : StripsOf(option->rect, *painter)) {
        painter->save();
        painter->setClipRect(strip, Qt::IntersectClip);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    return QIcon(new LateIconEngine(std::make_shared<LateIcon>(*baseStyle(), standardIcon, option, widget)));
}

}  // namespace nexo
