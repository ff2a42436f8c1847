// The windows that both FM card windows open for a program: levels, RDS data, clock-time source, options.

#include "cards/common/rds_dialog.h"
#include "cards/fm/clock_source_dialog.h"
#include "cards/fm/fm_level_dialog.h"
#include "cards/fm/program_options_dialog.h"
#include "core/project/fm_views.h"
#include "core/project/live_readings.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tests address this one slot, while the log filters below match on its slot number and not on
// its unit.
constexpr SlotId kSlot{0, 1};

// Shared base for the dialog tests. A test puts a simulated card into kSlot, edits the project
// record or scripts the card's answers, drives a dialog by widget name, then checks the record and
// the requests that reached the simulated head end. Record and log are separate evidence: closing
// a dialog shows up in the record, a read or write button in the log.
class FmDialogs : public UiFixture {
protected:
    // Zeroes the project record before adding the card, so a loop over several cards starts each
    // pass without the settings of the pass before. Tests also rely on this for their expected
    // values, such as a level of 0 that was never set.
    sim::Card& Insert(CardTypeCode type, sim::Version firmware = sim::kCurrentCardFirmware) {
        Zero(project.Card(kSlot));
        return AddCard(kSlot, type, firmware);
    }
    CardRecord& Card() { return project.Card(kSlot); }
    // A typed view into the same record that Card() returns, not a copy. A test can therefore
    // write through Fm() and check raw bytes, or place raw bytes and read fields.
    FmView& Fm() { return Card().As<FmView>(); }
    int Frames(int group) const { return headEnd.log.Count({.slot = kSlot.slot, .group = group}); }
    // Returns the payloads in log order. Matching the result with ElementsAre checks the number of
    // requests as well as their contents.
    std::vector<Bytes> Sent(int group) const {
        std::vector<Bytes> sent;
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot, .group = group}))
            sent.push_back(request.GroupData());
        return sent;
    }
};

// ---- output levels

TEST_F(FmDialogs, LevelDialogShowsTheCardsProgramsOnly) {
    const std::pair<CardTypeCode, int> kCases[] = {{130, 2}, {220, 2}, {131, 4},
                                                   {162, 4}, {128, 8}, {221, 8}};
    for (const auto& [type, programs] : kCases) {
        Insert(type);
        PegelQuarnel dialog(context, kSlot);
        // isVisible() is false for a child of a window that has not been shown, so without this
        // call the count below would stay 0.
        dialog.show();
        int shown = 0;
        for (int program = 1; program <= 8; ++program) {
            const auto* list = dialog.findChild<QComboBox*>(QString("level%1").arg(program));
            // Accepts both ways of leaving out a program: a list that does not exist, where
            // findChild returns null, and one that exists but is hidden.
            shown += list && list->isVisible();
        }
        EXPECT_EQ(shown, programs) << type;
        Snapshot(dialog, QString("fm_levels_%1").arg(type));
    }
}

TEST_F(FmDialogs, LevelListsGoFromPlusFourAndAHalfToMinusThirtyDb) {
    Insert(130);
    // A level is stored as attenuation in half decibels, so 0 is 0.0 dB and 4 is -2.0 dB. The card
    // has two programs; the sevens stand in the places of the other six, and closing must leave
    // them as they are.
    Card().levels = {0, 4, 7, 7, 7, 7, 7, 7, 0, 0};
    PegelQuarnel dialog(context, kSlot);
    const QStringList items = ItemsOf(dialog, "level1");
    // Half-decibel steps from +4.5 to -30.0 give 34.5 / 0.5 + 1 = 70 entries. 0.0 dB is therefore
    // at index 9, and an entry's index is the stored level plus 9.
    ASSERT_EQ(items.size(), 70);
    EXPECT_EQ(items.front(), "+4.5 dB");
    EXPECT_EQ(items[9], "0.0 dB");
    EXPECT_EQ(items.back(), "-30.0 dB");
    EXPECT_EQ(TextOf(dialog, "level1"), "0.0 dB");
    EXPECT_EQ(TextOf(dialog, "level2"), "-2.0 dB");

    Choose(dialog, "level1", "-30.0 dB");
    Choose(dialog, "level2", "+4.5 dB");
    Click(dialog, "close");
    // -30.0 dB is 60 half steps. +4.5 dB is -9, which as a byte is 0xF7.
    EXPECT_THAT(Card().levels, ElementsAre(60, 0xF7, 7, 7, 7, 7, 7, 7, 0, 0));
}

TEST_F(FmDialogs, ALevelOffTheListIsKept) {
    Insert(128);
    // 70 would be -35.0 dB, past the last entry at 60. The list then has no selection, and closing
    // must keep the stored byte rather than turn the blank into a level, even when another program
    // was edited.
    Card().levels[2] = 70;
    PegelQuarnel dialog(context, kSlot);
    EXPECT_EQ(TextOf(dialog, "level3"), "");
    Choose(dialog, "level1", "-1.0 dB");
    Click(dialog, "close");
    EXPECT_EQ(Card().levels[2], 70);
    EXPECT_EQ(Card().levels[0], 2);
}

// Here Escape discards the edits, unlike in the RDS dialog, where it stores them.
TEST_F(FmDialogs, EscapeLeavesTheLevelsAlone) {
    Insert(128);
    PegelQuarnel dialog(context, kSlot);
    Choose(dialog, "level3", "-1.0 dB");
    PressEscape(dialog);
    EXPECT_EQ(Card().levels[2], 0);
}

TEST_F(FmDialogs, LevelsAreReadFromAndWrittenToTheCard) {
    Insert(131);
    // The answer carries one byte per program in the stored form: 0x0A is 10 half steps, or -5.0
    // dB, and 0xF7 is +4.5 dB.
    headEnd.ScriptGroup(0xA4, Hex("0A 14 F7 00 00 00 00 00"));
    PegelQuarnel dialog(context, kSlot);
    Click(dialog, "read");
    EXPECT_EQ(TextOf(dialog, "level1"), "-5.0 dB");
    EXPECT_EQ(TextOf(dialog, "level3"), "+4.5 dB");
    EXPECT_EQ(Card().parametersRead, 1);

    Choose(dialog, "level4", "-0.5 dB");
    Click(dialog, "write");
    // The write sends eight bytes although this card has four programs. The three levels read
    // before go back unchanged, and the fourth is the 01 chosen as -0.5 dB.
    EXPECT_THAT(Sent(0xA5), ElementsAre(Hex("0A 14 F7 01 00 00 00 00")));
    ASSERT_THAT(prompter.Shown(), IsEmpty());
}

// ---- clock-time source

TEST_F(FmDialogs, ClockSourceShowsAndStoresItsBits) {
    struct Case {
        CardTypeCode type;
        Byte stored;
        bool fromRds;
        QString program;
        bool fromTdt;
        QString tuner;
        Byte closed;  // bits 7 and 6 are cleared, edited or not
    };
    // Bit 5 selects a program's RDS, bits 4 to 2 hold the program number less one, bit 1 selects
    // the tuner's TDT and bit 0 tuner [B]. For 0xB4, bit 5 is set and the program bits are 101, so
    // program 6 is shown; without bit 7 it closes as 0x34.
    const Case kCases[] = {
        {128, 0x00, false, "1", false, "[A]", 0x00}, {128, 0x3F, true, "8", true, "[B]", 0x3F},
        {128, 0xB4, true, "6", false, "[A]", 0x34},  {128, 0x40, false, "1", false, "[A]", 0x00},
        {131, 0x2A, true, "3", true, "[A]", 0x2A},
    };
    for (const Case& c : kCases) {
        Insert(c.type);
        Fm().clockSource.SetRaw(c.stored);
        RDS_Zeitsignal dialog(context, kSlot);
        dialog.show();
        EXPECT_EQ(Find<QCheckBox>(dialog, "useProgramRds").isChecked(), c.fromRds) << int(c.stored);
        EXPECT_EQ(TextOf(dialog, "program"), c.program) << int(c.stored);
        // The program list can be used only while its check box is on, yet it shows the stored
        // number in either state.
        EXPECT_EQ(Find<QComboBox>(dialog, "program").isEnabled(), c.fromRds);
        EXPECT_EQ(Find<QCheckBox>(dialog, "useTunerTdt").isChecked(), c.fromTdt) << int(c.stored);
        EXPECT_EQ(TextOf(dialog, "tuner"), c.tuner) << int(c.stored);
        Click(dialog, "close");
        EXPECT_EQ(Fm().clockSource.Raw(), c.closed) << int(c.stored);
    }
}

TEST_F(FmDialogs, AChangedClockSourceLosesTheCardsSynchronisedMark) {
    Insert(128);
    // Bit 7 is the mark that the card has synchronised. It comes from the card, so a setting
    // stored on closing must not carry it.
    Fm().clockSource.SetRaw(0x80);
    RDS_Zeitsignal dialog(context, kSlot);
    Click(dialog, "useProgramRds");
    Choose(dialog, "program", "4");
    Click(dialog, "useTunerTdt");
    Choose(dialog, "tuner", "[B]");
    Click(dialog, "close");
    // The program is stored from zero, so program 4 becomes 3 in bits 4 to 2, and the whole byte
    // is 0x2F.
    EXPECT_EQ(Fm().clockSource.Raw(), 0x20 | 3 << 2 | 0x02 | 0x01);
}

TEST_F(FmDialogs, AProgramBeyondTheCardsListKeepsItsNumber) {
    Insert(130);
    // The number 5 means program 6, but this card's list ends at 2. The list shows a blank, and
    // the unrelated edit below must not turn that blank into program 1.
    Fm().clockSource.SetRaw(0x20 | 5 << 2);
    RDS_Zeitsignal dialog(context, kSlot);
    EXPECT_EQ(TextOf(dialog, "program"), "");
    Click(dialog, "useTunerTdt");
    Click(dialog, "close");
    EXPECT_EQ(Fm().clockSource.Raw(), 0x20 | 5 << 2 | 0x02);
}

TEST_F(FmDialogs, ClockSourceOffersTheCardsPrograms) {
    const std::pair<CardTypeCode, int> kCases[] = {{130, 2}, {220, 2}, {131, 4}, {162, 4}, {132, 8}};
    for (const auto& [type, programs] : kCases) {
        Insert(type);
        RDS_Zeitsignal dialog(context, kSlot);
        dialog.show();
        EXPECT_EQ(ItemsOf(dialog, "program").size(), programs) << type;
        // Type 162 has no tuner choice, so its check box is hidden; the test after this one covers
        // what then happens to the stored tuner bits.
        EXPECT_EQ(Find<QCheckBox>(dialog, "useTunerTdt").isVisible(), type != 162);
        Snapshot(dialog, QString("fm_clock_%1").arg(type));
    }
}

TEST_F(FmDialogs, TheConverterKeepsItsHiddenTunerBits) {
    Insert(162);
    // Both tuner bits are set while their controls are hidden. The written byte must be 0x03 |
    // 0x20 = 0x23, which shows that hidden controls still carry their values through.
    Fm().clockSource.SetRaw(0x03);
    RDS_Zeitsignal dialog(context, kSlot);
    Click(dialog, "useProgramRds");
    Click(dialog, "writeClock");
    EXPECT_THAT(Sent(0xA3), ElementsAre(Bytes{0x23}));
    EXPECT_EQ(headEnd.log.Count({.command = 230}), 0) << "the converter has no firmware to check";
}

TEST_F(FmDialogs, OnlyFirmwareFromMinorVersion18KnowsTheClock) {
    // The version bytes read as decimal digits in hexadecimal, so 0x18 is the 18 of the message.
    // The major number does not count: 02.05 is refused although 01.18 is accepted.
    const std::pair<sim::Version, bool> kCases[] = {{{0x01, 0x18}, true}, {{0x02, 0x05}, false}};
    for (const auto& [firmware, supported] : kCases) {
        Insert(128, firmware);
        // Log and messages pile up over the loop. Without clearing both, the second pass would
        // also count the frames or prompts of the first.
        headEnd.log.Clear();
        prompter.messages.clear();
        RDS_Zeitsignal dialog(context, kSlot);
        Click(dialog, "readClock");
        Click(dialog, "writeClock");
        // With suitable firmware the two clicks send one frame each. Otherwise neither sends a
        // clock frame, and each brings up the message, hence two prompts.
        EXPECT_EQ(Frames(0xA2) + Frames(0xA3), supported ? 2 : 0) << firmware.minor;
        EXPECT_EQ(prompter.Count("Please use the software version xx.18 or greater for the time clock!"),
                  supported ? 0 : 2);
    }
}

TEST_F(FmDialogs, AnEmptySlotHasNoClock) {
    Insert(128);
    // Takes the card out of the simulated unit but leaves the project record as it is, so the
    // dialog still opens for a card that is no longer there.
    headEnd.UnitAt(project.AddressOf(kSlot.unit)).Remove(kSlot.slot);
    RDS_Zeitsignal dialog(context, kSlot);
    Click(dialog, "readClock");
    Click(dialog, "writeClock");
    EXPECT_EQ(Frames(0xA2) + Frames(0xA3), 0);
    EXPECT_EQ(TextOf(dialog, "lastSynchronisation"), "");
}

TEST_F(FmDialogs, ReadingTheClockTellsWhenTheCardLastSynchronised) {
    Insert(128);
    // Day 60000 is the 25th of February 2023.
    headEnd.ScriptGroup(0xA2, Hex("04 00 00 00 00 00")).Times(1);  // the latest script answers first
    // Added last, so it answers the first click; Times(1) then leaves the second click to the
    // script above. 0xA4 is the clock source byte with bit 7 set, EA 60 is day 60000 with the high
    // byte first, and 14 35 is the time in decimal digits.
    headEnd.ScriptGroup(0xA2, Hex("A4 EA 60 00 14 35")).Times(1);
    RDS_Zeitsignal dialog(context, kSlot);
    Click(dialog, "readClock");
    EXPECT_EQ(TextOf(dialog, "lastSynchronisation"), "Last Time synchronization: 25.02.2023 - 14:35");
    // Reading stores the card's byte whole, synchronised mark included. The mark goes when the
    // dialog closes, not when it reads.
    EXPECT_EQ(Fm().clockSource.Raw(), 0xA4);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "useProgramRds").isChecked());
    EXPECT_EQ(TextOf(dialog, "program"), "2");

    Click(dialog, "readClock");
    // The answer 04 has bit 7 clear, so its date and time are not shown even though the bytes are
    // there. The stored source is replaced all the same.
    EXPECT_EQ(TextOf(dialog, "lastSynchronisation"), "Last Time synchronization: ??.??.?? - ??:??");
    EXPECT_EQ(Fm().clockSource.Raw(), 0x04);
}

TEST_F(FmDialogs, ClockDatesFollowTheDayNumber) {
    // The day numbers are Modified Julian Dates: 51544 is the first day of 2000, and 60000 lies
    // 8456 days later. Hour and minute hold decimal digits in hexadecimal, so 0x09 and 0x05 print
    // as 09:05.
    const std::pair<int, QString> kCases[] = {
        {15079, "01.03.1900"}, {51544, "01.01.2000"}, {60000, "25.02.2023"}, {61403, "29.12.2026"}};
    for (const auto& [day, date] : kCases) {
        const CardClock clock{.hour = 0x09, .minute = 0x05, .dayNumber = day};
        EXPECT_EQ(DescribeClockSynchronisation(true, clock),
                  "Last Time synchronization: " + date + " - 09:05");
    }
}

// ---- program options

TEST_F(FmDialogs, OptionsShowTheProgramsFlagsAndPids) {
    Insert(128);
    Fm().options[2] = {{}, Be16(0x0100), Be16(0x1FFF)};
    // Bit 0 is RDS, bit 1 manual PIDs and bit 2 RDS from a PID, so 0x05 checks the first and the
    // last. The program index counts from zero, while the window title counts from one.
    Fm().options[2].flags.SetRaw(0x05);
    Fm().rdsPids[2] = Be16(0x012C);
    Karte_Quarnel_Optionen dialog(context, kSlot, 2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Options of the 3. Program");
    Snapshot(dialog, "fm_options");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "rds").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "rdsFromPid").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "manual").isChecked());
    EXPECT_EQ(TextOf(dialog, "rdsPid"), "012C");
    EXPECT_EQ(TextOf(dialog, "audioPid"), "0100");
    EXPECT_TRUE(Find<QLineEdit>(dialog, "rdsPid").isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dialog, "audioPid").isEnabled());

    // The manual box governs the audio and PCR fields, the RDS PID box its own field. Switching
    // manual off again only disables the fields; their text must survive, since closing stores it.
    Click(dialog, "manual");
    EXPECT_TRUE(Find<QLineEdit>(dialog, "pcrPid").isEnabled());
    Click(dialog, "manual");
    EXPECT_FALSE(Find<QLineEdit>(dialog, "pcrPid").isEnabled());
    EXPECT_EQ(TextOf(dialog, "pcrPid"), "1FFF");
}

TEST_F(FmDialogs, OptionsStorePidsAsThirteenBits) {
    Insert(128);
    Karte_Quarnel_Optionen dialog(context, kSlot, 0);
    Click(dialog, "rdsFromPid");
    Type(dialog, "rdsPid", "12c");
    Click(dialog, "manual");
    Type(dialog, "audioPid", "FFFF");
    Type(dialog, "pcrPid", "");
    Click(dialog, "close");
    // A program's options take five bytes from offset 1082: flags, audio PID and PCR PID, the PIDs
    // with their high byte first. Flags 06 are manual plus RDS from a PID, FFFF is cut to 1FFF,
    // and the empty PCR field is stored as 0.
    const ByteView stored = BytesOf(Card()).subspan(1082, 5);
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), Hex("06 1F FF 00 00"));
    EXPECT_EQ(Fm().rdsPids[0], 0x012C);
}

// Closing unedited stores what is shown: thirteen bits of each PID, the flags without their other bits.
TEST_F(FmDialogs, OptionsLeftUneditedStoreThirteenBitPids) {
    Insert(128);
    const std::span<Byte> bytes = WritableBytesOf(Card());
    const Bytes stored = Hex("FD FF FF E1 23");  // program 2: flags, audio PID, PCR PID
    // Program index 2 starts at 1082 + 2 * 5 = 1092. RDS PIDs are in a table of their own, two
    // bytes per program.
    std::ranges::copy(stored, bytes.begin() + 1092);
    bytes[1167] = 0x20;  // its RDS PID
    bytes[1168] = 0x00;
    Karte_Quarnel_Optionen dialog(context, kSlot, 2);
    // The field shows the sixteen stored bits; the cut to thirteen comes on storing. That is why
    // the RDS PID 0x2000, whose single set bit is bit 13, ends as 0.
    EXPECT_EQ(TextOf(dialog, "audioPid"), "FFFF");
    Click(dialog, "close");
    EXPECT_EQ(ToBytes(BytesOf(Card()).subspan(1092, 5)), Hex("05 1F FF 01 23"));
    EXPECT_EQ(ToBytes(BytesOf(Card()).subspan(1167, 2)), Hex("00 00"));
}

TEST_F(FmDialogs, EscapeLeavesTheOptionsAlone) {
    Insert(128);
    // A copy of the whole record, so the comparison at the end would also catch a change outside
    // the edited program.
    const CardRecord before = Card();
    Karte_Quarnel_Optionen dialog(context, kSlot, 7);
    Click(dialog, "rds");
    Click(dialog, "manual");
    Type(dialog, "audioPid", "0200");
    PressEscape(dialog);
    EXPECT_TRUE(SameBytes(before, Card()));
}

// ---- RDS data

class RdsDialog : public FmDialogs {
protected:
    // Takes the program from zero. The dialog is shown at once because the tests ask for
    // isVisible(), and returned by pointer so that a test can keep several open or drop one after
    // a single click.
    std::unique_ptr<RDS_InfomationenDlg> Open(int program = 0) {
        auto dialog = std::make_unique<RDS_InfomationenDlg>(context, kSlot, RdsTarget{.program = program});
        dialog->show();
        return dialog;
    }
    // With editOnly false, the dialog's own button programs the card.
    std::unique_ptr<RDS_InfomationenDlg> OpenChannel(Channel channel, bool editOnly = true) {
        auto dialog = std::make_unique<RDS_InfomationenDlg>(
            context, kSlot, RdsTarget{.channel = channel, .editOnly = editOnly});
        dialog->show();
        return dialog;
    }
};

TEST_F(RdsDialog, ShowsTheProgramsRdsData) {
    Insert(128);
    // The PI code splits into country, area and reference: 0xD3A7 gives 13, then 3 for
    // supra-regional, then 0xA7 = 167.
    Fm().rdsCodes[1].piCode = 0xD3A7;
    // 0x0400 is the traffic program, bits 9 to 5 hold the program type, here 10 for pop music, and
    // 0x10 means music.
    Fm().rdsCodes[1].flags.SetRaw(0x0400 | 10 << 5 | 0x10);
    Fm().rdsNames[1].Set("RADIO 1 EXTRA   ");
    // In this word 0x01 switches the PS extension on, 0x10 is clock time and 0x80 takes the PS
    // from the stream. The 0x10 here is unrelated to the music bit of the same value in the flags.
    Fm().rdsSources[1].SetRaw(0x81 | 0x10);
    const auto dialog = Open(1);
    EXPECT_EQ(dialog->windowTitle(), "RDS-Configuration of the 2. Programs");
    Snapshot(*dialog, "fm_rds");
    EXPECT_EQ(TextOf(*dialog, "ps"), "RADIO 1 ");
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "psExtensionOn").isChecked());
    EXPECT_EQ(TextOf(*dialog, "psExtension"), "EXTRA   ");
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "trafficProgram").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "clockTime").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "streamPs").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "streamPty").isChecked());
    EXPECT_EQ(TextOf(*dialog, "programType"), "Pop Music");
    EXPECT_EQ(TextOf(*dialog, "musicSpeech"), "Music");
    EXPECT_EQ(TextOf(*dialog, "country"), "(13) Deutschland");
    EXPECT_EQ(TextOf(*dialog, "area"), "Supra-regional");
    EXPECT_EQ(TextOf(*dialog, "reference"), "167");
    EXPECT_EQ(TextOf(*dialog, "piCode"), "D3A7");
    EXPECT_FALSE(Find<QPushButton>(*dialog, "programRds").isVisible());
}

// The name holds the PS in its first eight bytes and the extension in the next eight, each ended by a NUL
// or by the half's end.
TEST_F(RdsDialog, ThePsAndItsExtensionAreTheTwoHalvesOfTheName) {
    struct Case {
        const char* name;
        Bytes slot;
        const char* ps;
        const char* extension;
    };
    const Case kCases[] = {
        {"a PS that holds zeros", Hex("52 4F 43 4B 00 00 00 00 45 58 54 52 41 20 20 20"), "ROCK", "EXTRA   "},
        {"both halves full", Hex("52 41 44 49 4F 20 31 20 45 58 54 52 41 20 20 20"), "RADIO 1 ", "EXTRA   "},
        {"an empty PS", Hex("00 00 00 00 00 00 00 00 4E 45 57 53 00 00 00 00"), "", "NEWS"},
        {"a long extension", Hex("41 42 43 44 45 46 47 48 31 32 33 34 35 36 37 38 39 30"), "ABCDEFGH",
         "12345678"},
    };
    for (const Case& c : kCases) {
        Insert(128);
        // Names lie 21 bytes apart from offset 852. The raw copy puts zeros inside a name, and in
        // the last case 18 characters, of which the two beyond the second half must not show.
        std::ranges::copy(c.slot, WritableBytesOf(Card()).begin() + 852 + 21 * 3);
        Fm().rdsSources[3].Set(RdsSource::PsExtension);
        const auto dialog = Open(3);
        EXPECT_EQ(TextOf(*dialog, "ps"), c.ps) << c.name;
        EXPECT_EQ(TextOf(*dialog, "psExtension"), c.extension) << c.name;
    }

    // Stored again, the PS is padded and the extension follows it.
    Insert(128);
    std::ranges::copy(kCases[0].slot, WritableBytesOf(Card()).begin() + 852);
    Fm().rdsSources[0].Set(RdsSource::PsExtension);
    Click(*Open(0), "close");
    // The zeros after ROCK become spaces, which keeps the extension at the ninth character. The
    // five bytes after the two halves stay zero.
    EXPECT_EQ(ToBytes(BytesOf(Card()).subspan(852, 21)),
              Hex("52 4F 43 4B 20 20 20 20 45 58 54 52 41 20 20 20 00 00 00 00 00"));
}

TEST_F(RdsDialog, StoringRebuildsTheProgramsFields) {
    struct Case {
        const char* name;
        void (*edit)(QWidget&);
        std::uint16_t flags;
        std::uint16_t pi;
        const char* slot;
        std::uint16_t source;
    };
    // The record starts zeroed, so a case that leaves the PI alone still expects 0x1001: country 0
    // and reference 0 are both stored as 1.
    const Case kCases[] = {
        {"short PS", [](QWidget& d) { Type(d, "ps", "FM3"); }, 0, 0x1001, "FM3     ", 0},
        {"empty PS with an extension",
         [](QWidget& d) {
             // An empty PS is not padded, so the extension is stored from the start of the name.
             Type(d, "ps", "");
             Click(d, "psExtensionOn");
             Type(d, "psExtension", "NEWS");
         },
         0, 0x1001, "NEWS    ", 0x01},
        {"long PS", [](QWidget& d) { Type(d, "ps", "ABCDEFGHIJKLMNOP"); }, 0, 0x1001, "ABCDEFGH", 0},
        {"alarm and traffic",
         [](QWidget& d) {
             Choose(d, "programType", "Alarm");
             Click(d, "trafficProgram");
         },
         0x0400 | 31 << 5, 0x1001, "", 0},
        {"composed PI",
         [](QWidget& d) {
             // Country 10 gives the digit A, Regional (2) the area 5, and the reference 0 is
             // raised to 1, which makes 0xA501.
             Choose(d, "country", "(10) Österreich");
             Choose(d, "area", "Regional (2)");
             Type(d, "reference", "0");
         },
         0, 0xA501, "", 0},
        {"from the stream",
         [](QWidget& d) {
             // The five boxes add up to 0x76 in the source word. Music goes into the flags
             // instead, so this case checks two words.
             for (const char* box : {"streamPty", "streamRt", "streamPi", "streamMs", "clockTime"})
                 Click(d, box);
             Choose(d, "musicSpeech", "Music");
         },
         0x10, 0x1001, "", 0x40 | 0x20 | 0x04 | 0x02 | 0x10},
        {"name of the SDT", [](QWidget& d) { Click(d, "psFromSdt"); }, 0, 0x1001, "", 0x08},
    };
    for (const Case& c : kCases) {
        Insert(132);
        // Stray bits are set beforehand so that the exact comparisons below prove both words are
        // rebuilt from the controls rather than merged with the old values.
        Fm().rdsCodes[4].flags.SetRaw(0x8000 | 0x0009);  // bits that storing clears
        Fm().rdsSources[4].SetRaw(0xFF00);
        const auto dialog = Open(4);
        c.edit(*dialog);
        Click(*dialog, "close");
        EXPECT_EQ(Fm().rdsCodes[4].flags.Raw(), c.flags) << c.name;
        EXPECT_EQ(Fm().rdsCodes[4].piCode, c.pi) << c.name;
        EXPECT_EQ(Fm().rdsNames[4].View(), c.slot) << c.name;
        EXPECT_EQ(Fm().rdsSources[4].Raw(), c.source) << c.name;
    }
}

TEST_F(RdsDialog, CodesWithoutAnEntryShowWhatTheyAreStoredAs) {
    // 16 is displayed as Alarm and stored as 31, the code of that entry. 20 has no entry, so it
    // shows blank and must be stored unchanged. "Oher Music" is the text as the list spells it.
    const std::pair<int, QString> kCases[] = {{31, "Alarm"}, {16, "Alarm"}, {20, ""}, {15, "Oher Music"}};
    for (const auto& [code, shown] : kCases) {
        Insert(128);
        Fm().rdsCodes[0].flags.SetField(RdsFlag::ProgramType, code);
        const auto dialog = Open();
        EXPECT_EQ(TextOf(*dialog, "programType"), shown) << code;
        // An edit elsewhere in the dialog, to show that storing the same flags word does not
        // disturb the program type.
        Click(*dialog, "trafficProgram");
        Click(*dialog, "close");
        EXPECT_EQ(Fm().rdsCodes[0].flags.Field(RdsFlag::ProgramType), code == 16 ? 31 : code) << code;
    }
}

TEST_F(RdsDialog, CountryZeroAndReferenceZeroBecomeOne) {
    Insert(128);
    // Country 0, area 2, reference 0. Both zeros are shown as 1 while the area stays, so storing
    // gives 0x1201.
    Fm().rdsCodes[0].piCode = 0x0200;
    const auto dialog = Open();
    EXPECT_EQ(TextOf(*dialog, "country"), " (1) Deutschland");
    EXPECT_EQ(TextOf(*dialog, "reference"), "1");
    Click(*dialog, "trafficProgram");
    Click(*dialog, "close");
    EXPECT_EQ(Fm().rdsCodes[0].piCode, 0x1201);
}

TEST_F(RdsDialog, HexadecimalInputDrivesTheComposedFields) {
    Insert(128);
    const auto dialog = Open();
    EXPECT_FALSE(Find<QLineEdit>(*dialog, "piCode").isEnabled());
    Click(*dialog, "hexInput");
    EXPECT_FALSE(Find<QComboBox>(*dialog, "country").isEnabled());
    // The typed code sets the lists: country 0 shows as 1, area C is Regional (9), and reference
    // 00 shows as 1. The text itself is not corrected.
    Type(*dialog, "piCode", "0c00");
    EXPECT_EQ(TextOf(*dialog, "piCode"), "0c00") << "the typed text stays";
    EXPECT_EQ(TextOf(*dialog, "country"), " (1) Deutschland");
    EXPECT_EQ(TextOf(*dialog, "area"), "Regional (9)");
    EXPECT_EQ(TextOf(*dialog, "reference"), "1");
    Type(*dialog, "piCode", "");
    EXPECT_EQ(TextOf(*dialog, "area"), "Regional (9)") << "nothing to follow";
    Click(*dialog, "close");
    // What is stored comes from the composed fields, 1, C and 01, and not from the typed 0c00.
    // Clearing the text therefore did not clear the code.
    EXPECT_EQ(Fm().rdsCodes[0].piCode, 0x1C01);

    const auto reopened = Open();
    EXPECT_TRUE(Find<QCheckBox>(*reopened, "hexInput").isChecked()) << "the mode outlives the window";
    Click(*reopened, "hexInput");
    EXPECT_EQ(TextOf(*reopened, "piCode"), "1C01") << "unchecking leaves the text";
    // The reference has eight bits, so 300 is limited to 255. With hexadecimal input off, the
    // fields drive the text again, and 0xFF appears as the last two digits.
    Type(*reopened, "reference", "300");
    EXPECT_EQ(TextOf(*reopened, "reference"), "255");
    EXPECT_EQ(TextOf(*reopened, "piCode"), "1CFF");
}

// Closing stores what is shown, edited or not: the words are written whole and the name is padded.
TEST_F(RdsDialog, ClosingUneditedStoresWhatIsShown) {
    Insert(128);
    Fm().rdsCodes[0].flags.SetRaw(0xFFFF);
    Fm().rdsCodes[0].piCode = 0x0000;
    Fm().rdsNames[0].Set("ab");
    Fm().rdsSources[0].SetRaw(0x1234);
    CardRecord expected = Card();
    const std::span<Byte> bytes = WritableBytesOf(expected);
    // Flags, PI code and source word are kept low byte first, unlike the PIDs of the options.
    // 0x0400 | 31 << 5 | 0x10 is 0x07F0, stored as F0 07.
    bytes[752] = 0xF0;  // TP, PTY 31 ("Alarm") and music; nothing else
    bytes[753] = 0x07;
    bytes[754] = 0x01;  // country 1, area 0, reference 1
    bytes[755] = 0x10;
    bytes[786] = 0x34;  // RT, CT and PI from the stream; the high byte cleared
    bytes[787] = 0x00;
    std::fill_n(&bytes[854], 6, ' ');  // "ab" padded to eight characters
    Click(*Open(), "close");
    EXPECT_TRUE(SameBytes(expected, Card()));
}

// Escape and the close box close as "Close" does, storing what is shown and sending nothing.
TEST_F(RdsDialog, EscapeAndTheCloseBoxCloseAsCloseDoes) {
    Insert(128);
    // The card is inserted once, so the second pass opens on the name the first one stored.
    // Different names show that each way of closing did its own storing.
    for (const bool escape : {true, false}) {
        const auto dialog = Open(6);
        Type(*dialog, "ps", escape ? "JAZZ" : "SOUL");
        if (escape)
            PressEscape(*dialog);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Fm().rdsNames[6].View(), escape ? "JAZZ    " : "SOUL    ");
    }
    // Closing by either way must not send anything to the slot; it changes the project record
    // alone.
    EXPECT_EQ(headEnd.log.Count({.slot = kSlot.slot}), 0);
}

// Where the dialog programs the card itself, its button does; Escape then only stores and closes.
TEST_F(RdsDialog, TheDialogProgramsTheCardOnlyFromItsButton) {
    Insert(102);
    Card().As<TwinRdsView>().codesA.piCode = 0xD301;
    const auto dialog = OpenChannel(Channel::A, false);
    Type(*dialog, "ps", "AB");
    Click(*dialog, "programRds");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(headEnd.log.Count({.command = 3, .slot = kSlot.slot}), 1);
    // The frame holds the PI code and the flags, high byte first, then the name padded to eight
    // characters.
    EXPECT_THAT(Sent(0x30), ElementsAre(Hex("D3 01 08 00 41 42 20 20 20 20 20 20")));
    Type(*dialog, "ps", "CD");
    PressEscape(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    // The count stays at 1 while the record already holds the second name, so after Escape the
    // card still has AB and the project CD.
    EXPECT_EQ(headEnd.log.Count({.command = 3, .slot = kSlot.slot}), 1);
    EXPECT_EQ(Card().As<TwinRdsView>().nameA.View(), "CD      ");
}

TEST_F(RdsDialog, TheSdtNameTakesThePlaceOfTheTypedOne) {
    Insert(128);
    // Starts with the extension and the PS from the stream both on, the two settings that a name
    // from the SDT must switch off.
    Fm().rdsSources[0].SetRaw(0x81);
    const auto dialog = Open();
    Click(*dialog, "psFromSdt");
    EXPECT_FALSE(Find<QLineEdit>(*dialog, "ps").isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "psExtensionOn").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "streamPs").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "streamPs").isEnabled());
}

TEST_F(RdsDialog, AnalysisMarksWhatTheStreamCarries) {
    Insert(162);
    headEnd.ScriptGroup(0x28, Hex("01 00")).Times(1);
    // Added last, so it answers the first click. The bytes after the first two are the text NDR 2,
    // which is appended to the PS label; the 01 00 script reports nothing for the second click.
    headEnd.ScriptGroup(0x28, Hex("01 C8 4E 44 52 20 32")).Times(1);
    const auto dialog = Open(0);
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "psFromSdt").isVisible());
    Click(*dialog, "analyse");
    // The request numbers programs from one, while Open(0) counts from zero.
    EXPECT_THAT(Sent(0x28), ElementsAre(Bytes{0x01}));
    EXPECT_EQ(TextOf(*dialog, "streamLabelPs"), "Service name (PS) => NDR 2");
    EXPECT_TRUE(Find<QLabel>(*dialog, "streamLabelPi").font().bold());
    EXPECT_FALSE(Find<QLabel>(*dialog, "streamLabelRt").font().bold());
    EXPECT_FALSE(Find<QLabel>(*dialog, "streamLabelCt").isVisible());

    Click(*dialog, "analyse");
    EXPECT_THAT(prompter.Shown(), ElementsAre("There are no RDS-Data in the data stream!"));
    EXPECT_EQ(prompter.messages.back().caption, "RDS-Information of the 1. Program");
    // A failed analysis must also take back the name found before, or the label would show data
    // the stream no longer carries.
    EXPECT_EQ(TextOf(*dialog, "streamLabelPs"), "Service name (PS)");
}

TEST_F(RdsDialog, CardsOfTwoChannelsShowOnlyTheBasicFields) {
    const std::pair<CardTypeCode, bool> kCases[] = {{218, true}, {214, false}};
    for (const auto& [type, musicSpeech] : kCases) {
        Insert(type);
        TwinRdsView& view = Card().As<TwinRdsView>();
        view.codesB.piCode = 0x2345;
        // Nine characters on purpose: for a channel the PS field shows the name whole, where the
        // dialog of an FM program would cut it after eight.
        view.Name(Channel::B).Set("CHANNEL B");
        const auto dialog = OpenChannel(Channel::B);
        EXPECT_EQ(dialog->windowTitle(), "RDS Informations");
        Snapshot(*dialog, QString("rds_channel_%1").arg(type));
        EXPECT_EQ(TextOf(*dialog, "ps"), "CHANNEL B");
        for (const char* hidden : {"psFromSdt", "clockTime", "psExtensionOn", "streamPs", "analyse"})
            EXPECT_FALSE(Find<QWidget>(*dialog, hidden).isVisible()) << hidden;
        EXPECT_EQ(Find<QWidget>(*dialog, "musicSpeech").isVisible(), musicSpeech) << type;
        Type(*dialog, "ps", "B2");
        if (musicSpeech)
            Choose(*dialog, "musicSpeech", "Music");
        Click(*dialog, "close");
        EXPECT_EQ(view.Name(Channel::B).View(), "B2      ");
        // A card without the music and speech choice must not get the music bit. The PI code
        // 0x2345 passes through its three fields and comes back unchanged.
        EXPECT_EQ(view.codesB.flags.Has(RdsFlag::Music), musicSpeech) << type;
        EXPECT_EQ(view.codesB.piCode, 0x2345);
    }
}

TEST_F(RdsDialog, ACardOfOneChannelIsProgrammedFromTheWindow) {
    Insert(102);
    TwinRdsView& view = Card().As<TwinRdsView>();
    view.codesA.piCode = 0xD301;
    const auto dialog = OpenChannel(Channel::A, false);
    Type(*dialog, "ps", "AB");
    Click(*dialog, "trafficProgram");
    Click(*dialog, "programRds");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(headEnd.log.Count({.command = 3, .slot = kSlot.slot}), 1);
    // The traffic program adds 0x04 to the first flags byte, which makes 08 into 0C. The 0x08
    // belongs to the frame alone: the record below holds just 0x0400, already stored while the
    // dialog is still open.
    EXPECT_THAT(Sent(0x30), ElementsAre(Hex("D3 01 0C 00 41 42 20 20 20 20 20 20")));
    EXPECT_EQ(view.codesA.flags.Raw(), 0x0400);
}

}  // namespace
}  // namespace nexo
