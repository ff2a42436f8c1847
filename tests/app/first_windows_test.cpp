// The windows that open with a project, the channel overview and the unit overview, lie side by side and
// whole on every screen the program supports. The window sweeps run this on each of them.
#include <QHeaderView>
#include <QScrollBar>

#include "app/frame/window_places.h"
#include "frame_fixture.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

TEST(OverviewPlaces, KeepTheirPlacesWhereTheScreenHasRoomAndElseStayBesideEachOther) {
    struct Case {
        const char* screen;
        QRect area;
        QSize channel, unit;
        QRect channelPlace, unitPlace;
    };
    const Case cases[] = {
        {"wide enough", {0, 0, 1366, 768}, {284, 578}, {990, 500}, {10, 100, 284, 578}, {300, 100, 990, 500}},
        {"too narrow for the unit overview at 300",
         {0, 0, 1280, 720},
         {284, 578},
         {990, 500},
         {6, 100, 284, 578},
         {290, 100, 990, 500}},
        {"so narrow the channel overview is cut",
         {0, 0, 1280, 720},
         {284, 578},
         {1020, 500},
         {0, 100, 260, 578},
         {260, 100, 1020, 500}},
        {"a channel overview wider than the room before the unit overview",
         {0, 0, 1920, 1080},
         {320, 578},
         {990, 500},
         {10, 100, 290, 578},
         {300, 100, 990, 500}},
        {"no unit overview open",
         {0, 0, 1366, 768},
         {320, 578},
         {0, 0},
         {10, 100, 290, 578},
         {300, 100, 0, 0}},
        {"a panel on the left and one at the top",
         {60, 120, 1306, 600},
         {284, 578},
         {990, 500},
         {60, 120, 240, 578},
         {300, 120, 990, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const OverviewPlaces places = SideBySide(c.area, c.channel, c.unit);
        EXPECT_EQ(places.channelOverview, c.channelPlace);
        EXPECT_EQ(places.unitOverview, c.unitPlace);
    }
}

class FirstWindows : public FrameFixture {
protected:
    // A unit full of twin cards whose programs have long names and several streams each.
    FirstWindows() {
        for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
            AddCard({0, slot}, 112);
            CardRecord& card = project.Card({0, slot});
            card.programNameA.Set(QString("Program %1 Regional").arg(slot + 1).toLatin1().constData());
            card.channelNameA.Set(QString("K %1").arg(21 + 2 * slot).toLatin1().constData());
            card.outputFrequencyA = Bcd4::FromInt(4740 + 160 * slot);
            card.streamNamesA[0].Set("Channel One");
            card.streamNamesA[1].Set("Classic Radio");
            card.flagsB.Set(ChannelFlag::SwitchedOff);
        }
    }

    // Both are open, neither covers any of the other, and the channel overview shows every text whole.
    void ExpectSideBySideAndWhole() {
        std::vector<QDialog*> windows;
        for (const char* title : {"Channel Overview", "Overview of the 1. Base-unit"}) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle().startsWith(title))
                    windows.push_back(qobject_cast<QDialog*>(window));
            }
        }
        ASSERT_EQ(windows.size(), 2u);
        for (QDialog* window : windows) {
            Settle(*window);
            EXPECT_THAT(FitFaults(*window), testing::IsEmpty()) << window->windowTitle().toStdString();
        }
        const QRect channel = windows[0]->frameGeometry().marginsAdded(FrameEstimate(*windows[0]));
        const QRect unit = windows[1]->frameGeometry().marginsAdded(FrameEstimate(*windows[1]));
        EXPECT_FALSE(channel.intersects(unit))
            << "channel overview at " << channel.x() << "," << channel.y() << " " << channel.width() << "x"
            << channel.height() << ", unit overview at " << unit.x() << "," << unit.y() << " " << unit.width()
            << "x" << unit.height();

        const auto& list = Find<QTreeWidget>(*windows[0], "outputs");
        const QAbstractItemView& view = list;
        EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        for (int column = 0; column < list.columnCount(); ++column)
            EXPECT_GE(list.header()->sectionSize(column), view.sizeHintForColumn(column))
                << "column " << column;
    }

    // Offscreen a window has no frame; there, the one that a window manager would likely give it.
    static QMargins FrameEstimate(const QWidget& window) {
        return window.frameGeometry() == window.geometry() ? WindowFrame(window) : QMargins();
    }
};

TEST_F(FirstWindows, LieSideBySideWithTheirTextsWholeAsTheyOpenAndWhenPlaced) {
    const QString path = StoreProject("plan.ksx");
    Start({path});
    ExpectSideBySideAndWhole();
    Run(CommandId::PlaceWindows);
    ExpectSideBySideAndWhole();
    Snapshot(*frame, "first_windows");
    EXPECT_FALSE(project.IsModified()) << "window places are no edit";
}

// Places that a larger screen gave them, as a project brings them along.
TEST_F(FirstWindows, LieSideBySideWhereTheirStoredPlacesWouldPutOneOverTheOther) {
    WindowStates& windows = project.projectData.windows;
    windows.channelOverviewFlags.Set(WindowFlag::PositionValid);
    windows.channelOverviewRect = {10, 100, 290, 550};
    windows.unitOverviewFlags.Set(WindowFlag::PositionValid);
    windows.unitOverviewRect = {300, 100, 1100, 500};
    Start({StoreProject("stored.ksx")});
    ExpectSideBySideAndWhole();
}

}  // namespace
}  // namespace nexo
