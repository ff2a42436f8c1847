#include "core/files/project_file.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/stream_channels.h"
#include "measurement/level_adjustment.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/runs/head_end_programming.h"
#include "planning/runs/unit_programming.h"
#include "planning/runs/unit_reading.h"
#include "simulator/sample_head_end.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kProbe = 0x00;
constexpr int kWriteParameters = 0x03;
constexpr int kTableBlock = 0x04;
constexpr int kFirstReadBlock = 0x81;
constexpr sim::Version kStandardFirmware{0x40, 0x30};

// The level reads of a programming run, and the levels that it wrote.
struct LevelRun {
    int reads;
    std::span<const std::uint8_t> written;
};

class Runs : public UiFixture {
protected:
    // Reads a unit with these cards, moves their outputs so that they differ from a new card's, programs that
    // into a unit of new cards, and expects to read the same from there.
    void ExpectToCloneAUnitOf(const std::vector<CardTypeCode>& types) {
        project.ResetProjectData();
        sim::BaseUnit& source = headEnd.AddUnit(nextAddress_++);
        sim::BaseUnit& blank = headEnd.AddUnit(nextAddress_++);
        for (int slot = 0; const CardTypeCode type : types) {
            for (sim::BaseUnit* unit : {&source, &blank}) {
                sim::Card& card = unit->Insert(slot, type);
                if (HasSubCode(type))
                    card.Parameter(20) = '8';
            }
            ++slot;
        }
        project.projectData.unitCount = 1;
        project.projectData.busAddress[0] = source.address;
        ReadBaseUnit(run, 0);
        Adjust();
        ProgramBaseUnit(run, 0);
        ReadBaseUnit(run, 0);
        const ProjectData original = project;

        project.projectData.busAddress[0] = blank.address;
        Adjust();
        ProgramBaseUnit(run, 0);
        for (const SlotId slot : project.SlotsOf(0))
            project.cardStreams.Clear(slot);
        ReadBaseUnit(run, 0);

        EXPECT_THAT(prompter.Shown(), IsEmpty());
        for (int index = 0; index < std::ssize(types); ++index) {
            const SlotId slot{0, index};
            EXPECT_EQ(project.TypeOf(slot), types[index]);
            EXPECT_EQ(project.Card(slot).outputFrequencyA.ToInt(), 6100 + 80 * index);
            EXPECT_TRUE(SameBytes(project.Card(slot), original.Card(slot))) << int{types[index]};
            EXPECT_TRUE(
                SameBytes(std::as_const(project).Stream(slot).transcoder, original.Stream(slot).transcoder));
        }
    }

    void Adjust() {
        for (const SlotId slot : project.SlotsOf(0)) {
            CardRecord& card = project.Card(slot);
            if (card.cardType == kUnknownCard)
                continue;
            card.outputFrequencyA = Bcd4::FromInt(6100 + 80 * slot.slot);
            if (HasMtpFunction(card.cardType))
                card.tsIdB = card.onIdB = 1;  // the stream that the Barker channel locks on
            if (HasFmOutput(card.cardType) && !IsMultiProgramFmCard(card.cardType))
                card.As<TwinRdsView>().codesA.piCode = card.As<TwinRdsView>().codesB.piCode = 0xD301;
        }
    }

    sim::Card& Plan(SlotId slot, CardTypeCode type) {
        sim::Card& installed = AddCard(slot, type, kStandardFirmware);
        project.Card(slot).channelNameA.Set("K 21");
        project.Card(slot).programNameA.Set("Packet");
        project.Card(slot).outputFrequencyA = Bcd4::FromInt(4740 + 800 * slot.unit + 80 * slot.slot);
        return installed;
    }

    bool ProgramEverything(ProgramScope scope = ProgramScope::Everything) {
        return ProgramHeadEnd(run, [scope] { return scope; });
    }

    void ExpectLevelsOfTwoRuns(const std::function<bool()>& program, LevelRun first, LevelRun second);

    Byte& LevelOfOutput1(SlotId slot) { return LevelOf(slot, 0); }
    Byte& LevelOf(SlotId slot, int output) {
        return StreamOutput(project.Card(slot), project.Stream(slot), output).level;
    }

    // The tables that the run asked the card for: each read begins with one block, a control byte, the table
    // and two bytes of CRC.
    std::vector<sim::Bytes> TablesRead() const {
        std::vector<sim::Bytes> tables;
        for (const sim::Request& request : headEnd.log.Find({.command = kTableBlock})) {
            if (request.data.size() > 4 && request.data[1] == kFirstReadBlock)
                tables.emplace_back(request.data.begin() + 2, request.data.end() - 2);
        }
        return tables;
    }

    UnitRun run{link, settings, progress};

private:
    int nextAddress_ = 1;
};

TEST_F(Runs, TheWholeRunComesToFiveBeforeItLooksForAUnit) {
    Plan({0, 0}, 112);
    headEnd.Inject(sim::Fault::Silence).Always();
    EXPECT_FALSE(ProgramEverything());
    ASSERT_GE(progress.positions.size(), 2u);
    EXPECT_EQ(std::vector(progress.positions.begin(), progress.positions.begin() + 2), std::vector({2, 5}));
}

TEST_F(Runs, AMixedUnitIsClonedIntoABlankOne) {
    ExpectToCloneAUnitOf({112, 131, 118, 192, 202});
}

class EveryCardType : public Runs, public testing::WithParamInterface<int> {};

TEST_P(EveryCardType, IsClonedIntoABlankCard) {
    const CardTypeCode type = CardTypes()[GetParam()].code;
    if (IsProgrammable(type))
        ExpectToCloneAUnitOf({type});
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryCardType, testing::Range(1, kCardTypeCount));

TEST_F(Runs, ALinkLostInAReadLeavesThatSlotAsItWas) {
    Plan({0, 0}, 192);
    const CardRecord before = project.Card({0, 0});
    for (const sim::Match& from : {sim::Match{.command = kProbe, .slot = 0}, sim::Match{.command = 0x04}}) {
        headEnd.ClearFaults();
        headEnd.Inject(sim::Fault::Silence).On(from).Always();
        ReadBaseUnit(run, 0);
        EXPECT_TRUE(SameBytes(project.Card({0, 0}), before));
    }
}

TEST_F(Runs, ReadingEmptiesTheSlotOfAMissingCardAndKeepsTypedNames) {
    Plan({0, 0}, 144);
    Plan({0, 1}, 112);
    headEnd.UnitAt(1).Remove(1);
    project.MarkSaved();
    ReadBaseUnit(run, 0);

    EXPECT_THAT(prompter.Shown(), ElementsAre("This card is not addressable!\n\nContinue?"));
    EXPECT_EQ(project.Card({0, 0}).programNameA.Text(), "Packet");
    EXPECT_TRUE(SameBytes(project.Card({0, 1}), CardRecord{}));
    EXPECT_TRUE(project.IsModified());
}

// A card found to be of another type gets that type's first settings, as a type chosen in the list does: a
// QAM card where a converter was planned starts at 64QAM and 6,900 MS/s on both channels (bytes 43..45 and
// 845..847). A card of the planned type keeps what the project holds.
TEST_F(Runs, ReadingCardTypesGivesAChangedTypeItsFirstSettings) {
    Plan({0, 0}, 209);
    headEnd.UnitAt(1).Insert(0, 112);
    Plan({0, 1}, 112);
    WritableBytesOf(project.Card({0, 1}))[43] = 0x40;
    ReadAllCardTypes(run, 0);

    const ByteView changed = BytesOf(project.Card({0, 0}));
    EXPECT_EQ(project.TypeOf({0, 0}), 112);
    EXPECT_THAT(changed.subspan(43, 3), ElementsAre(0x30, 0x00, 0x69));
    EXPECT_THAT(changed.subspan(845, 3), ElementsAre(0x30, 0x00, 0x69));
    EXPECT_EQ(BytesOf(project.Card({0, 1}))[43], 0x40);
}

// So does one that programming the unit left out after the type question, when the read-back finds it.
TEST_F(Runs, TheUnitsReadBackGivesAChangedTypeItsFirstSettings) {
    Plan({0, 0}, 209);
    headEnd.UnitAt(1).Insert(0, 112);
    prompter.answers = {Answer::Yes};
    ProgramBaseUnit(run, 0);

    const ByteView changed = BytesOf(project.Card({0, 0}));
    EXPECT_EQ(prompter.Count("are not equal!"), 1);
    EXPECT_EQ(project.TypeOf({0, 0}), 112);
    EXPECT_THAT(changed.subspan(43, 3), ElementsAre(0x30, 0x00, 0x69));
    EXPECT_THAT(changed.subspan(845, 3), ElementsAre(0x30, 0x00, 0x69));
}

// The whole head-end reads back the cards that it programmed; a unit reads back every card it holds, and
// takes type and sub code from the answer.
TEST_F(Runs, AWrongCardIsAskedAboutGetsNoWriteAndOnlyTheUnitsReadBackRetypesIt) {
    Plan({0, 0}, 112);
    Plan({0, 1}, 112);
    headEnd.UnitAt(1).Insert(0, 75).Parameter(20) = '3';
    project.Card({0, 2}).cardType = kCardWithoutParameters;
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(ProgramEverything());

    EXPECT_EQ(prompter.Count("are not equal!"), 1);
    EXPECT_EQ(prompter.messages.back().caption, "1. Unit / 1. Plug-in card");
    EXPECT_THAT(headEnd.log.Commands({.slot = 0}), ElementsAre(kProbe));
    EXPECT_EQ(project.TypeOf({0, 0}), 112);

    headEnd.log.Clear();
    ProgramBaseUnit(run, 0);
    EXPECT_EQ(prompter.Count("are not equal!"), 2);
    EXPECT_THAT(headEnd.log.Commands({.slot = 0}), ElementsAre(kProbe, kProbe));
    EXPECT_EQ(headEnd.log.Count({.command = kWriteParameters, .slot = 1}), 1);
    EXPECT_EQ(headEnd.log.Count({.slot = 2}), 0);
    EXPECT_EQ(project.TypeOf({0, 0}), 75);
    EXPECT_EQ(project.Card({0, 0}).typeSubCode, '3');
    EXPECT_EQ(project.TypeOf({0, 2}), kCardWithoutParameters);
}

// Five slots share the bar, 20 each. A missing card that the user passes over steps it once; the read-back
// starts at 10 and 20.
TEST_F(Runs, ProgrammingAUnitMarksItsStepsOnTheBar) {
    AddUnit(BaseUnitType::Pikko);
    Plan({0, 0}, 112);
    headEnd.UnitAt(1).Remove(0);
    Plan({0, 1}, 112);
    prompter.answers = {Answer::Yes, Answer::Yes};
    ProgramBaseUnit(run, 0);

    const std::vector<int>& bar = progress.positions;
    ASSERT_GE(bar.size(), 10u);
    EXPECT_THAT(std::vector(bar.begin(), bar.begin() + 6), ElementsAre(0, 2, 5, 7, 40, 2));
    EXPECT_THAT(std::vector(bar.end() - 4, bar.end()), ElementsAre(5, 10, 20, 40));
    EXPECT_EQ(prompter.Count("not addressable"), 2);
}

// Each card's steps stay below its mark (20 and 40 on a five-slot unit); the bar reaches the mark as the
// parameter block goes to the card.
TEST_F(Runs, ProgrammingAUnitReachesEachCardsMarkAsItsParametersAreSent) {
    AddUnit(BaseUnitType::Pikko);
    Plan({0, 0}, 112);
    Plan({0, 1}, 110);
    std::vector<int> atParameters;
    headEnd.Script({.command = kWriteParameters}, [&](const sim::Request&) {
        atParameters.push_back(progress.Position());
        return std::optional<sim::Reply>();
    });
    ProgramBaseUnit(run, 0);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_THAT(atParameters, ElementsAre(20, 40));
}

// The web interface took a card out of service: the read passes it over and steps the bar.
TEST_F(Runs, ReadingStepsOverAFailedCard) {
    Plan({0, 0}, 112);
    Plan({0, 1}, 112);
    project.Status({0, 0}).replacement.failed = true;
    ReadBaseUnit(run, 0);
    EXPECT_THAT(std::vector(progress.positions.begin(), progress.positions.begin() + 4),
                ElementsAre(0, 2, 5, 6));
    EXPECT_EQ(headEnd.log.Count({.slot = 0}), 0);
    EXPECT_EQ(headEnd.log.Count({.command = kProbe, .slot = 1}), 1);
}

// A receiver whose input has no signal is asked again; when it stops answering, its status table is still
// read.
TEST_F(Runs, TheReadBackAsksForTheStatusTableAlsoAfterAFailedPoll) {
    Plan({0, 0}, 192).state = {0x02, 0, 0, 0};
    int states = 0;
    int tableBlocks = 0;
    const auto readingBack = [this] { return progress.Text() == "Reading the card status..."; };
    headEnd.Script({.command = 0xE8}, [&](const sim::Request&) -> std::optional<sim::Reply> {
        if (!readingBack() || ++states == 1)
            return std::nullopt;
        return sim::Reply::Status(sim::status::kRefused);
    });
    headEnd.Script({.command = kTableBlock}, [&](const sim::Request&) {
        tableBlocks += readingBack();
        return std::optional<sim::Reply>();
    });
    ProgramBaseUnit(run, 0);
    EXPECT_EQ(states, 2);
    EXPECT_GT(tableBlocks, 0);
}

// The AV encoders report no state, but after programming they are asked for their status table as the other
// table cards are: the status class, three bytes of records, the card status tag of length 0.
TEST_F(Runs, TheReadBacksAskTheAvEncodersForTheirStatusTable) {
    Plan({0, 0}, 110);
    Plan({0, 1}, 111);
    const std::vector<std::pair<const char*, std::function<void()>>> runs = {
        {"unit", [this] { ProgramBaseUnit(run, 0); }},
        {"head-end", [this] { ASSERT_TRUE(ProgramEverything()); }}};
    for (const auto& [name, program] : runs) {
        SCOPED_TRACE(name);
        headEnd.log.Clear();
        program();
        EXPECT_EQ(std::ranges::count(TablesRead(), Hex("02 000002 02 00")), 2);
        EXPECT_THAT(prompter.Shown(), IsEmpty());
    }
}

TEST_F(Runs, NothingIsSentWithoutOutputChannelsOrThePassword) {
    Plan({0, 0}, 112);
    Plan({0, 1}, 117);
    project.projectData.mtpPasswordSet = 1;
    ProgramBaseUnit(run, 0);
    project.Card({0, 0}).channelNameA.Clear();
    EXPECT_FALSE(ProgramEverything());

    EXPECT_THAT(prompter.Shown(), ElementsAre("Please asign every plug-in card an output channel!"));
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(Runs, ACableNitIsPreparedReadAndProgrammedInThatOrderAcrossUnits) {
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    for (const SlotId slot : {SlotId{0, 0}, SlotId{1, 0}})
        sim::FillWithSamples(Plan(slot, 112));
    ASSERT_TRUE(ProgramEverything());

    QStringList order;
    for (const sim::Request& request : headEnd.log.Find()) {
        for (const auto& [match, name] : {std::pair{sim::Match{.command = kWriteParameters}, "write"},
                                          {{.group = 0x42}, "ids"},
                                          {{.group = 0x37}, "nit"},
                                          {{.command = 0xE8}, "state"}}) {
            const QString step = name + QString::number(request.address);
            if (match.Accepts(request) && (order.isEmpty() || order.last() != step))
                order << step;
        }
    }
    EXPECT_EQ(order.join(' '), "write1 write2 ids1 ids2 nit1 write1 nit2 write2 state1 state2");
    EXPECT_NE(project.Card({1, 0}).tsIdA, 0);
}

// Phase by phase, from an empty bar: identification, NIT preparation (every slot), NIT reading (no marks),
// programming, restart, read-back (the selected slots), end.
TEST_F(Runs, TheHeadEndRunMovesTheBarToTheMarksOfItsPhases) {
    Plan({0, 0}, 87);
    Plan({0, 2}, 87);
    progress.positions.clear();
    ASSERT_TRUE(ProgramEverything());
    EXPECT_THAT(progress.positions,
                ElementsAre(2, 5, 10, 30, 2, 10, 20, 30, 40, 50, 60, 70, 80, 2, 10, 30, 5, 2, 10, 30, 0));
}

TEST_F(Runs, AMissingCardLeftOutStepsTheBarAndGetsNoMarkAfterwards) {
    Plan({0, 0}, 87);
    CardRecord& missing = project.Card({0, 2});
    missing.cardType = 87;
    missing.channelNameA.Set("K 30");
    missing.programNameA.Set("Packet");
    prompter.answers = {Answer::Yes};
    progress.positions.clear();
    ASSERT_TRUE(ProgramEverything());
    EXPECT_EQ(prompter.Count("This card is not addressable!\n\nContinue?"), 1);
    EXPECT_THAT(progress.positions,
                ElementsAre(2, 5, 10, 11, 2, 10, 20, 30, 40, 50, 60, 70, 80, 2, 10, 5, 2, 10, 0));
}

// The levels are read whether the project has them from the card or not, and only from the cards in scope.
TEST_F(Runs, TheHeadEndRunReadsTheLevelsKnownOrNotAndHonoursItsScope) {
    Plan({0, 0}, 120);
    Plan({0, 1}, 120);
    Plan({0, 2}, 209);
    project.Card({0, 1}).parametersRead = 1;
    ASSERT_TRUE(ProgramEverything(ProgramScope::NitOnly));

    EXPECT_EQ(headEnd.log.Count({.slot = 0, .group = 0xA4}), 1);
    EXPECT_EQ(headEnd.log.Count({.slot = 1, .group = 0xA4}), 1);
    EXPECT_EQ(headEnd.log.Count({.slot = 2}), 0);
}

// Programmed twice, with the levels trimmed on the device in between: the whole head-end keeps the factory
// levels of a card never read and then the trim, the programming of one unit writes back the levels that it
// read the first time.
constexpr std::uint8_t kFactoryLevels[] = {0x05, 0, 0, 0, 0, 0x07, 0, 0, 0, 0};
constexpr std::uint8_t kTrimmedLevels[] = {0x0C, 0, 0, 0, 0, 0xF6, 0, 0, 0, 0};

void Runs::ExpectLevelsOfTwoRuns(const std::function<bool()>& program, LevelRun first, LevelRun second) {
    sim::Card& installed = Plan({0, 0}, 87);
    installed.groups.Put(0xA5, sim::Bytes(std::begin(kFactoryLevels), std::end(kFactoryLevels)));
    for (const auto& [trim, expected] : {std::pair{kFactoryLevels, first}, {kTrimmedLevels, second}}) {
        installed.groups.Put(0xA5, sim::Bytes(trim, trim + std::size(kFactoryLevels)));
        headEnd.log.Clear();
        ASSERT_TRUE(program());
        EXPECT_EQ(headEnd.log.Count({.slot = 0, .group = 0xA4}), expected.reads);
        EXPECT_THAT(headEnd.log.Last({.slot = 0, .group = 0xA5}).GroupData(),
                    testing::ElementsAreArray(expected.written));
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(Runs, AHeadEndProgrammedAgainKeepsLevelsTrimmedOnTheDevice) {
    ExpectLevelsOfTwoRuns([this] { return ProgramEverything(); }, {1, kFactoryLevels}, {1, kTrimmedLevels});
}

TEST_F(Runs, AUnitProgrammedAgainWritesTheLevelsItReadFirst) {
    ExpectLevelsOfTwoRuns([this] { return ProgramBaseUnit(run, 0), true; }, {1, kFactoryLevels},
                          {0, kFactoryLevels});
}

// A Quad-SF keeps its output levels in the output records of its tables. Once the project has them from the
// card, the whole head-end reads them again before it writes the tables: a level trimmed on the device since
// then stays there and comes into the project. Programming the unit writes the project's.
TEST_F(Runs, TheHeadEndRunKeepsALevelTrimmedInAQuadSfsOutputRecords) {
    constexpr SlotId kSlot{0, 0};
    sim::Card& installed = Plan(kSlot, 152);
    project.Card(kSlot).parametersRead = 1;
    LevelOfOutput1(kSlot) = 0x20;
    // Output 1, TS-ID and ON-ID 0, a byte 0, the flags of an output that is on and not filtered, 474.0 MHz in
    // kHz, no symbol rate, no modulation, and the level: -4.2 dB on the card.
    installed.tables.Put(69, Hex("01 0000 0000 00 05 00073B90 0000 00 2A"));

    ASSERT_TRUE(ProgramEverything());
    // The configuration class, three bytes of records, tag 69 of length 1 for outputs 1 and 2; only the level
    // is taken from the answer.
    const std::vector<sim::Bytes> reads = TablesRead();
    EXPECT_EQ(std::ranges::count(reads, Hex("03 000003 45 01 01")), 1);
    EXPECT_EQ(std::ranges::count(reads, Hex("03 000003 45 01 02")), 1);
    EXPECT_EQ(installed.tables.Record(69, {1}), Hex("01 0000 0000 00 05 00073B90 0000 00 2A"));
    EXPECT_EQ(LevelOfOutput1(kSlot), 0x2A);

    headEnd.log.Clear();
    LevelOfOutput1(kSlot) = 0x20;
    ProgramBaseUnit(run, 0);
    EXPECT_THAT(TablesRead(), testing::Not(testing::Contains(Hex("03 000003 45 01 01"))));
    EXPECT_EQ(installed.tables.Record(69, {1}), Hex("01 0000 0000 00 05 00073B90 0000 00 20"));
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// The cards of the other families with levels in their output records, and the tables that go out before a
// cable NIT is read: each output record of a card programmed before is read for its level first, and the
// tables carry the level trimmed on the card.
struct TrimmedTableCard {
    CardTypeCode type;
    int outputs;
    bool cableNit = false;
};

class TrimmedTableLevels : public Runs, public testing::WithParamInterface<TrimmedTableCard> {};

TEST_P(TrimmedTableLevels, StayOnTheCardAndComeIntoTheProject) {
    const auto [type, outputs, cableNit] = GetParam();
    constexpr SlotId kSlot{0, 0};
    sim::Card& installed = Plan(kSlot, type);
    project.projectData.nitFlags.Set(NitFlag::CableNit, cableNit);
    if (cableNit)
        sim::FillWithSamples(installed);
    project.Card(kSlot).parametersRead = 1;
    // The COFDM outputs are kept in records of their own, with the modulation and the guard interval in two
    // bytes each where the others have a symbol rate and a modulation code. Outputs C and D are QAM outputs.
    const auto isCofdm = [&](int output) { return HasCofdmOutput(type) && output < 2; };
    for (int output = 0; output < outputs; ++output) {
        LevelOf(kSlot, output) = 0x20;
        // The output, no identifiers, a byte 0, on and not filtered, 474.0 MHz in kHz, no other settings,
        // and the level: -4.2 dB on the card.
        sim::Bytes record = isCofdm(output) ? Hex("00 0000 0000 00 05 00073B90 00 00 00 00 2A")
                                            : Hex("00 0000 0000 00 05 00073B90 0000 00 2A");
        record[0] = static_cast<std::uint8_t>(output + 1);
        installed.tables.Put(isCofdm(output) ? 77 : 69, record);
    }

    ASSERT_TRUE(ProgramEverything());
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    const std::vector<sim::Bytes> reads = TablesRead();
    for (int output = 0; output < outputs; ++output) {
        SCOPED_TRACE(output + 1);
        // The configuration class, three bytes of records: the output's tag, of length 1, and the output.
        const auto number = static_cast<std::uint8_t>(output + 1);
        const auto requestFor = [&](std::uint8_t tag) {
            return sim::Bytes{0x03, 0x00, 0x00, 0x03, tag, 0x01, number};
        };
        EXPECT_EQ(std::ranges::count(reads, requestFor(isCofdm(output) ? 0x4D : 0x45)), cableNit ? 2 : 1);
        EXPECT_EQ(std::ranges::count(reads, requestFor(isCofdm(output) ? 0x45 : 0x4D)), 0);
        EXPECT_EQ(LevelOf(kSlot, output), 0x2A);
    }
    // Output 1 as the tables wrote it, from the project, with the trimmed level last.
    if (isCofdm(0))
        EXPECT_EQ(installed.tables.Record(77, {1}), Hex("01 0000 0000 00 05 00073B90 00 00 00 00 2A"));
    else
        EXPECT_EQ(installed.tables.Record(69, {1}), Hex("01 0000 0000 00 05 00073B90 0000 00 2A"));
}

// The AV encoders and the Quad-SF 152 write their tables record by record; the Quad-SF 192, the Quad-R, the
// router and the service filters as one.
INSTANTIATE_TEST_SUITE_P(Runs, TrimmedTableLevels,
                         testing::Values(TrimmedTableCard{110, 1}, TrimmedTableCard{111, 1},
                                         TrimmedTableCard{192, 4}, TrimmedTableCard{193, 2},
                                         TrimmedTableCard{248, 2}, TrimmedTableCard{249, 2},
                                         TrimmedTableCard{251, 2}, TrimmedTableCard{252, 2},
                                         TrimmedTableCard{192, 4, true}, TrimmedTableCard{152, 2, true}),
                         [](const testing::TestParamInfo<TrimmedTableCard>& info) {
                             return std::to_string(info.param.type) +
                                    (info.param.cableNit ? "WithCableNit" : "");
                         });

TEST_F(Runs, ACardThatIsGoneAfterProgrammingFailsTheRunAndStaysInTheProject) {
    Plan({0, 0}, 112);
    headEnd.Script({.command = kWriteParameters}, [this](const sim::Request&) {
        headEnd.UnitAt(1).Remove(0);
        return sim::Reply();
    });
    prompter.answers = {Answer::Yes};

    EXPECT_FALSE(ProgramEverything());
    EXPECT_EQ(prompter.Count("not addressable"), 1);
    EXPECT_EQ(project.Card({0, 0}).programNameA.Text(), "Packet");
}

// The head-end run's read-back passes over a card whose exchange fails, but not over the user's No to a reply
// that contradicted an answer taken in it. One unit, a type 98 in slot 1: the read-back probes it (00),
// identifies it (E6) and reads its state (E8). The probe or the identification is answered T + 1.3 s late
// (T = 3 s), after its repeat has gone at T + 1.2 s; that old answer is taken for the repeat's, and the
// card's refusal of the repeat comes behind it, 100 ms after the repeat. The next frame asks about it first
// ("Communication error! (0x05)"): No fails the run, and that frame never goes; Yes sends the refused frame
// again, then that frame, and the run goes on to its end.
TEST_F(Runs, NoToARefusalOfAnAnswerTakenInTheReadBackFailsTheHeadEndRun) {
    constexpr int kIdentify = 0xE6;
    constexpr int kReadState = 0xE8;
    const auto readingBack = [this](const sim::Request&) {
        return progress.Text().startsWith("Reading the status information");
    };
    const struct {
        int refused;
        Answer answer;
        std::vector<int> sent;  // to the card in the read-back
    } cases[] = {
        {kProbe, Answer::No, {kProbe, kProbe}},
        {kIdentify, Answer::No, {kProbe, kIdentify, kIdentify}},
        {kIdentify, Answer::Yes, {kProbe, kIdentify, kIdentify, kIdentify, kReadState}},
    };
    Plan({0, 0}, 98);
    for (const auto& [refused, answer, expected] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << refused << (answer == Answer::Yes ? " yes" : " no"));
        clock.Advance(30s);
        prompter.messages.clear();
        headEnd.ClearFaults();
        std::vector<int> sent;
        headEnd.Inject(sim::Fault::Silence)
            .On({.slot = 0,
                 .where =
                     [&](const sim::Request& request) {
                         if (readingBack(request))
                             sent.push_back(request.command);
                         return false;
                     }})
            .Always();
        const sim::Match match{.command = refused, .slot = 0, .where = readingBack};
        headEnd.Inject(sim::Fault::LateReply).DelayMs(3000 + 1300).On(match);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(match);
        prompter.answers = {answer};

        EXPECT_EQ(ProgramEverything(), answer == Answer::Yes);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        EXPECT_EQ(sent, expected);
    }
}

// The same in the reading of the network information, which passes over a card whose poll fails. A type 112
// in slot 1 reports no input signal on channel A (group 0x42: 00 00 00 00 02, 00 00 00 00 00), so it is
// polled again 2 s later. The first poll is answered T + 1.3 s late (T = 5 s), after its repeat; the refusal
// of the repeat comes behind that old answer, and the second poll asks about it. No fails the run: no further
// poll, and no card is programmed.
TEST_F(Runs, NoToARefusalOfAPollFailsTheHeadEndRun) {
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    sim::FillWithSamples(Plan({0, 0}, 112));
    headEnd.ScriptGroup(0x42, Hex("00 00 00 00 02 00 00 00 00 00"));
    const auto readingNit = [this](const sim::Request&) {
        return progress.Text().startsWith("Reading the network information");
    };
    int polls = 0;
    headEnd.Inject(sim::Fault::Silence)
        .On({.group = 0x42,
             .where =
                 [&](const sim::Request& request) {
                     polls += readingNit(request);
                     return false;
                 }})
        .Always();
    const sim::Match poll{.group = 0x42, .where = readingNit};
    headEnd.Inject(sim::Fault::LateReply).DelayMs(5000 + 1300).On(poll);
    headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(poll);
    prompter.answers = {Answer::No};

    EXPECT_FALSE(ProgramEverything());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(progress.texts.contains("Programming all plug-in cards of the 1. Base-unit..."));
}

TEST_F(Runs, ACardThatIsGoneWhenItIsPreparedForTheNitFailsTheRunAndIsNotProgrammed) {
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    sim::FillWithSamples(Plan({0, 0}, 112));
    headEnd.Script({.command = kWriteParameters}, [this](const sim::Request&) {
        headEnd.UnitAt(1).Remove(0);
        return sim::Reply::Status(sim::status::kNoCard);
    });
    prompter.answers = {Answer::Yes};

    EXPECT_FALSE(ProgramEverything());
    EXPECT_THAT(prompter.Shown(), ElementsAre("This card is not addressable!\n\nContinue?"));
    EXPECT_EQ(headEnd.log.Count({.command = kWriteParameters}), 1);
    EXPECT_EQ(headEnd.log.Count({.group = 0x42}), 0);
    EXPECT_EQ(project.TypeOf({0, 0}), 112);
}

// As the installer does it: "Program System" in the overview, a level trimmed on the device, and again.
TEST_F(Runs, TheOverviewsHeadEndProgrammingKeepsALevelTrimmedOnTheDevice) {
    sim::Card& installed = Plan({0, 0}, 120);
    BaseUnitOverviewDlg overview(context);
    overview.ShowUnit(0);
    const auto programSystem = [&] {
        headEnd.log.Clear();
        const NextDialog chooser([](QDialog& dialog) { Click(dialog, "everything"); });
        Click(overview, "programSystem");
        EXPECT_EQ(prompter.Count("Not all plug-in cards"), 0);
        return headEnd.log.Last({.slot = 0, .group = 0xA5}).GroupData();
    };
    EXPECT_EQ(programSystem(), sim::Bytes(10, 0));

    const sim::Bytes trimmed{0x0C, 0, 0, 0, 0, 0xF6, 0, 0, 0, 0};
    installed.groups.Put(0xA5, trimmed);
    EXPECT_EQ(programSystem(), trimmed);
    EXPECT_EQ(headEnd.log.Count({.slot = 0, .group = 0xA4}), 1);
    EXPECT_EQ(installed.groups.Written(0xA5), trimmed);
}

// On site: "Program System", a level trimmed in the Quad-SF's level window, and the project file of before
// the trim opened again for "Program System", twice.
TEST_F(Runs, AQuadSfTrimmedInItsLevelWindowKeepsTheTrimThroughTwoHeadEndRuns) {
    constexpr SlotId kSlot{0, 0};
    sim::Card& installed = Plan(kSlot, 152);
    installed.tables.Put(69, Hex("01 0000 0000 00 05 00073B90 0000 00 20"));
    BaseUnitOverviewDlg overview(context);
    overview.ShowUnit(0);
    const auto programSystem = [&] {
        const NextDialog chooser([](QDialog& dialog) { Click(dialog, "everything"); });
        Click(overview, "programSystem");
        EXPECT_EQ(prompter.Count("Not all plug-in cards"), 0);
    };
    programSystem();
    ASSERT_EQ(LevelOfOutput1(kSlot), 0x20);
    const QString path = home.filePath("head-end.ksx");
    ASSERT_TRUE(WriteProjectFile(link, path, false));

    const NextDialog levels([](QDialog& dialog) {
        Choose(dialog, "level1", "-4.2 dB");
        Click(dialog, "write");
        Click(dialog, "close");
    });
    OpenLevelAdjustment(context, kSlot, nullptr);
    ASSERT_EQ(installed.tables.Record(69, {1})->back(), 0x2A);

    ASSERT_TRUE(ReadProjectFile(project, path, prompter));
    ASSERT_EQ(LevelOfOutput1(kSlot), 0x20);
    for (int run = 0; run < 2; ++run) {
        programSystem();
        EXPECT_EQ(installed.tables.Record(69, {1})->back(), 0x2A) << run;
        EXPECT_EQ(LevelOfOutput1(kSlot), 0x2A) << run;
    }
}

TEST_F(Runs, TheOverviewsButtonsReadAndProgram) {
    AddUnit(BaseUnitType::Duett).Insert(0, 112);
    headEnd.UnitAt(1).Insert(1, 209);
    AddUnit().Insert(4, 120);
    BaseUnitOverviewDlg overview(context);
    overview.ShowUnit(0);

    overview.ReadAllCardTypes();
    EXPECT_EQ(project.TypeOf({0, 1}), 209);
    Click(overview, "readSystem");
    EXPECT_EQ(project.TypeOf({1, 4}), 120);
    EXPECT_EQ(overview.Unit(), 0);

    const NextDialog chooser([](QDialog& dialog) { Click(dialog, "everything"); });
    Click(overview, "programSystem");
    EXPECT_EQ(headEnd.log.Count({.command = kWriteParameters}), 3);
    EXPECT_EQ(prompter.Count("Not all plug-in cards"), 0);
}

}  // namespace
}  // namespace nexo
