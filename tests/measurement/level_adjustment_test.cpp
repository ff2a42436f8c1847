/*
 * Drives the level dialogs against a simulated head end and checks the bytes they leave in the
 * project's level block and on the card. The tests fill that shared block first, then build a
 * dialog that shows it, choose entries by their text and compare after Close, Write or Read. Time
 * moves by the fixture's clock, and Tick sends a write that had to wait.
 */
#include "measurement/level_adjustment.h"

#include "core/project/card_stream_record.h"
#include "core/project/card_types.h"
#include "measurement/level_layouts.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 1};

class LevelTest : public UiFixture {
protected:
    CardLevelBlock& levels = project.Card(kSlot).levels;
};

// But for the T levels of the cards that keep none in those bytes: they show the lowest, -64, and store it.
// Where those bytes are RF offsets, they hold 120,00 and -120,00 kHz, the ends of the range.
TEST_F(LevelTest, OpeningAndClosingKeepsWhateverIsStored) {
    for (const CardTypeEntry& type : CardTypes()) {
        if (IsQuadTcCard(type.code))
            continue;
        project.Card(kSlot).cardType = type.code;
        // Read high byte first, bytes 1 and 2 are 0x2EE0 = 12000 and bytes 6 and 7 are 0xD120 =
        // -12000 as a signed word, in hundredths of a kHz.
        CardLevelBlock stored = levels = {7, 0x2E, 0xE0, 1, 21, 203, 0xD1, 0x20, 4, 5};
        // T levels are stored 64 above their value, so -64 is byte 0.
        if (LevelLayoutOf(type.code).fine == FineAdjustment::TLevels && type.code != 87)
            stored[1] = stored[2] = stored[6] = stored[7] = 0;
        NextDialog next([](QDialog& dialog) { Click(dialog, "close"); });
        OpenLevelAdjustment(context, kSlot, nullptr);
        EXPECT_EQ(levels, stored) << int{type.code};
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(LevelTest, ListsShowAndStoreByTheLayoutsRule) {
    // The scale depends on the card type. For 91 a byte counts half dB of attenuation as a signed
    // number: 246 is -10 and shows +5.0 dB, 31 shows -15.5 dB. For 192 it is unsigned tenths, 125
    // for -12.5 dB. For 87 it is the value plus 64, so 70 shows +06; type 80 shows -64 for the
    // same byte, yet stores a new choice of +64 as 128.
    const struct {
        CardTypeCode type;
        const char* list;
        int index;  // in the level block
        Byte stored;
        const char* shown;
        const char* last;
        Byte lastStored;
    } kCases[] = {
        {91, "level1", 0, 246, "+5.0 dB", "-15.5 dB", 31},
        {192, "level2", 1, 125, "-12.5 dB", "-25.0 dB", 250},
        {251, "level2", 5, 5, "-0.5 dB", "-15.5 dB", 155},
        {218, "level2", 5, 0, "0.0 dB", "-30.0 dB", 60},
        {113, "ifLevelB", 6, 3, "-1.5 dB", "-10.0 dB", 20},
        {87, "t2LevelA", 2, 63, "-01", "+64", 128},
        {87, "t1LevelB", 6, 70, "+06", "+64", 128},
        {80, "t2LevelA", 2, 63, "-64", "+64", 128},
        {80, "t1LevelB", 6, 70, "-64", "+64", 128},
    };
    for (const auto& c : kCases) {
        project.Card(kSlot).cardType = c.type;
        levels = {};
        levels[c.index] = c.stored;
        Pegelanpassung dialog(context, kSlot);
        EXPECT_EQ(TextOf(dialog, c.list), c.shown);
        EXPECT_EQ(ItemsOf(dialog, c.list).last(), c.last);
        Choose(dialog, c.list, c.last);
        Snapshot(dialog, QString("levels_%1").arg(c.type));
        Click(dialog, "close");
        EXPECT_EQ(levels[c.index], c.lastStored) << int{c.type};
    }
}

TEST_F(LevelTest, RfOffsetsAreStoredBothOrNeither) {
    const struct {
        const char *a, *b;
        // The four stored bytes in hex if the pair is accepted, or part of the message if it is
        // refused.
        const char* bytesOrRefusal;
    } kCases[] = {
        {"1,5", "-0,50", "0096 FFCE"}, {"120,00", "-120", "2EE0 D120"}, {"120,01", "0", "One entered"},
        {"0", "1,505", "One entered"}, {"9999999", "0", "One entered"}, {"-10,00", "110,01", "setting range"},
    };
    project.Card(kSlot).cardType = 216;
    for (const auto& [a, b, expected] : kCases) {
        levels = {};
        prompter.messages.clear();
        Pegelanpassung dialog(context, kSlot);
        Type(dialog, "offsetA", a);
        Type(dialog, "offsetB", b);
        Click(dialog, "close");
        const bool refused = dialog.isVisible();
        EXPECT_EQ(prompter.Count(expected), refused ? 1 : 0) << a;
        // On refusal all four bytes stay zero, even where one entry is valid by itself, as the 0
        // beside 1,505. Accepted, 1,5 kHz becomes 150 = 0x0096 and -0,50 becomes -50 = 0xFFCE.
        EXPECT_EQ((Bytes{levels[1], levels[2], levels[6], levels[7]}), refused ? Bytes(4) : Hex(expected))
            << a;
    }
    levels = {0, 0xFF, 0xCE};
    EXPECT_EQ(TextOf(Pegelanpassung(context, kSlot), "offsetA"), "-0,50");

    // Offsets left as they are shown are checked all the same: 327,12 kHz is refused, and kept.
    levels = {0, 0x7F, 0xC8};
    prompter.messages.clear();
    Pegelanpassung dialog(context, kSlot);
    Choose(dialog, "level1", "-2.0 dB");
    Click(dialog, "close");
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.Count("One entered RF-Offset is invalid!"), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ((Bytes{levels[1], levels[2], levels[6], levels[7]}), Hex("7FC8 0000"));
    EXPECT_EQ(levels[0], 4);  // the rest is stored
}

TEST_F(LevelTest, GroupLevelsReachTheCardAndOldFirmwareHasNoGain) {
    AddCard(kSlot, 216, {0x10, 0x22});
    Pegelanpassung dialog(context, kSlot);
    Choose(dialog, "level1", "-2.0 dB");
    Click(dialog, "write");
    EXPECT_EQ(headEnd.log.Last({.group = 0xA5}).GroupData().front(), 4);
    // Moves the list off the written value, so that -2.0 dB after Read must come from the card.
    Choose(dialog, "level1", "+5.0 dB");
    Click(dialog, "read");
    EXPECT_EQ(TextOf(dialog, "level1"), "-2.0 dB");
    EXPECT_EQ(ItemsOf(dialog, "level1").first(), "0.0 dB");

    AddCard({0, 2}, 160);
    Pegelanpassung converter(context, {0, 2});
    Click(converter, "write");
    EXPECT_EQ(headEnd.log.Commands({.slot = 2}),
              (std::vector<int>{sim::command::kParameterGroup, sim::command::kWriteParameters}));
}

// The list follows the card's firmware before the levels are read: a read whose group 0xA4 goes unanswered
// lists from 0.0 dB all the same, and keeps the entry that it showed, which Close then stores.
TEST_F(LevelTest, TheFirmwareDecidesTheListBeforeTheLevelsAreRead) {
    AddCard(kSlot, 216, {0x10, 0x22});
    Pegelanpassung dialog(context, kSlot);
    EXPECT_EQ(ItemsOf(dialog, "level1").first(), "+5.0 dB");
    Choose(dialog, "level1", "-1.0 dB");
    headEnd.Inject(sim::Fault::Silence).On({.group = 0xA4}).Always();
    Click(dialog, "read");
    EXPECT_EQ(prompter.Count("Retry?"), 1);
    EXPECT_EQ(ItemsOf(dialog, "level1").first(), "0.0 dB");
    EXPECT_EQ(TextOf(dialog, "level1"), "-1.0 dB");
    Click(dialog, "close");
    EXPECT_EQ(levels[0], 2);
}

TEST_F(LevelTest, WritesWithinTheLockAreSentOnceAfterIt) {
    const auto& written = AddCard(kSlot, 248).tables.written;
    Pegelanpassung dialog(context, kSlot);
    for (int press = 0; press < 3; ++press)
        Click(dialog, "write");
    Choose(dialog, "level2", "-12.5 dB");
    // The first press was sent at once; the other two wait for the end of the three-second lock
    // and merge into one write. It carries 125, the -12.5 dB chosen after the presses, so Tick
    // takes the value at sending.
    clock.Advance(2900ms);
    dialog.Tick();
    EXPECT_EQ(written.size(), 1);
    clock.Advance(100ms);
    dialog.Tick();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.back().back(), 125);

    const Milliseconds sent = clock.Now();
    Choose(dialog, "level2", "-1.0 dB");
    Click(dialog, "write");
    Choose(dialog, "level2", "-9.0 dB");
    // The second write started a new lock. Escape waits out its rest, moving the clock itself, and
    // sends 10, the -1.0 dB that stood at the press; the later -9.0 dB is not sent.
    PressEscape(dialog);
    EXPECT_GE(clock.Now() - sent, 3s);
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.back().back(), 10);
}

TEST_F(LevelTest, LevelsAndTiltsTravelAsOneTableAnOutput) {
    const auto& written = AddCard(kSlot, 150).tables.written;
    Pegel_Tilt dialog(context, kSlot);
    Choose(dialog, "level4", "-15.5 dB");
    EXPECT_FALSE(FindWidget(dialog, "tilt3").isVisible());
    DoubleClickLabel(dialog, "Channel A1:");
    Choose(dialog, "tilt3", "-2.0 dB");
    Click(dialog, "write");
    Snapshot(dialog, "levels_tilt");
    // One table for each of the four outputs, although one level and one tilt were changed. The
    // tilt is a signed byte in tenths: -2.0 dB is -20, stored as 236.
    EXPECT_EQ(written.size(), 4);
    EXPECT_EQ(levels[6], 236);

    // Both places that hold these values in the project are cleared, so what Read shows comes from
    // the card.
    levels = {};
    project.Stream(kSlot).extensionOutput[3].level = 0;
    Pegel_Tilt again(context, kSlot);
    Click(again, "read");
    EXPECT_EQ(TextOf(again, "level4"), "-15.5 dB");
    EXPECT_EQ(TextOf(again, "tilt3"), "-2.0 dB");
}

}  // namespace
}  // namespace nexo
