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
    EXPECT_EQ(TextOf(*overview, "programB1"), "?News?");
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
