#include "core/exchange/sequences/whole_card.h"
#include "core/files/project_file.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/slot_outputs.h"
#include "core/project/stream_channels.h"
#include "supervision/spare/spare_dialog.h"
#include "supervision/spare/spare_switch.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr SlotId kFailed{0, 1};
constexpr SlotId kSpare{1, 6};
constexpr auto kSuccess = "The spare card was successful activated!";

class Spare : public UiFixture {
protected:
    // The failed card is on the air with settings of its own; the project knows them.
    void Install(CardTypeCode type) {
        AddCard(kFailed, type);
        AddCard(kSpare, type);
        Read(kFailed);
        CardRecord& card = project.Card(kFailed);
        card.programNameA.Set("Packet");
        card.outputFrequencyA = Bcd4::FromInt(9870);
        if (HasMtpFunction(type)) {
            card.tsIdB = card.onIdB = 7;
            card.As<MtpView>().useful.serviceIds.Add(28106);
        }
        if (IsMultiProgramFmCard(type))
            card.As<FmView>().programs[0].outputFrequency = card.outputFrequencyA;
        ASSERT_TRUE(ProgramWholeCard(link, kFailed, progress, settings));
    }

    void Read(SlotId slot) { ASSERT_EQ(ReadWholeCard(link, slot, progress, settings), CardReadResult::Done); }
    bool Switch(SlotId spare = kSpare) {
        return ActivateSpareCard(link, settings, progress, {kFailed, spare});
    }
    bool IsOnAir(SlotId slot) const {
        return std::ranges::any_of(SlotOutputs(project, slot), &SlotOutput::on);
    }
};

class SpareOfType : public Spare, public testing::WithParamInterface<int> {};

TEST_P(SpareOfType, EndsWithTheFailedCardsSettingsAndTheFailedCardOff) {
    Install(GetParam());
    Read(kFailed);
    const CardRecord before = project.Card(kFailed);
    project.MarkSaved();

    ASSERT_TRUE(Switch());
    EXPECT_THAT(prompter.Shown(), ElementsAre(kSuccess));
    EXPECT_TRUE(project.IsModified());

    // Both as the cards themselves have them.
    Read(kSpare);
    Read(kFailed);
    EXPECT_TRUE(SameBytes(project.Card(kSpare), before));
    EXPECT_TRUE(IsOnAir(kSpare));
    EXPECT_FALSE(IsOnAir(kFailed));
}

INSTANTIATE_TEST_SUITE_P(Family, SpareOfType,
                         testing::Values(66, 85, 82, 160, 211, 104, 107, 97, 123, 117, 244, 110, 131, 162,
                                         150, 193, 250, 200, 248),
                         testing::PrintToStringParamName());

TEST_F(Spare, AnFmConverterTwinReadsTheRdsOfChannelAOnly) {
    Install(218);
    headEnd.log.Clear();
    ASSERT_TRUE(Switch());

    EXPECT_EQ(headEnd.log.Count({.address = 1, .group = 0x26}), 1);
    EXPECT_EQ(headEnd.log.Count({.address = 1, .group = 0xA6}), 0);
    EXPECT_EQ(headEnd.log.Count({.address = 2, .group = 0x27}), 1);
    EXPECT_EQ(headEnd.log.Count({.address = 2, .group = 0xA7}), 1);
}

struct AnalogueStops {
    CardTypeCode type;
    bool secondOptions;  // the card has the settings block that follows the first
    std::vector<int> afterFailedCardOff;
};

class SpareAnalogue : public Spare, public testing::WithParamInterface<AnalogueStops> {};

TEST_P(SpareAnalogue, ProgramsTheSpareWithTheBarAtItsStops) {
    const AnalogueStops& stops = GetParam();
    Install(stops.type);
    if (stops.secondOptions) {
        Bytes options(24);
        options[0] = 0x40;
        headEnd.CardAt(1, kFailed.slot).groups.Put(0x23, options);
    }
    progress.positions.clear();
    ASSERT_TRUE(Switch());

    const auto off = std::ranges::find(progress.positions, 45);
    ASSERT_NE(off, progress.positions.end());
    EXPECT_EQ(std::vector(std::next(off), progress.positions.end()), stops.afterFailedCardOff);
}

INSTANTIATE_TEST_SUITE_P(Family, SpareAnalogue,
                         testing::Values(AnalogueStops{218, true, {50, 55, 60, 70, 80, 82, 85, 90, 95, 100}},
                                         AnalogueStops{211, false, {50, 55, 70, 75, 82, 85, 90, 95, 100}},
                                         AnalogueStops{106, false, {50, 55, 70, 82, 85, 90, 95, 100}}));

// A digital modulator stops before and between the filters of its two channels; one that makes a network
// information table steps on once for each output service it sends and once for the network ID (none here).
INSTANTIATE_TEST_SUITE_P(Digital, SpareAnalogue,
                         testing::Values(AnalogueStops{123, false, {47, 50, 53, 54, 82, 85, 90, 95, 100}},
                                         AnalogueStops{117, false, {47, 50, 82, 85, 90, 95, 100}}));

TEST_F(Spare, TheNetworkInformationStepsTheBarForEachOutputAndTheNetworkSettings) {
    Install(123);
    // Two outputs are listed: the failed card's, and another modulator's.
    AddCard({0, 4}, 123);
    Read({0, 4});
    project.Card({0, 4}).programNameA.Set("Other");
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    headEnd.log.Clear();
    progress.positions.clear();
    // Not read out, so that the project's network settings stand.
    ASSERT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, true}));

    ASSERT_EQ(headEnd.log.Count({.group = 0x37}), 2);
    const auto nit = std::ranges::find(progress.positions, 53);
    ASSERT_NE(nit, progress.positions.end());
    EXPECT_EQ(std::vector(nit, progress.positions.end()), (std::vector{53, 54, 55, 56, 82, 85, 90, 95, 100}));
}

struct ReadStops {
    CardTypeCode type;
    bool useProjectData;
    std::vector<int> upToFailedCardOff;
};

class SpareRead : public Spare, public testing::WithParamInterface<ReadStops> {};

TEST_P(SpareRead, ReadsTheFailedCardWithTheBarAtItsStops) {
    const ReadStops& stops = GetParam();
    Install(stops.type);
    progress.positions.clear();
    ASSERT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, stops.useProjectData}));

    const auto start = std::ranges::find(progress.positions, 5);
    const auto off = std::find(start, progress.positions.end(), 45);
    ASSERT_NE(off, progress.positions.end());
    EXPECT_EQ(std::vector(start, std::next(off)), stops.upToFailedCardOff);
}

// A digital modulator stops before and between the filters of its two channels, and around its network
// information; a PID-filtering twin has no network information, an analogue one neither stop.
INSTANTIATE_TEST_SUITE_P(Family, SpareRead,
                         testing::Values(ReadStops{123, false, {5, 10, 15, 20, 25, 30, 35, 40, 45}},
                                         ReadStops{244, false, {5, 10, 15, 20, 25, 30, 35, 40, 45}},
                                         ReadStops{117, false, {5, 10, 15, 20, 40, 45}},
                                         ReadStops{211, false, {5, 10, 40, 45}},
                                         ReadStops{123, true, {5, 10, 40, 45}}));

TEST_F(Spare, AFailedWriteGivesNoSuccessMessageAndKeepsTheFailedSlot) {
    Install(192);
    headEnd.Inject(sim::Fault::Silence).On({.command = 0x04, .address = 2}).Always();

    EXPECT_FALSE(Switch());
    EXPECT_EQ(prompter.Count(kSuccess), 0);
    EXPECT_EQ(prompter.Count("may be off the air"), 1);
    EXPECT_EQ(project.Card(kFailed).outputFrequencyA.ToInt(), 9870);
    EXPECT_TRUE(project.Card(kFailed)[Channel::A].IsOn());
    EXPECT_TRUE(project.Card(kSpare).programNameA.IsEmpty());
}

// The switch after a read of the failed card ends by writing the failed card's parameters once more
// (command 03 to address 1), waiting 4 s and reading the spare's state; a failed state read fails no switch.
// That last write is answered T + 1.3 s late (T = 5 s), after its repeat has gone at T + 1.2 s: the old
// answer is taken for the repeat's, and the card's refusal of the repeat comes 100 ms behind it. Before the
// state read goes the user is asked about the refusal ("Communication error! (0x05)"). No fails the switch
// without the success message and reads no state; Yes sends again the write that switched the failed card
// off, whose answer was like the card's programming's and so may have been its copy, then the last write,
// whose answer may have been the old reply of its first send, so that the failed card ends with the last
// write's parameters, reads the state and reports it. Each answer starts on a line where no reply of the
// switch before is lately.
TEST_F(Spare, NoToARefusalOfAnAnswerTakenBeforeTheLastStateReadFailsTheSwitch) {
    const sim::Match kLastWrite{.command = 0x03, .address = 1};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        clock.Advance(30s);
        Install(112);
        prompter.messages.clear();
        headEnd.log.Clear();
        // The first write to the failed card switches it off; the second is the last of the switch.
        headEnd.Inject(sim::Fault::LateReply).DelayMs(6300).After(1).On(kLastWrite);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).After(1).On(kLastWrite);
        prompter.answers = {answer};

        EXPECT_EQ(Switch(), answer == Answer::Yes);
        EXPECT_EQ(
            std::ranges::count(prompter.messages, QString("Communication error! (0x05)"), &Message::caption),
            1);
        EXPECT_EQ(prompter.Count(kSuccess), answer == Answer::Yes ? 1 : 0);
        const std::vector<std::string> writes = headEnd.log.Hex(kLastWrite);
        EXPECT_EQ(writes.size(), answer == Answer::Yes ? 5U : 3U);
        if (answer == Answer::Yes && writes.size() == 5) {
            EXPECT_EQ(writes[3], writes[0]);
            EXPECT_EQ(writes[4], writes[2]);
        }
        EXPECT_EQ(headEnd.log.Count({.command = 0xE8, .address = 2}), answer == Answer::Yes ? 1 : 0);
        headEnd.ClearFaults();
    }
}

struct SilentSettings {
    CardTypeCode type;
    int command;  // by which the card gives its settings
};

class SpareOfSilentCard : public Spare, public testing::WithParamInterface<SilentSettings> {};

// A dead card is what a spare is for: one that gives neither its tables nor its XML settings is still
// replaced, and the spare takes those settings from the project.
TEST_P(SpareOfSilentCard, IsStillReplaced) {
    const auto [type, command] = GetParam();
    Install(type);
    headEnd.Inject(sim::Fault::Silence).On({.command = command, .address = 1}).Always();
    headEnd.log.Clear();

    EXPECT_TRUE(Switch());
    EXPECT_GE(prompter.Count("Device with bus address 1 does not reply!"), 1);
    EXPECT_EQ(prompter.Count(kSuccess), 1);
    EXPECT_GT(headEnd.log.Count({.command = command, .address = 2}), 0);
    EXPECT_EQ(project.Card(kSpare).programNameA.Text(), "Packet");
}

INSTANTIATE_TEST_SUITE_P(Family, SpareOfSilentCard,
                         testing::Values(SilentSettings{192, 0x04}, SilentSettings{200, 0x05}));

struct StateReads {
    CardTypeCode type;
    int reads;
};

class SpareStateReads : public Spare, public testing::WithParamInterface<StateReads> {};

// An FM program card reads its state group with its programs and once more, as every card does at the end.
TEST_P(SpareStateReads, OfTheFailedCard) {
    Install(GetParam().type);
    headEnd.log.Clear();
    ASSERT_TRUE(Switch());
    EXPECT_EQ(headEnd.log.Count({.address = 1, .group = 0xA4}), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Family, SpareStateReads, testing::Values(StateReads{131, 2}, StateReads{123, 1}));

TEST_F(Spare, AFailedCardThatTakesNoTablesIsReportedAsPerhapsStillOn) {
    Install(192);
    headEnd.Inject(sim::Fault::Silence).On({.command = 0x04, .address = 1}).Always();

    EXPECT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, true}));
    EXPECT_EQ(prompter.Count("Please check the deactivation of the failed card!"), 1);
}

TEST_F(Spare, TheSameSlotOrAnotherTypeIsRefusedBeforeAnyWrite) {
    Install(112);
    AddCard(kSpare, 113);
    headEnd.log.Clear();
    EXPECT_FALSE(Switch(kFailed));
    EXPECT_FALSE(Switch());

    EXPECT_EQ(prompter.Count("was not executed!"), 2);
    EXPECT_EQ(headEnd.log.Count({.command = 0x03}), 0);
    EXPECT_EQ(project.Card(kFailed).programNameA.Text(), "Packet");
}

TEST_F(Spare, AnIncompatibleSpareIsListedAndSavedAsTheCardItIs) {
    AddCard(kFailed, 66);
    sim::Card& installed = AddCard(kSpare, 66);
    installed.type = 67;
    installed.parameters = Hex("00 50 12 00 01 02 03 04 05 06 20 48 02 38");
    Ersatzkartenschaltung window(context);
    Choose(window, "failedCard", "2. Card - SAT Analog 66 - unknown");
    Choose(window, "spareUnit", "2. Base-unit");
    Choose(window, "spareCard", "7. Card - SAT Analog 66 - unknown");
    Click(window, "activate");

    EXPECT_EQ(prompter.Count("The type of spare card is not equivalent"), 1);
    // The list takes no sub code from the card, so the 67/8 that it now holds has no name.
    EXPECT_EQ(TextOf(window, "spareCard"), "7. Card - unknown - unknown");
    ASSERT_TRUE(WriteProjectFile(link, folder.Path("Spare.ksx"), false));
    const std::string file = ReadFile("Spare.ksx");
    const std::string heading = "[2. Einheit / 7. Karte]\r\n";
    const std::size_t section = file.find(heading);
    ASSERT_NE(section, std::string::npos);
    const std::size_t card = section + heading.size();
    EXPECT_EQ(ToBytes(ByteView(reinterpret_cast<const Byte*>(file.data()) + card + 26, 14)),
              Hex("43 50 12 00 01 02 03 04 05 06 20 48 02 38"));
}

TEST_F(Spare, TheSpareGetsTheOutputsInTheShortForm) {
    Install(112);
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    ASSERT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, true}));
    EXPECT_THAT(headEnd.log.Hex({.address = 2, .group = 0x37}),
                testing::Contains(testing::ContainsRegex("07 11 37 .. .. .. 44 0B 09 87 00 00 FF F2")));
}

// A failed card whose levels the project never had, trimmed on site to 31 to 34, and a spare trimmed to 2A to
// 2D. The tables that switch the failed card off read its levels first, and the spare goes on the air with
// them; where the failed card gives none, the spare keeps its own rather than the project's zeros.
struct TrimmedCards {
    const char* name;
    CardTypeCode type;
    int tag;  // of the output records, which end in the level
    const char* record;
    int outputs;
    bool useProjectData;
    int refusedOutput;  // whose level record the failed card's read refuses once, 0 for none
    bool failedIsSilent;
    Bytes spareLevels;
};

class SpareOfTrimmedCard : public Spare, public testing::WithParamInterface<TrimmedCards> {
protected:
    // Output, TS-ID 0x0437, ON-ID 1, a byte 0, on and unfiltered, 466.0 MHz in kHz, and the QAM output's
    // symbol rate and modulation code or the COFDM output's modulation, code rates and guard interval.
    static void Trim(sim::Card& card, const TrimmedCards& cards, Byte first) {
        for (int output = 1; output <= cards.outputs; ++output) {
            Bytes record = Hex(cards.record);
            record.front() = LowByte(output);
            record.back() = LowByte(first + output - 1);
            card.tables.Put(cards.tag, record);
        }
    }

    static Bytes LevelsOnCard(const sim::Card& card, const TrimmedCards& cards) {
        Bytes levels;
        for (int output = 1; output <= cards.outputs; ++output) {
            const std::optional<Bytes> record = card.tables.Record(cards.tag, {LowByte(output)});
            levels.push_back(record && !record->empty() ? record->back() : 0xFF);
        }
        return levels;
    }

    Bytes LevelsInProject(SlotId slot, int outputs) {
        Bytes levels;
        for (int output = 0; output < outputs; ++output)
            levels.push_back(StreamOutput(project.Card(slot), project.Stream(slot), output).level);
        return levels;
    }
};

TEST_P(SpareOfTrimmedCard, GoesOnTheAirWithTheFailedCardsLevels) {
    const TrimmedCards& cards = GetParam();
    sim::Card& failed = AddCard(kFailed, cards.type);
    sim::Card& spare = AddCard(kSpare, cards.type);
    Trim(failed, cards, 0x31);
    Trim(spare, cards, 0x2A);
    ASSERT_EQ(project.Card(kFailed).parametersRead, 0);
    if (cards.refusedOutput != 0) {
        // The configuration class, three bytes of records: the tag, of length 1, and the output.
        const Bytes table{0x03, 0x00, 0x00, 0x03, LowByte(cards.tag), 0x01, LowByte(cards.refusedOutput)};
        headEnd.Inject(sim::Fault::Refuse)
            .On({.command = 0x04,
                 .address = 1,
                 .where =
                     [table](const sim::Request& request) {
                         return request.data.size() == table.size() + 4 && request.data[1] == 0x81 &&
                                std::equal(table.begin(), table.end(), request.data.begin() + 2);
                     }})
            .Times(1);
    }
    if (cards.failedIsSilent)
        headEnd.Inject(sim::Fault::Silence).On({.command = 0x04, .address = 1}).Always();

    ASSERT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, cards.useProjectData}));
    EXPECT_EQ(prompter.Count(kSuccess), 1);
    EXPECT_EQ(LevelsOnCard(spare, cards), cards.spareLevels);
    EXPECT_EQ(LevelsInProject(kSpare, cards.outputs), cards.spareLevels);
    EXPECT_EQ(project.Card(kSpare).parametersRead, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Family, SpareOfTrimmedCard,
    testing::Values(TrimmedCards{"QuadSfFromTheProject", 149, 69, "00 0437 0001 00 01 00071C50 1AF4 03 00", 4,
                                 true, 0, false, Hex("31 32 33 34")},
                    TrimmedCards{"CofdmFromTheProject", 251, 77, "00 0437 0001 00 01 00071C50 02 01 22 10 00",
                                 2, true, 0, false, Hex("31 32")},
                    TrimmedCards{"QuadSfReadUpToOutput3", 149, 69, "00 0437 0001 00 01 00071C50 1AF4 03 00",
                                 4, false, 3, false, Hex("31 32 33 34")},
                    TrimmedCards{"QuadSfThatGivesNoTables", 149, 69, "00 0437 0001 00 01 00071C50 1AF4 03 00",
                                 4, true, 0, true, Hex("2A 2B 2C 2D")}),
    [](const testing::TestParamInfo<TrimmedCards>& info) { return info.param.name; });

// A digital twin whose levels the project never had, its level block `31 00 ..` on the failed card and
// `2A 00 05 ..` on the spare: switched in from the project's data, the spare keeps its own levels rather than
// take the project's zeros.
TEST_F(Spare, AGroupLevelSpareFromTheProjectsDataKeepsItsOwnLevels) {
    AddCard(kFailed, 98).groups.Put(0xA5, Hex("31 00 00 00 00 00 00 00 00 00"));
    AddCard(kSpare, 98).groups.Put(0xA5, Hex("2A 00 05 00 00 00 00 00 00 00"));
    ASSERT_EQ(project.Card(kFailed).parametersRead, 0);

    ASSERT_TRUE(ActivateSpareCard(link, settings, progress, {kFailed, kSpare, true}));
    EXPECT_EQ(prompter.Count(kSuccess), 1);
    EXPECT_EQ(headEnd.log.Last({.address = 2, .group = 0xA5}).GroupData(),
              Hex("2A 00 05 00 00 00 00 00 00 00"));
    EXPECT_EQ(ToBytes(project.Card(kSpare).levels), Hex("2A 00 05 00 00 00 00 00 00 00"));
}

TEST_F(Spare, TheWindowListsTheCardsAndShowsTheirMove) {
    Install(112);
    Ersatzkartenschaltung window(context);
    Click(window, "activate");
    Choose(window, "failedCard", "2. Card - QAM Twin 112 - Packet / unknown");
    Choose(window, "spareUnit", "2. Base-unit");
    Choose(window, "spareCard", "7. Card - QAM Twin 112 - unknown / unknown");
    Click(window, "activate");
    Snapshot(window, "spare");

    EXPECT_THAT(prompter.Shown(), ElementsAre("Please select the failed plug-in card!", kSuccess));
    EXPECT_EQ(TextOf(window, "spareCard"), "7. Card - QAM Twin 112 - Packet / unknown");
}

}  // namespace
}  // namespace nexo
