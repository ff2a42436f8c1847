/*
 * Runs hardware commands through the main window, answers their dialogs from callbacks, and checks
 * what arrives in the project and the windows. Each callback object is made before the command or
 * click whose dialog it handles.
 */
#include "app/frame/workspace.h"
#include "frame_fixture.h"

namespace nexo {
namespace {

using HardwareCommands = FrameFixture;

TEST_F(HardwareCommands, TheFirstSplitterGetsItsAddressAndThenItsSettings) {
    WriteFile("Satelliten/Orbit.sat", "");
    Start();
    {
        const NextDialog addresses([](QDialog& dialog) {
            Type(dialog, "address1", "35");
            Click(dialog, "close");
        });
        Run(CommandId::SplitterAddresses);
    }
    // The address typed in the dialog before must show up in the splitter dialog's own text.
    const NextDialog splitters(
        [](QDialog& dialog) { EXPECT_EQ(TextOf(dialog, "splitter"), "1. Fennas - bus address: 35"); });
    Run(CommandId::Splitters);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(HardwareCommands, TheOverviewOpensTheWindowsOfItsUnitAndShowsTheNewAddress) {
    WriteFile("Satelliten/Orbit.sat", "");
    AddUnit();
    AddUnit();
    Start({StoreProject("town.ksx")});
    Run(DisplayUnitCommand(1));
    auto* overview = frame->findChild<BaseUnitOverviewDlg*>();
    ASSERT_TRUE(overview);
    {
        const NextDialog inputs([](QDialog& dialog) {
            Choose(dialog, "satellite1", "Orbit");
            Click(dialog, "close");
        });
        Click(*overview, "inputSettings");
    }
    // Units count from 0, so index 1 is the second of the two units added above, the one whose
    // overview is open.
    EXPECT_EQ(project.baseUnits[1].satInput[0].satelliteName.Text(), "Orbit");

    project.projectData.busSystemPresent = 1;
    const NextDialog configuration([](QDialog& dialog) {
        Type(dialog, "address", "17");
        Click(dialog, "close");
    });
    Click(*overview, "hardwareConfiguration");
    EXPECT_EQ(project.AddressOf(1), 17);
    // The overview stays open while the address changes, so its title has to follow.
    EXPECT_THAT(overview->windowTitle().toStdString(), testing::HasSubstr("17"));
}

}  // namespace
}  // namespace nexo
