/*
 * Checks the planning rules for card slots: which card types and programs are offered, what a type
 * change or an assignment stores, which lamps are shown, and how a detected device changes the
 * unit type. The tests set up the fixture's project and settings, call one rule, then read the
 * stored record, the returned list or the messages caught by the prompter. Answers must be queued
 * in the prompter before the call that asks. State carries over from step to step within a test,
 * so the order of its statements matters.
 */
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "planning/overview/program_assignment.h"
#include "planning/overview/slot_lamps.h"
#include "planning/overview/slot_programs.h"
#include "planning/overview/unit_detection.h"
#include "planning_samples.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Unit and card indexes count from 0, while messages count from 1: slot {11, 1} appears as the 2.
// card of the 12. Base-unit.
constexpr SlotId kSlot{0, 0};

class SlotRulesTest : public Fixture {
protected:
    // The allowed list holds type indexes rather than codes, so the code is translated before it
    // is searched for.
    bool Offers(CardTypeCode type) const {
        return std::ranges::count(AllowedCardTypes(project, settings, kSlot), FindCardTypeIndex(type, 0)) > 0;
    }

    // Inputs are zero-based, so "In 8" is stored as 7. The frequency follows from the input, 1000
    // for input 0, which lets a test see that the entry's data reached the card.
    void AddProgram(const QString& name, int input, SatProgramKind kind = SatProgramKind::DvbS) {
        SatProgramEntryRecord& entry = project.satPrograms[0].emplace_back();
        entry.name.Set(name);
        entry.input = input;
        entry.kind = kind;
        entry.ifFrequency = 1000 + input;
    }

    // The offer depends on the card in the slot, so the card is planned first and each call also
    // changes the project.
    QStringList Programs(SlotId slot, CardTypeCode type, Channel channel = Channel::A) {
        PlanCard(project, slot, type);
        return ProgramCatalog(project.satPrograms[0]).ListFor(project, slot, channel).names;
    }

    void Assign(const QString& name, Channel channel = Channel::A) {
        AssignSlotProgram(project, settings, prompter, kSlot, channel, name);
    }

    // One sign a lamp: hidden, unknown, good, fault, off.
    std::string Lamps() const {
        // The enum value is the index into the sign string, so 1 gives '?', 2 '+', 4 '!' and 5
        // 'x'. Renumbering LampState would silently change the signs. A position without a lamp
        // gives '.'.
        std::string signs;
        for (const std::optional<LampState> state : SlotLampStates(project, kSlot))
            signs += state ? " ?+ !x"[static_cast<int>(*state)] : '.';
        return signs;
    }

    // These refer into the project itself, so a write through them is seen by the next rule
    // called, and stored results can be read back without fetching the record again.
    BaseUnitRecord& unit = project.baseUnits[0];
    CardRecord& card = project.Card(kSlot);
};

TEST_F(SlotRulesTest, TheUnitTypeRestrictsTheOfferButNeverHidesTheStoredType) {
    using enum BaseUnitType;
    const struct {
        BaseUnitType unit;
        CardTypeCode type;
        bool offered;
    } cases[] = {{Pikko, 112, true},    {Pikko, 192, false},   {Pikko, 150, false}, {Duett, 150, true},
                 {Duett, 192, false},   {Lisse, 211, false},   {Karst, 192, true},  {Solis, 211, true},
                 {External, 103, true}, {External, 112, false}};
    // Every type is favoured here, so a refusal in the table comes from the unit type and not from
    // the user's selection.
    settings.favoured.set();
    for (const auto& [unitType, type, offered] : cases) {
        unit.unitType = unitType;
        EXPECT_EQ(Offers(type), offered) << int(unitType) << ' ' << int{type};
    }

    // The table refused both 211 and 192 for this unit. Each setting opens one of them: the file
    // alone still leaves 192 refused.
    unit.unitType = Lisse;
    settings.vx12FilePresent = true;
    EXPECT_TRUE(Offers(211));
    EXPECT_FALSE(Offers(192));
    settings.allowCiExpansionInType0 = true;
    EXPECT_TRUE(Offers(192));

    // Back to default settings, so 192 is offered because the card already stores it, while 112 is
    // not.
    settings = {};
    card.cardType = 192;
    EXPECT_TRUE(Offers(192));
    EXPECT_FALSE(Offers(112));
}

TEST_F(SlotRulesTest, ATypeChangeWritesDefaultsAndDropsWhatIsOfNoUse) {
    const std::span<Byte> bytes = WritableBytesOf(card);
    PlanCard(project, kSlot, 64);
    PlanCard(project, kSlot, 113);
    EXPECT_THAT(bytes.subspan(43, 3), ElementsAre(0x33, 0x00, 0x69));
    EXPECT_THAT(bytes.subspan(845, 3), ElementsAre(0x33, 0x00, 0x69));

    // The value 7 is a marker: bytes 852 and 1032 must be cleared by the change to 105, while byte
    // 1033 must keep it.
    bytes[852] = bytes[1032] = bytes[1033] = 7;
    PlanCard(project, kSlot, 105);
    EXPECT_THAT(bytes.subspan(33, 3), ElementsAre(0x01, 0x01, 0x14));
    EXPECT_THAT((std::array{bytes[852], bytes[1032], bytes[1033]}), ElementsAre(0, 0, 7));

    // Each pair straddles the edge of a cleared range: the lower byte is reset by a later type
    // change, the upper one must survive.
    bytes[835] = bytes[836] = bytes[1613] = bytes[1614] = 7;
    PlanCard(project, kSlot, 104);
    EXPECT_THAT(bytes.subspan(835, 2), ElementsAre(0, 7));
    PlanCard(project, kSlot, 64);
    EXPECT_THAT(bytes.subspan(1613, 2), ElementsAre(0, 7));

    // A new type with extension outputs switches those on; outputs A and B are the card window's to switch.
    project.Stream(kSlot).output[1].flags.Set(OutputFlag::Active);
    PlanCard(project, kSlot, 198);
    card.flagsA.Set(ChannelFlag::SwitchedOff);
    PlanCard(project, kSlot, 192);
    const auto active = [this] {
        std::vector<bool> flags;
        for (const OutputControlRecord& output : project.Stream(kSlot).output)
            flags.push_back(output.flags.Has(OutputFlag::Active));
        return flags;
    };
    // Index 1 keeps the flag set by hand, indexes 2 and 3 come on with the new type, and index 0
    // stays off.
    EXPECT_THAT(active(), ElementsAre(false, true, true, true));

    // Planning the unknown type empties the slot. The output flags are checked separately because
    // they are reached through the stream record, not the card record.
    PlanCard(project, kSlot, kUnknownCard);
    EXPECT_TRUE(SameBytes(card, CardRecord{}));
    EXPECT_THAT(active(), ElementsAre(false, false, false, false));
}

TEST_F(SlotRulesTest, ProgramsAreOfferedByInputAndByWhatTheCardReceives) {
    unit.unitType = BaseUnitType::Karst;
    AddProgram("zulu", 0);
    AddProgram("Analog", 0, SatProgramKind::Analog);
    AddProgram("Sharp", 3, SatProgramKind::DvbS2);
    AddProgram("In 8", 7);
    AddProgram("in 13", 12);
    AddProgram("In 15", 14);

    EXPECT_THAT(Programs(kSlot, 64), ElementsAre("Analog"));
    EXPECT_THAT(Programs(kSlot, 64, Channel::B), IsEmpty());
    EXPECT_THAT(Programs(kSlot, 112, Channel::B), ElementsAre("in 13", "zulu"));
    // Type 245 also takes the DVB-S2 entry that 112 was not offered. Sorting ignores case,
    // otherwise "Sharp" would come before "in 13".
    EXPECT_THAT(Programs(kSlot, 245), ElementsAre("in 13", "Sharp", "zulu"));

    unit.configBits.Set(UnitConfig::ExtendedSwitchMode);
    // In this mode the neighbouring slots differ in their upper input: slot 1 gets index 14, slot
    // 2 gets index 12, and both keep input 0.
    EXPECT_THAT(Programs({0, 1}, 112), ElementsAre("In 15", "zulu"));
    EXPECT_THAT(Programs({0, 2}, 112), ElementsAre("in 13", "zulu"));
    unit.configBits.Set(UnitConfig::NoSatInputSwitch);
    // The input no longer limits the list, but the kind still does, so "Analog" and "Sharp" stay
    // out. Names compare as text, which puts "In 15" before "In 8".
    EXPECT_THAT(Programs(kSlot, 112), ElementsAre("in 13", "In 15", "In 8", "zulu"));
    unit.unitType = BaseUnitType::Duett;
    // Both configuration bits are still set, yet this unit type leaves just input 0, even for a
    // card that takes DVB-S2.
    EXPECT_THAT(Programs(kSlot, 245), ElementsAre("zulu"));
}

TEST_F(SlotRulesTest, TwoNamesShareOneLine) {
    EXPECT_EQ(JoinProgramNames("", ""), "");
    // The separator stays when the first name is empty, so the second name still reads as the
    // second one.
    EXPECT_EQ(JoinProgramNames("", "Two"), " | Two");
    EXPECT_EQ(JoinProgramNames("Twelve chars (1)", "Two(2)"), "Twelve chars | Two");
    // The first name keeps nine characters and gets two dots; the second is cut to eleven
    // characters, here ending in a space, without dots.
    EXPECT_EQ(JoinProgramNames("The first programme", "The second programme"), "The first..| The second ");
}

TEST_F(SlotRulesTest, EachOtherCardWithTheProgramIsAskedAbout) {
    AddProgram("News", 0);
    PlanCard(project, kSlot, 112);
    // These two cards in the first unit hold the name as well but raise no question: the first
    // message is already about slot {11, 1}.
    PlanCard(project, {0, 3}, 104).programNameA.Set("News");
    PlanCard(project, {0, 4}, 118).programNameB.Set("News");
    PlanCard(project, {11, 1}, 112).programNameB.Set("News");
    PlanCard(project, {12, 0}, 112).programNameA.Set("News");
    // Clears the modified state left by the setup, so the check below shows that even a refused
    // assignment marks the project as modified.
    project.MarkSaved();

    Assign("News");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The program 'News' is already transmitted\n\nby the 2. card of the "
                            "12. Base-unit!\n\nDo assign the program?"));
    EXPECT_TRUE(card.programNameA.IsEmpty());
    EXPECT_TRUE(project.IsModified());

    prompter.answers = {Answer::Yes, Answer::No};
    Assign("News");
    Assign("News", Channel::B);
    EXPECT_EQ(prompter.messages.size(), 3);
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 1000);
    EXPECT_EQ(card.programNameB.View(), "News");

    // The question comes before the program is looked up: the analogue "Radio" is none for this card.
    AddProgram("Radio", 0, SatProgramKind::Analog);
    PlanCard(project, {0, 5}, 112).programNameB.Set("Radio");
    // Set explicitly, so that the question about "Radio" does not depend on the answers given
    // above.
    settings.reportProgramDuplicates = true;
    prompter.messages.clear();
    prompter.answers = {Answer::Yes, Answer::Yes};
    Assign("Radio");
    EXPECT_EQ(prompter.Count("by the 6. card of the 1. Base-unit"), 1);
    EXPECT_EQ(prompter.Count("Indicate further program duplicates?"), 1);
    EXPECT_EQ(card.programNameA.View(), "News");
}

// Without a program, channel A of a card that has a program choice gets the usual sound: 7020 and 7200 kHz,
// mode byte 0xD9, hub 0x70, on both channels. A placeholder and an empty channel B store nothing.
TEST_F(SlotRulesTest, ChannelAWithoutAProgramGetsTheUsualSound) {
    const std::span<Byte> bytes = WritableBytesOf(card);
    const auto sound = [&](std::size_t first) { return std::vector<int>(&bytes[first], &bytes[first] + 6); };
    // Each frequency is stored as decimal digits with the low byte first: 0x20, 0x70 reads as 7020
    // and 0x00, 0x72 as 7200.
    const std::vector<int> usual{0x20, 0x70, 0x00, 0x72, 0xD9, 0x70};
    const std::vector<int> none(6, 0);
    // The placeholder is entered as a real program, so a plain lookup by name would find it.
    AddProgram("?News?", 0);
    for (const CardTypeCode type : {74, 75, 76, 112}) {
        PlanCard(project, kSlot, type);
        // Planning may write defaults into these bytes. Zeroing them makes sure that a value found
        // later was stored by Assign.
        std::fill(bytes.begin() + 30, bytes.begin() + 36, 0);
        std::fill(bytes.begin() + 836, bytes.begin() + 842, 0);
        Assign("", Channel::B);
        Assign("?News?");
        EXPECT_EQ(sound(30), none) << int{type};
        Assign("");
        // Types without a program choice leave everything as it is.
        const bool choice = type == 75 || type == 112;
        EXPECT_EQ(sound(30), choice ? usual : none) << int{type};
        EXPECT_EQ(sound(836), choice ? usual : none) << int{type};
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(SlotRulesTest, NeedingInputsXAndYAtOnceIsWarnedOfButAssigned) {
    unit.unitType = BaseUnitType::Pikko;
    AddProgram("On X", 0);
    AddProgram("On Y", 1);
    PlanCard(project, kSlot, 112);
    Assign("On X", Channel::B);
    EXPECT_THAT(prompter.Shown(), IsEmpty());

    // Channel B already needs input 0 and this program needs input 1. The warning is shown once,
    // and the name is stored without an answer being queued.
    Assign("On Y");
    EXPECT_EQ(prompter.Count("the same selectable X/Y-Input"), 1);
    EXPECT_EQ(card.programNameA.View(), "On Y");
}

TEST_F(SlotRulesTest, LampsFollowSwitchesAndReportedStatus) {
    SlotStatus& status = project.Status(kSlot);
    const auto lampsOf = [&](CardTypeCode type) {
        // The type is written directly because PlanCard would also write defaults and could
        // disturb the flags under test.
        card.cardType = type;
        return Lamps();
    };
    EXPECT_EQ(lampsOf(64), "....");
    EXPECT_EQ(lampsOf(97), "?...");

    status.statusRead = {true, true, true, false};
    status.channelStatus = {0x20, 0, 0, 0};
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    EXPECT_EQ(lampsOf(112), "!x..");
    // With the same status and flags as for 112, the second lamp is good instead of off: the
    // channel B switch does not count for this type.
    EXPECT_EQ(lampsOf(118), "!+..");
    EXPECT_EQ(lampsOf(88), "+!x+");

    status.cardStateExtra[0] = 0x08;
    EXPECT_EQ(lampsOf(131), "!++!");
    for (FmProgram& program : card.As<FmView>().programs)
        program.flags.Set(FmProgramFlag::SwitchedOff);
    // Channel 0 still reports 0x20, but with the programs switched off the lamp shows off rather
    // than a fault.
    EXPECT_EQ(lampsOf(128), "x...");

    project.Stream(kSlot).output[2].flags.Set(OutputFlag::Active);
    project.Stream(kSlot).inputFlags[3].Set(InputFlag::Active);
    status.tsInputState = {0, 0, 0x80, 0x80};
    EXPECT_EQ(lampsOf(192), "!x+x");
    // Inputs 2 and 3 both report 0x80, but just input 3 is active: it shows a fault, while the
    // third position has no lamp.
    EXPECT_EQ(lampsOf(193), "!x.!");
    EXPECT_EQ(lampsOf(110), "!...");
}

TEST_F(SlotRulesTest, ASmallerDeviceDropsCardsOnlyAfterYes) {
    AddUnit(BaseUnitType::Duett);
    unit.unitType = BaseUnitType::Lisse;
    PlanCard(project, {0, 1}, 112);
    PlanCard(project, {0, 2}, 112, "K 21");

    EXPECT_EQ(DetectBaseUnitType(link, 0, Detection::Silent)->type, BaseUnitType::Duett);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    // With no answer queued the change counts as declined: the result is empty, and unit type and
    // cards stay as they were. The silent call before did not store the type either.
    EXPECT_FALSE(DetectBaseUnitType(link, 0, Detection::Interactive));
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Device type \"Duett twin\" identified!\n\nThe inputs of the cards "
                            "3-8 will be deleted!\n\nContinue?"));
    EXPECT_EQ(unit.unitType, BaseUnitType::Lisse);
    EXPECT_EQ(project.TypeOf({0, 2}), 112);

    prompter.answers = {Answer::Yes};
    EXPECT_EQ(DetectBaseUnitType(link, 0, Detection::Interactive)->progressStepFactor, 5);
    EXPECT_EQ(unit.unitType, BaseUnitType::Duett);
    // The new type has two card positions, so index 1 is kept and index 2, the third card, is
    // emptied.
    EXPECT_EQ(project.TypeOf({0, 1}), 112);
    EXPECT_TRUE(SameBytes(project.Card({0, 2}), CardRecord{}));
}

TEST_F(SlotRulesTest, ALargerDeviceIsAnnouncedAndAForeignOneRefused) {
    AddUnit(BaseUnitType::Karst);
    unit.unitType = BaseUnitType::Pikko;
    EXPECT_TRUE(DetectBaseUnitType(link, 0, Detection::Interactive));
    // The first call already stored the new type, so this one finds no difference and the
    // announcement appears once.
    EXPECT_TRUE(DetectBaseUnitType(link, 0, Detection::Interactive));
    EXPECT_EQ(unit.unitType, BaseUnitType::Karst);

    headEnd.AddSplitter(31);
    // Points the first unit at the splitter's bus address, so the next detection meets a device
    // that is no base unit. It fails for a Karst unit but succeeds once the unit is External.
    project.projectData.busAddress[0] = 31;
    EXPECT_FALSE(DetectBaseUnitType(link, 0, Detection::Silent));
    unit.unitType = BaseUnitType::External;
    EXPECT_TRUE(DetectBaseUnitType(link, 0, Detection::Interactive));
    EXPECT_THAT(prompter.Shown(), ElementsAre("Karst identified!\n\nThe cards 6-8 will be enabled!",
                                              "The connected device is incompatible!"));
}

}  // namespace
}  // namespace nexo
