/*
 * Checks the project data in memory and the small field and text helpers that it rests on. The
 * first group works on one fixture project: it edits records through their slots, then asks
 * whether reset, copying, change tracking and slot backup treat them rightly. Stream records come
 * into being when a slot is first asked for one, so several tests watch that merely asking leaves
 * no trace. The later groups need no project and pin down stored byte order, clearing, the card
 * type table, and how numbers are shown and read.
 */
#include <set>

#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/project/slot_backup.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using Project = Fixture;

// A value is first changed in each area, so that a reset which skips one area shows. Unit count,
// address, unit type, stream record, path, unlock state and modified state go back, while the five
// LCN rows stay.
TEST_F(Project, ResetGivesTheDefaultsAndKeepsWhatOutlivesAProject) {
    project.projectData.unitCount = 3;
    project.projectData.busAddress[2] = 7;
    project.baseUnits[2].unitType = BaseUnitType::Solis;
    project.Stream({2, 0});
    project.projectPath = "/site.ksx";
    project.programmingUnlocked = true;
    project.lcnTable.resize(5);

    project.ResetProjectData();

    EXPECT_EQ(project.UnitCount(), 0);
    EXPECT_EQ(project.AddressOf(2), 241);
    EXPECT_EQ(project.baseUnits[2].unitType, BaseUnitType::Lisse);
    EXPECT_FALSE(project.cardStreams.IsAllocated({2, 0}));
    EXPECT_TRUE(project.IsUntitled());
    EXPECT_FALSE(project.programmingUnlocked || project.IsModified());
    EXPECT_EQ(project.lcnTable.size(), 5u);
}

// A slot's record is made from zeroed memory: it must read as a value-initialised one, and a copy of the
// project must carry it byte for byte.
TEST_F(Project, AFreshStreamRecordIsAllZerosAndCopiesWhole) {
    const auto valueInitialised = std::make_unique<CardStreamRecord>();
    EXPECT_TRUE(std::ranges::all_of(BytesOf(*valueInitialised), [](Byte byte) { return byte == 0; }));
    EXPECT_TRUE(SameBytes(project.Stream({4, 3}), *valueInitialised));

    // The bytes set are the last one and the first one behind the header, so a copy that takes
    // only the header or stops short gives a difference.
    WritableBytesOf(project.Stream({4, 3})).back() = 0x5A;
    WritableBytesOf(project.Stream({4, 3}))[CardStreamRecord::kHeaderSize] = 0xA5;
    const auto copy = std::make_unique<ProjectData>(project);
    EXPECT_TRUE(SameBytes(copy->Stream({4, 3}), project.Stream({4, 3})));
    // Different addresses show that the copy owns its own record; with a shared one, the byte
    // comparison above would hold trivially.
    EXPECT_NE(&copy->Stream({4, 3}), &project.Stream({4, 3}));
    EXPECT_FALSE(copy->cardStreams.IsAllocated({4, 4}));
}

TEST_F(Project, EveryChangeToSavedDataCountsAsModified) {
    project.projectData.unitCount = 1;
    project.Card({0, 1}).cardType = 192;
    // Each edit touches another area of the project. A new saved field is covered only if an edit
    // for it is added here.
    const std::function<void()> edits[] = {
        [&] { project.projectData.city.Set("Köln"); },
        [&] {
            project.Card({0, 7})[Channel::B].tsId = 5;
        },
        [&] {
            WritableBytesOf(project.Stream({0, 1})).back() = 1;
        },
        [&] {
            project.SlotInfo({0, 0}).firmwareMinor = 0x18;
        },
        [&] { project.busController.simPin.Set("1234"); },
        [&] { project.satIfSplitters[19].busAddress = 50; },
        [&] { project.outputSegmentNames[3].Set("North"); },
        [&] { project.outputSegmentAssignment[0][0].count = 1; },
    };
    for (const auto& edit : edits) {
        // Marking as saved before each edit keeps an earlier change from hiding that a later one
        // goes unnoticed.
        project.MarkSaved();
        edit();
        // The loop variable is a reference into the array, so the pointer difference is the index
        // of the edit that failed.
        EXPECT_TRUE(project.IsModified()) << &edit - edits;
    }
}

TEST_F(Project, LookingAroundDoesNotCountAsModified) {
    project.projectData.unitCount = 1;
    project.Card({0, 1}).cardType = 192;
    project.MarkSaved();

    project.projectData.windows.unitOverviewRect.left = 40;
    project.Status({0, 1}).statusRead[0] = true;
    // Asking for the record allocates it, but it holds only zeros, which must count the same as
    // having no record.
    project.Stream({0, 1});
    EXPECT_FALSE(project.IsModified());
}

TEST_F(Project, ABackupUndoesAHalfFinishedRead) {
    const SlotId slot{1, 2};
    project.Card(slot).programNameA.Set("Das Erste");
    // The backup is taken before this test has asked for the slot's stream record. Restoring must
    // therefore also undo a record that came into use later, which is why byte 100 is expected to
    // read 0 again.
    const SlotBackup backup(project, slot);

    Zero(project.Card(slot));
    WritableBytesOf(project.Stream(slot))[100] = 1;
    backup.Restore();

    EXPECT_EQ(project.Card(slot).programNameA.Text(), "Das Erste");
    EXPECT_EQ(BytesOf(project.Stream(slot))[100], 0);
}

TEST(Fields, HaveTheStoredByteOrderAndNeverLeaveTheirRoom) {
    // Bcd4 keeps its low digit pair first, so 4740 is stored as 40 47. The high-first form turns
    // the pairs round, and 482 becomes 04 82 with a leading zero. Le32 is little-endian two's
    // complement.
    EXPECT_EQ(ToBytes(BytesOf(Bcd4::FromInt(4740))), Hex("40 47"));
    EXPECT_EQ(ToBytes(BytesOf(Bcd4HighFirst(Bcd4::FromInt(482)))), Hex("04 82"));
    EXPECT_EQ(ToBytes(BytesOf(Le32(-2))), Hex("FE FF FF FF"));

    ChannelName name;
    // Of five characters four remain, because the last of the five bytes is kept for the closing
    // zero.
    CopyInto(name, AsBytes("ABCDE"));
    EXPECT_EQ(name.Text(), "ABCD");
    // Setting a shorter name must also clear the rest of the field, or the old B, C and D would
    // stay in the stored bytes. The letter is kept as the single Latin-1 byte FC.
    name.Set("ü");
    EXPECT_EQ(ToBytes(BytesOf(name)), Hex("FC 00 00 00 00"));
}

// Zero looks before it writes; a single set byte anywhere must still be found and cleared.
TEST(Fields, ZeroClearsARecordWhereverItHoldsAByte) {
    // First, second, middle and last byte: a scan that works in larger steps could miss a byte at
    // the start, at a step's edge or in a remainder.
    for (const std::size_t position :
         {std::size_t{0}, std::size_t{1}, sizeof(CardRecord) / 2, sizeof(CardRecord) - 1}) {
        CardRecord card{};
        WritableBytesOf(card)[position] = 0x80;
        EXPECT_FALSE(IsBlank(BytesOf(card))) << position;
        Zero(card);
        EXPECT_TRUE(std::ranges::all_of(BytesOf(card), [](Byte byte) { return byte == 0; })) << position;
        EXPECT_TRUE(IsBlank(BytesOf(card))) << position;
    }
    EXPECT_TRUE(IsBlank({}));
}

TEST(CardTypeTable, NamesEveryTypeOfEveryFamilyOnce) {
    std::set<std::string_view> names;
    for (const CardTypeEntry& entry : CardTypes()) {
        EXPECT_LE(entry.name.size(), 17u);
        // The set refuses a name it already holds, so the second part of the result is false on a
        // duplicate.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    // The entry for an unknown card stands first and outside the order; the sorting by name begins
    // at the second one.
    EXPECT_EQ(CardTypes().front().code, kUnknownCard);
    EXPECT_TRUE(std::ranges::is_sorted(CardTypes().subspan(1), {}, &CardTypeEntry::name));

    // Index 0 is the unknown card and so also means not found. Code 67 needs its extra character:
    // with '6' and '8' it names two different entries, with 0 it names none.
    EXPECT_NE(FindCardTypeIndex(149, 0), 0);
    EXPECT_NE(FindCardTypeIndex(67, '6'), FindCardTypeIndex(67, '8'));
    EXPECT_EQ(FindCardTypeIndex(67, 0), 0);
    EXPECT_EQ(CardTypeName(117, 0x55), "Mirel 4.1");
}

TEST(NumberText, ShowsPackedDigits) {
    // Digits above 9 aren't refused but run on through ASCII from '0': A becomes ':' and F becomes
    // '?'.
    EXPECT_EQ(BcdToAscii({0x04, 0xAF}), "04:?");
    EXPECT_EQ(FormatBcdFrequency({0x47, 0x40}), "474,0");
    EXPECT_EQ(FormatBcdFrequency({0x87, 0x50}, FrequencyForm::Fm), "87,50");
    // Four digits can't hold 107,50, so in the FM form a leading digit 0 stands for 10: 07 50 is
    // shown as 107,50, whereas 87 50 stays 87,50.
    EXPECT_EQ(FormatBcdFrequency({0x07, 0x50}, FrequencyForm::Fm), "107,50");
    EXPECT_EQ(GetCardBcdText({0x09, 0x50}), "950");
    // Leading zeros are dropped, as in 950 above, but an all-zero value keeps its four digits.
    EXPECT_EQ(GetCardBcdText({}), "0000");
    // The second argument is one more decimal digit behind the four packed ones.
    EXPECT_EQ(FormatSymbolRate({0x27, 0x49}, 5), "27,495");
    EXPECT_EQ(FormatCardVersion(98, {98, 0x02, 0x15, 'B'}), "02.15B");
    EXPECT_EQ(FormatCardVersion(103, {103, 0x02, 0x15, 'B'}), "02.15");
    // The sign must survive although the whole part is 0.
    EXPECT_EQ(FormatDecimal(-5, 1), "-0,5");
}

TEST(NumberText, ReadsWhatTheUserTyped) {
    // Four digits are taken and the rest is dropped. A comma splits the text into two pairs, and
    // the second is a number of its own, not a fraction: 12,5 gives 12 and 05. Two digits alone
    // fill the upper pair, so 12 gives 1200.
    const std::pair<const char*, int> packed[] = {
        {"474", 474}, {"12345", 1234}, {"12,5", 1205}, {"12", 1200}, {"", 0}};
    for (const auto& [text, value] : packed)
        EXPECT_EQ(PackBcd4(text).ToInt(), value) << text;

    // The result is in hundredths, and further decimals are cut, not rounded: ,059 gives 5. Point
    // and comma both serve. Text without a digit, with a foreign character or with a number too
    // large gives no value.
    const std::pair<const char*, std::optional<int>> hundredths[] = {
        {"27,5", 2750}, {" 27. ", 2700}, {",059", 5},        {"-1", -100},
        {",", {}},      {"1x", {}},      {"99999999999", {}}};
    for (const auto& [text, value] : hundredths)
        EXPECT_EQ(ParseDecimal(text, 2), value) << text;

    // Reading stops at the first character that is no hex digit, so of "1a ==> 20" only 1A counts.
    // Larger numbers keep their low 16 bits and -1 wraps to FFFF. A sign must touch its digits,
    // and without any digit there is no value.
    const std::pair<const char*, std::optional<int>> hex[] = {
        {"1a ==> 20", 0x1A}, {"+1A", 0x1A},     {" +0x20", 0x20}, {"-1", 0xFFFF},
        {"0x", 0},           {"12345", 0x2345}, {"xyz", {}},      {"+", {}},
        {"- 1", {}},         {"0xG", 0},        {"", {}},         {"1FFFFFFFFFFFFFFFF", 0xFFFF}};
    for (const auto& [text, value] : hex)
        EXPECT_EQ(ParseHexWord(text), value) << text;

    // Here bad input gives 0 instead of no value, also when the number overflows. ASCII white
    // space is skipped, but the no-break space in the last entry is not.
    const std::pair<const char*, int> leading[] = {
        {"474 MHz", 474}, {" \t\n\v\f\r-12,5", -12}, {"+007", 7},   {"- 5", 0}, {"+", 0}, {"", 0}, {"x5", 0},
        {"12 34", 12},    {"99999999999", 0},        {"\u00a05", 0}};
    for (const auto& [text, value] : leading)
        EXPECT_EQ(LeadingInt(QString::fromUtf8(text)), value) << text;
}

}  // namespace
}  // namespace nexo
