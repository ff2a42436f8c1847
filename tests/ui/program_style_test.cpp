/*
 * Compares ProgramStyle with the Fusion style it wraps. It may put off reading the tool bar
 * extension icons until they are drawn, but the icons and the drawn bars must come out the same,
 * pixel for pixel. Reads are counted by a proxy style placed underneath, and the looks are
 * compared over several sizes, scales and modes.
 */
#include "ui/program_style.h"

#include <gmock/gmock.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QToolBar>

namespace nexo {
namespace {

// The icons expected to be read late; the OK button's icon further down stands for one read as
// soon as it is asked for.
constexpr QStyle::StandardPixmap kExtensionButtons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                                        QStyle::SP_ToolBarVerticalExtensionButton};

// Fusion, counting how often it is asked for each icon.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked[which];
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // Mutable because standardIcon is const. Looking up an icon not yet asked for adds it with a
    // count of 0.
    mutable std::map<StandardPixmap, int> asked;
};

TEST(ProgramStyle, ReadsTheExtensionButtonsIconWhenItIsFirstDrawn) {
    auto* counting = new CountingStyle;
    const ProgramStyle style(counting);  // owns it
    for (const QStyle::StandardPixmap which : kExtensionButtons) {
        const QIcon icon = style.standardIcon(which);
        EXPECT_EQ(counting->asked[which], 0);
        EXPECT_FALSE(icon.pixmap(16).isNull());
        EXPECT_FALSE(QIcon(icon).pixmap(24, QIcon::Disabled).isNull());  // a copy shares what was read
        // Two sizes and two modes have been drawn by now, yet the icon was read just once.
        EXPECT_EQ(counting->asked[which], 1);
    }
    style.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(counting->asked[QStyle::SP_DialogOkButton], 1);
}

TEST(ProgramStyle, GivesTheDesktopStylesIconsAsTheyAre) {
    const ProgramStyle ours(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> theirs(QStyleFactory::create("Fusion"));
    for (const QStyle::StandardPixmap which : kExtensionButtons) {
        const QIcon late = ours.standardIcon(which);
        const QIcon read = theirs->standardIcon(which);
        EXPECT_EQ(late.availableSizes(), read.availableSizes());
        for (const int size : {12, 16, 24, 32, 48}) {
            EXPECT_EQ(late.actualSize(QSize(size, size)), read.actualSize(QSize(size, size))) << size;
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    const QPixmap lateShown = late.pixmap(QSize(size, size), scale, mode);
                    const QPixmap readShown = read.pixmap(QSize(size, size), scale, mode);
                    // Comparing two QImages covers their pixels but not their device pixel ratio,
                    // so the ratio is checked separately.
                    EXPECT_EQ(lateShown.devicePixelRatio(), readShown.devicePixelRatio());
                    EXPECT_EQ(lateShown.toImage(), readShown.toImage())
                        << "size " << size << " at " << scale << " in mode " << mode;
                }
            }
        }
    }
}

// A main window with a menu bar and a tool bar in one of its areas, in the style given.
QImage Bars(QStyle& style, Qt::ToolBarArea area, qreal scale) {
    QMainWindow window;
    window.setStyle(&style);
    // A style set on a widget does not pass to its children, so each bar is given it too. Nor does
    // the widget own the style, which has to outlive this window.
    window.menuBar()->setStyle(&style);
    window.menuBar()->addMenu("&File");
    auto* bar = new QToolBar;
    bar->setStyle(&style);
    bar->addAction("New");
    window.addToolBar(area, bar);
    window.resize(1000, 700);

    // The image has the window's size in device pixels: at 1.5, 1000x700 becomes 1500x1050. With
    // the ratio set, the painter still works in the window's own coordinates.
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so without the fill two equal drawings could differ
    // wherever nothing is painted.
    image.fill(Qt::black);
    QPainter painter(&image);
    window.render(&painter);
    return image;
}

// Each combination of area and scale draws a new window per style, so a bar laid out down the side
// is compared as well as those lying across.
TEST(ProgramStyle, DrawsTheBarsAsTheDesktopStyleDoes) {
    ProgramStyle ours(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> theirs(QStyleFactory::create("Fusion"));
    for (const Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::BottomToolBarArea}) {
        for (const qreal scale : {1.0, 1.5, 2.0})
            EXPECT_EQ(Bars(ours, area, scale), Bars(*theirs, area, scale))
                << "area " << area << " at " << scale;
    }
}

}  // namespace
}  // namespace nexo
