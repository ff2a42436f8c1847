/*
 * Runs the database commands of the main frame on a project with one card: editing the satellite
 * file that its input names retunes the card, and switching to the imported databases leaves the
 * unit's program list empty.
 */
#include "app/frame/main_frame.h"
#include "databases/satellite_samples.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using DatabaseCommands = UiFixture;

TEST_F(DatabaseCommands, EditingADatabaseUpdatesTheCardsThatUseIt) {
    CMainFrame frame(context, {});
    WriteFile("Satelliten/Alpha.sat", FullSatFile());
    AddCard({0, 0}, 112);
    SatInputRecord& input = project.baseUnits[0].satInput[0];
    input.satelliteName.Set("Alpha");
    input.bandCode = BandCode::VerticalLow;
    CardRecord& card = project.Card({0, 0});
    card.programNameA.Set("Packet1");

    const NextDialog edit([](QDialog& editor) {
        Type(editor, "frequency", "11000");
        Click(editor, "close");
    });
    prompter.answers = {Answer::Yes, Answer::Yes};
    frame.Run(CommandId::EditDigital);
    EXPECT_EQ(prompter.Count("The program parameters of 1 channel was updated!"), 1);
    // In the low band the intermediate frequency is the transponder's less 9750 MHz: 11000 - 9750
    // = 1250.
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 1250);

    project.importedProjectActive = true;
    WriteFile("Kobo_Import/Satelliten/Alpha.sat", SatFile());
    frame.Run(CommandId::SwitchDatabases);
    EXPECT_TRUE(project.satPrograms[0].empty());
}

}  // namespace
}  // namespace nexo
