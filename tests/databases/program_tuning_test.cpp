/*
 * Checks how a satellite program's parameters get into a card record, how cards are later brought
 * back in line with the .sat files, and how a program is recognised from its input and frequency.
 * The fixture writes one database, loads it into the project and keeps copies of three entries;
 * the tests assign these to planned cards and compare raw record bytes or the prompter's messages.
 * A card needs its type before a program is assigned, because the place and form of the stored
 * values depend on it. Synchronising reads the database file itself.
 */
#include "databases/satellites/program_tuning.h"

#include "core/project/card_stream_record.h"
#include "core/project/program_lookup.h"
#include "databases/satellite_samples.h"
#include "databases/satellites/program_lists.h"
#include "databases/satellites/synchronization.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr SlotId kSlot{0, 0};

class ProgramTuning : public Fixture {
protected:
    ProgramTuning() {
        AddUnit();
        WriteFile("Satelliten/Alpha.sat", FullSatFile());
        for (const int index : {0, 1}) {
            SatInputRecord& input = project.baseUnits[0].satInput[index];
            input.satelliteName.Set("Alpha");
            input.bandCode = index == 0 ? BandCode::HorizontalLow : BandCode::VerticalLow;
        }
        // Loading follows the input setup because the list is built from it: input index 0 yields
        // the horizontal analog program, index 1 the two vertical DVB programs. This fixes the
        // positions 0, 1 and 2 used below.
        LoadAllSatellitePrograms(prompter, folder, project);
        analog = project.satPrograms[0].at(0);
        dvbS = project.satPrograms[0].at(1);
        dvbS2 = project.satPrograms[0].at(2);
    }

    // Empties card and stream first, so that no byte of an earlier assignment can pass for a
    // result of the next one. The type is set after the reset, which would wipe it.
    void Plan(CardTypeCode type) {
        card = {};
        card.cardType = type;
        project.cardStreams.Clear(kSlot);
    }
    Bytes CardBytes(std::size_t offset, std::size_t count) const {
        return ToBytes(BytesOf(card).subspan(offset, count));
    }
    // Each of the four tuners listens to the card input of its own number; all are cabled to SAT input 2.
    CardStreamRecord& CableQuadCard() {
        CardStreamRecord& stream = project.Stream(kSlot);
        for (int tuner = 0; tuner < kMaxCardChannels; ++tuner) {
            stream.inputFlags[tuner].SetField(InputFlag::CardInput, tuner);
            // Raw 2 is input index 1, the vertical low band, where both DVB programs are found.
            stream.tuning[tuner].source.SetRaw(2);
        }
        return stream;
    }

    // Refers into the project, so what Plan writes here is what AssignProgram finds under kSlot.
    CardRecord& card = project.Card(kSlot);
    // The entries are copies: loading another file leaves them at the constructor's values until a
    // test reads them again.
    SatProgramEntryRecord analog;
    SatProgramEntryRecord dvbS;
    SatProgramEntryRecord dvbS2;
};

TEST_F(ProgramTuning, AssignmentGivesEachCardTypeItsBytes) {
    const struct {
        CardTypeCode type;
        Channel channel;
        const SatProgramEntryRecord& entry;
        std::size_t offset;
        // BCD numbers stand with the low byte first: "50 12" is the intermediate frequency 1250,
        // "50 27" the symbol rate 2750. The transport stream id is binary in the same order: "37
        // 04" is 0x0437, which is 1079.
        const char* bytes;
    } cases[] = {
        {64, Channel::A, analog, 27, "50 12 00 20 70 00 72 DC 70"},
        {81, Channel::B, analog, 833, "50 12 40 20 70 00 72 D2 70"},
        {112, Channel::A, dvbS, 38, "01 00 50 27 34 30 00 69"},
        {112, Channel::B, dvbS, 1050, "37 04 01 00"},
        {114, Channel::B, dvbS2, 842, "01 22 00 30 46 71"},                      // 22005 kBd is rounded
        {209, Channel::A, dvbS2, 33, "01 01 14 00 00 01 00 00 22 00 00 50 00"},  // or keeps its fifth digit
        {102, Channel::A, dvbS2, 842, "50"},
        {242, Channel::B, dvbS2, 844, "FF"},
        {118, Channel::B, dvbS, 835, "10"},
        {130, Channel::B, dvbS, 314, "01 28"},
        {130, Channel::B, dvbS, 852, "00"},  // no stream names
    };
    for (const auto& c : cases) {
        Plan(c.type);
        AssignProgram(project, kSlot, c.channel, c.entry);
        // Compares as many bytes as the case spells out; what lies behind them in the record is
        // not looked at.
        EXPECT_EQ(CardBytes(c.offset, Hex(c.bytes).size()), Hex(c.bytes)) << "type " << int{c.type};
    }

    Plan(248);
    AssignProgram(project, kSlot, Channel::B, dvbS2);
    EXPECT_EQ(project.Stream(kSlot).inputFlags[1].Raw(), 0x08);
    // Fills the bytes that the analog program sets from offset 836 on for type 81, with D9 in the
    // fifth place where that program has D2.
    SetDefaultAnalogSound(card);
    EXPECT_EQ(CardBytes(836, 6), Hex("20 70 00 72 D9 70"));
}

// Where the rate has no fifth digit: the card takes it rounded, synchronising compares it cut.
TEST_F(ProgramTuning, FreshlyAssignedProgramsNeverDiffer) {
    // 22000 becomes 2200 whether it is rounded or cut. The fixture's 22005 would be stored as 2201
    // but compared as 2200, and the fresh card would count as stale.
    WriteFile("Satelliten/Alpha.sat",
              SatFile(kAnalogLine, kDvbSLine, "2#Sharp#v#11494#1019#1#22000#auto#########\r\n"));
    LoadAllSatellitePrograms(prompter, folder, project);
    dvbS2 = project.satPrograms[0].at(2);
    for (const BaseUnitType unitType : {BaseUnitType::Lisse, BaseUnitType::Pikko}) {
        project.baseUnits[0].unitType = unitType;
        for (const CardTypeEntry& type : CardTypes()) {
            Plan(type.code);
            // Has to be repeated for every type, since Plan clears the stream.
            CableQuadCard();
            // Types below 96 take the analog program, the others a digital one; the name lookup
            // test splits the types at the same number.
            AssignProgram(project, kSlot, Channel::A, type.code < 96 ? analog : dvbS2);
            if (type.code >= 112 || IsAnalogTwinCard(type.code) || IsAdrTwinCard(type.code))
                AssignProgram(project, kSlot, Channel::B, type.code < 96 ? analog : dvbS);
            prompter.messages.clear();
            SynchronizeProgramData(prompter, folder, project);
            // A single message also proves that no question came before it.
            EXPECT_THAT(prompter.Shown(), ElementsAre("No cards were updated!")) << int{type.code};
        }
    }
}

TEST_F(ProgramTuning, SynchronizationAsksAboutEachStaleChannel) {
    Plan(150);
    CardStreamRecord& stream = CableQuadCard();
    AssignProgram(project, kSlot, Channel::A, dvbS);
    AssignProgram(project, kSlot, Channel::B, dvbS);
    // Makes three tuners stale in different ways: a wrong id, a wrong frequency, and a tuner that
    // has a name but no parameters yet. Tuner index 2 stays without a name and causes no question.
    card.tsIdA = 7;
    card.inputFrequencyB = Bcd4::FromInt(1000);
    stream.tuning[3].name = dvbS2.name;
    stream.inputFlags[3].SetField(InputFlag::SearchMode, 1);
    // Clears the modified state left by the setup, so that the last check can only be met by the
    // synchronisation.
    project.MarkSaved();

    // The first answer goes to the general question, the others to tuner indexes 0, 1 and 3 in
    // turn. The captions call index 1 "A2" and index 3 "B2".
    prompter.answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::Yes};
    AskVerifyCardsWithSatDatabase(prompter, folder, project);
    ASSERT_EQ(prompter.messages.size(), 5u);
    EXPECT_EQ(prompter.messages[2].caption, "1. Unit, 1. Card (Channel A2) / Program: Packet1");
    EXPECT_EQ(prompter.messages[3].caption, "1. Unit, 1. Card (Channel B2) / Program: Sharp");
    EXPECT_EQ(prompter.messages[4].text, "The program parameters of 2 channels were updated!");
    // This channel was answered with No and keeps its wrong id.
    EXPECT_EQ(card.tsIdA, 7);
    // The low band is converted with 9750: 12000 - 9750 = 2250, and for the other program 11494 -
    // 9750 = 1744.
    EXPECT_EQ(card.inputFrequencyB.ToInt(), 2250);
    EXPECT_EQ(stream.extensionInput[3].frequency.ToInt(), 1744);
    EXPECT_EQ(stream.tuning[3].tsId, 1019);
    EXPECT_EQ(stream.inputFlags[3].Field(InputFlag::SearchMode), 2);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ProgramTuning, SynchronizationTakesTheFirstFourDigitsOfTheSymbolRate) {
    WriteFile("Satelliten/Alpha.sat", SatFile({}, "D#Packet1#v#12000#1079#1#27505#3/4#########\r\n"));
    LoadAllSatellitePrograms(prompter, folder, project);
    Plan(112);
    AssignProgram(project, kSlot, Channel::A, project.satPrograms[0].at(0));
    EXPECT_EQ(CardBytes(40, 2), Hex("51 27"));  // 2751: choosing the program rounds

    prompter.answers = {Answer::Yes};
    SynchronizeProgramData(prompter, folder, project);
    EXPECT_EQ(prompter.Count("Should the actual card parameters be updated"), 1);
    // 27505 cut to four digits is 2750, which differs from the stored 2751; hence the question,
    // and silence on the next run.
    EXPECT_EQ(CardBytes(40, 2), Hex("50 27"));

    prompter.messages.clear();
    SynchronizeProgramData(prompter, folder, project);
    EXPECT_THAT(prompter.Shown(), ElementsAre("No cards were updated!"));

    // The rate field is five characters wide here, with a leading blank. Its first four characters
    // are " 900", so the card gets 0900, stored as "00 09". The list is not reloaded before
    // synchronising.
    WriteFile("Satelliten/Alpha.sat", SatFile({}, "D#Packet1#v#12000#1079#1# 9000#3/4#########\r\n"));
    prompter.answers = {Answer::Yes};
    SynchronizeProgramData(prompter, folder, project);
    EXPECT_EQ(CardBytes(40, 2), Hex("00 09"));
}

// A symbol rate is read as far as it is a number, and a card in a slot that the unit's type lacks is
// looked at too.
TEST_F(ProgramTuning, SynchronizationReadsTheLeadingNumberOfTheRateInEverySlot) {
    WriteFile("Satelliten/Alpha.sat", SatFile({}, "D#Packet1#v#12000#1079#1#27x00#3/4#########\r\n"));
    project.baseUnits[0].unitType = BaseUnitType::Pikko;
    project.baseUnits[0].satInput[0].satelliteName.Set("Alpha");
    const SlotId lastSlot{0, 7};
    LoadAllSatellitePrograms(prompter, folder, project);
    CardRecord& beyond = project.Card(lastSlot);
    beyond.cardType = 112;
    AssignProgram(project, lastSlot, Channel::A, project.satPrograms[0].at(0));
    // Makes the card differ from the file, where reading stops at the x and gives 27, stored as
    // "27 00".
    beyond.inputSymbolRateA = Bcd4::FromInt(2750);

    prompter.answers = {Answer::Yes};
    SynchronizeProgramData(prompter, folder, project);
    EXPECT_EQ(prompter.messages.at(0).caption, "1. Unit, 8. Card (Channel A) / Program: Packet1");
    EXPECT_EQ(ToBytes(BytesOf(beyond).subspan(40, 2)), Hex("27 00"));
}

// The question before the synchronisation looks at the slots that the synchronisation goes through: a card
// named in slot index 6 of a five-slot unit is asked about; without it nothing is asked.
TEST_F(ProgramTuning, TheQuestionBeforeTheSynchronizationLooksAtEverySlot) {
    project.baseUnits[0].unitType = BaseUnitType::Pikko;
    // The first call asks nothing and leaves this answer for the second one.
    prompter.answers = {Answer::No};
    AskVerifyCardsWithSatDatabase(prompter, folder, project);
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());

    project.Card({0, 6}).cardType = 112;
    project.Card({0, 6}).programNameA.Set("Packet1");
    AskVerifyCardsWithSatDatabase(prompter, folder, project);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Should the actual program parameters of the cards\n\n"
                            "be verified with the program data of the satellite database?"));
    EXPECT_EQ(prompter.messages.at(0).caption, "Updating of program parameters!");
}

TEST_F(ProgramTuning, LookUpFindsTheNameByInputAndFrequency) {
    // Plans channel B with the name "old" and returns the name after the lookup; "old" coming back
    // means that nothing matched.
    const auto nameAt = [&](CardTypeCode type, int input, int megahertz) {
        card.cardType = type;
        card.programNameB.Set("old");
        project.baseUnits[0].SetSatInputOf(0, Channel::B, input);
        card.inputFrequencyB = Bcd4::FromInt(megahertz);
        LookUpProgramName(project, kSlot, Channel::B, type >= 96);
        return card.programNameB.Text();
    };
    EXPECT_EQ(nameAt(112, 1, 2252), "Packet1");
    // A hit brings the program's parameters along, not just its name.
    EXPECT_EQ(card.tsIdB, 1079);
    // For the digital card 2 MHz beside 2250 still match and 3 MHz do not. The analog card below
    // accepts 1246 for 1250.
    EXPECT_EQ(nameAt(112, 1, 2253), "old");
    EXPECT_EQ(nameAt(112, 0, 2250), "old");
    // The analog program does lie at 1250 on this input, but a digital card must not find it.
    EXPECT_EQ(nameAt(112, 0, 1250), "old");
    EXPECT_EQ(nameAt(80, 0, 1246), "Programm1");
    // With its input switched to ASI the card finds no satellite program, although input and
    // frequency would fit.
    project.Stream(kSlot).mode.input[0].SetMode(InputMode::Asi);
    EXPECT_EQ(nameAt(248, 1, 2250), "old");

    Plan(192);
    CardStreamRecord& stream = CableQuadCard();
    // Tuners beyond the first two keep their frequency in the stream record. 1743 is one below the
    // program's 1744.
    stream.extensionInput[2].frequency = Bcd4::FromInt(1743);
    LookUpProgramName(project, kSlot, 2);
    EXPECT_EQ(stream.tuning[2].name.Text(), "Sharp");
}

}  // namespace
}  // namespace nexo
