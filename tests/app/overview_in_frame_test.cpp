#include "../databases/satellite_samples.h"
#include "../planning/planning_samples.h"
#include "app/frame/workspace.h"
#include "frame_fixture.h"
#include "support/widgets.h"

namespace nexo {
namespace {

using OverviewInFrameTest = FrameFixture;

TEST_F(OverviewInFrameTest, AProjectOpenedWithoutItsSatelliteDatabaseIsSavedWithAllItHad) {
    AddUnit();
    AddUnit();
    project.baseUnits[1].satInput[0].satelliteName.Set("Absent");
    PlanCard(project, {1, 0}, 112, "K 21").programNameB.Set("News");
    PlanCard(project, {1, 1}, 149, "K 30");  // not offered for this kind of unit
    const QString path = StoreProject("town.ksx");
    project.ResetProjectData();

    Start({path});
    const BaseUnitRecord loaded = project.baseUnits[1];
    Run(DisplayUnitCommand(1));
    auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
    ASSERT_TRUE(overview);
    EXPECT_EQ(TextOf(*overview, "programB1"), "");  // an empty list marks no missing name
    EXPECT_EQ(TextOf(*overview, "type2"), CardTypeName(149));
    Click(*overview, "close");
    EXPECT_FALSE(project.IsModified());
    Run(CommandId::Save);

    ASSERT_TRUE(ReadProjectFile(project, path, prompter));
    EXPECT_TRUE(SameBytes(project.baseUnits[1], loaded));
    EXPECT_EQ(project.Card({1, 0}).programNameB.View(), "News");
}

TEST_F(OverviewInFrameTest, DetailsOpensTheWindowOfTheCardsFamily) {
    AddUnit();
    PlanCard(project, {0, 0}, 97, "K 21");
    Start({StoreProject("town.ksx")});
    auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
    ASSERT_TRUE(overview);

    const NextDialog cardWindow([](QDialog& dialog) { Click(dialog, "close"); });
    Click(*overview, "details1");
    EXPECT_EQ(TextOf(*overview, "outputA1"), "K 21 / 474,0 MHz");
}

TEST_F(OverviewInFrameTest, AProjectOpenedAtStartShowsNoMessageOverAHalfBuiltOverview) {
    AddUnit();
    // A list of two lacks the stored name, so it is marked; the second input has no database.
    WriteFile("Satelliten/Astra.sat",
              SatFile({}, kDvbSLine + "D#Packet2#v#12100#1079#1#27500#3/4#########\r\n"));
    SatInputRecord& fed = project.baseUnits[0].satInput[0];
    fed.satelliteName.Set("Astra");
    fed.bandCode = BandCode::VerticalLow;
    fed.lncFrequency.Set("10600");
    project.baseUnits[0].satInput[1].satelliteName.Set("Absent");
    PlanCard(project, {0, 0}, 112, "K 21").programNameB.Set("News");
    const QString path = StoreProject("town.ksx");
    project.ResetProjectData();

    QStringList behind;  // what the overviews on the screen show when a message comes
    prompter.onShow = [&](const Message&) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<BaseUnitOverviewDlg*>(window) && window->isVisible()) {
                behind << QString("%1 | %2 | segments %3")
                              .arg(window->windowTitle(), TextOf(*window, "outputA1"))
                              .arg(Find<QPushButton>(*window, "outputSegments").isVisibleTo(window));
            }
        }
    };
    Start({path});
    ASSERT_EQ(prompter.Count("Unable to open SAT-File"), 1);
    EXPECT_THAT(prompter.Shown().front().toStdString(),
                testing::EndsWith("Absent.sat\nNo such file or directory"));
    for (const QString& overview : behind)
        EXPECT_EQ(overview,
                  "Overview of the 1. Base-unit - [ Bus address: 1 ] | K 21 / 474,0 MHz | segments 0");

    auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
    ASSERT_TRUE(overview && overview->isVisible());
    QTest::qWait(1150);  // the next message, on the overview's timer, comes over the whole window
    EXPECT_EQ(prompter.Count("Some program names are missing"), 1);
    EXPECT_EQ(behind.size(), 1);  // not the first: the overview was not on the screen yet
}

// The overview is where an installer works; the main window's keys work there too.
TEST_F(OverviewInFrameTest, TheMainWindowsKeysActWhileTheOverviewHasTheFocus) {
    AddUnit();
    AddUnit();
    PlanCard(project, {1, 0}, 112, "K 21");
    Start({StoreProject("town.ksx")});
    auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
    ASSERT_TRUE(overview);
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    QWidget* typeBox = &Find<QComboBox>(*overview, "type1");
    typeBox->setFocus();

    QTest::keyClick(typeBox, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(project.currentBaseUnit, 1);
    EXPECT_THAT(overview->windowTitle().toStdString(), testing::HasSubstr("2. Base-unit"));
    EXPECT_EQ(TextOf(*overview, "outputA1"), "K 21 / 474,0 MHz");

    // Alt and a letter the overview has no use for opens that menu of the main window.
    QTest::keyClick(typeBox, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "&File");
    menu->close();

    // Its own letters stay its own: Alt+R is its Read, not the menu "Remote programming".
    QTest::keyClick(typeBox, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace nexo
