/*
 * Drives the card selection window and the output segment window through their widgets, on a
 * project that each test fills in memory. Results are taken from widget states, the messages the
 * prompter collected, the settings file read back, or the bytes of the project. The handler for a
 * child dialog is set up before the click that opens it, and closes that dialog itself.
 */
#include "core/project/converter_views.h"
#include "core/project/fm_views.h"
#include "planning/setup/card_selection.h"
#include "planning/setup/output_segments.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using CardSetup = UiFixture;

TEST_F(CardSetup, FavouredTypesAndFunctionsReachTheSettingsFile) {
    AddCard({0, 0}, 67);
    project.Card({0, 0}).typeSubCode = '6';
    // The upper four bits and bit 0 are set, bit 3 is clear. The file ends up with 0x09: bit 0
    // kept, bit 3 added by the click on "segments", and 0xF0 gone.
    settings.cardSetupFlags.SetRaw(0xF1);

    KartenauswahlDlg window(context);
    EXPECT_EQ(window.findChildren<QCheckBox*>().size(), 80);
    Snapshot(window, "favoured_cards");
    Click(window, "card149");
    const NextDialog archive([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 35);
        // The planned card is a 67 with sub-code 6, so its box is locked, while its sibling 67/8
        // can still be ticked.
        EXPECT_FALSE(Find<QWidget>(dialog, "card67/6").isEnabled());
        Click(dialog, "card67/8");
        Click(dialog, "close");
    });
    Click(window, "archive");
    const NextDialog functions([](QDialog& dialog) {
        Click(dialog, "segments");
        Snapshot(dialog, "card_functions");
        Click(dialog, "close");
    });
    Click(window, "functions");
    Click(window, "close");

    Settings saved;
    ReadCardsConfig(folder, saved);
    EXPECT_EQ(saved.favoured.count(), 4u);  // the unknown card, the planned one and the two that were ticked
    EXPECT_TRUE(saved.favoured[FindCardTypeIndex(149, 0)]);
    EXPECT_EQ(saved.cardSetupFlags.Raw(), 0x09);
}

TEST_F(CardSetup, ACardInASlotBeyondItsUnitsTypeLocksItsBoxToo) {
    AddUnit(BaseUnitType::Pikko);
    project.Card({0, 5}).cardType = 113;
    KartenauswahlDlg window(context);
    EXPECT_FALSE(Find<QCheckBox>(window, "card113").isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(window, "card113").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(window, "card120").isEnabled());
}

TEST_F(CardSetup, EveryCardNeedsASegmentThatExists) {
    AddCard({0, 0}, 112);
    project.Card({0, 0}).programNameA.Set("ARD Digital");
    project.Card({0, 0}).channelNameA.Set("K 21");
    project.Card({0, 0}).flagsB.Set(ChannelFlag::SwitchedOff);
    project.outputSegmentNames[0].Set("North wing");
    // One segment, number 7, which has no name. Numbers count from 1, so only segment 1, named at
    // index 0, exists so far and closing is refused.
    project.outputSegmentAssignment[0][0] = {1, {7}};

    BereichszuordnungDlg window(context, 0);
    EXPECT_EQ(TextOf(window, "channels1"), "K 21 | no HF");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("Please assign every card"), 1);
    EXPECT_TRUE(window.isVisible());

    const NextDialog names([](QDialog& dialog) {
        Type(dialog, "segment24", "Annex");
        Snapshot(dialog, "segment_names");
        Click(dialog, "close");
    });
    Click(window, "editSegments");
    // Neither 1 nor the newly named 24 was assigned, so inverting takes both, and the unnamed 7
    // drops out.
    Click(window, "invert1");
    Snapshot(window, "segment_assignment");
    Click(window, "close");

    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(SameBytes(project.outputSegmentAssignment[0][0], SegmentAssignment{2, {1, 24}}));
}

TEST_F(CardSetup, TheAssignmentNamesEachCardAndWantsASegmentForEverySlotOfTheRecord) {
    AddUnit(BaseUnitType::Pikko);
    const auto plug = [&](int slot, CardTypeCode type) -> CardRecord& {
        CardRecord& card = project.Card({0, slot});
        card.cardType = type;
        card.programNameA.Set("Transponder " + QString::number(slot + 1));
        project.outputSegmentAssignment[0][slot] = {1, {1}};
        return card;
    };
    plug(0, 105);
    plug(1, 105).As<DvbPalView>().serviceNameA.Set("Das Erste");
    for (const auto& [slot, type] : {std::pair{2, 162}, {3, 131}}) {
        FmView& programs = plug(slot, type).As<FmView>();
        // Only the sixth program is on: the 162 in slot index 2 counts it and shows "FM", the 131
        // in slot index 3 does not and shows "no HF".
        for (int program = 0; program < kMaxFmPrograms; ++program)
            programs.programs[program].flags.Set(FmProgramFlag::SwitchedOff, program != 5);
    }
    plug(5, 113);
    // Takes back the segment that `plug` assigned, which leaves this the only plugged card without
    // one, so it alone keeps the window open.
    project.outputSegmentAssignment[0][5] = {};
    project.outputSegmentNames[0].Set("North wing");

    BereichszuordnungDlg window(context, 0);
    EXPECT_EQ(TextOf(window, "programA1"), "Transponder 1") << "no service chosen";
    EXPECT_EQ(TextOf(window, "programA2"), "Das Erste");
    EXPECT_EQ(TextOf(window, "channels3"), "FM") << "the quad FM card counts all eight programs";
    EXPECT_EQ(TextOf(window, "channels4"), "no HF");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("Please assign every card at least a output segment!"), 1);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace nexo
