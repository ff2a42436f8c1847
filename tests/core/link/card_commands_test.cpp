/*
 * Covers the parameter block of a card, first its encoding and decoding alone, then the commands
 * that carry it between project and simulated card. The two table tests need no link: they number
 * the bytes, so that each expected value names the place it came from. The link tests change one
 * side, project or device, and check what a read or write does to the other, including the cases
 * where a write alters the project itself. Parameter groups and the card's identity follow at the
 * end.
 */
#include "core/link/card_commands.h"

#include "support/fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 2};

using CardCommands = Fixture;

// Every byte holds the low byte of its own offset: 26 is 1A, 833 is 41.
CardRecord NumberedCard(CardTypeCode type) {
    CardRecord card{};
    std::ranges::generate(WritableBytesOf(card), [offset = 0]() mutable { return LowByte(offset++); });
    // Set after the numbering, which would otherwise leave an offset in place of the type.
    card.cardType = type;
    return card;
}

TEST(CardParameterBlock, EachFamilySendsItsOwnFields) {
    // Each row starts with the type in hex and goes on with card offsets. The fifth byte, for
    // example, comes from offset 30 (1E) for type 64 but from offset 40 (28) for type 96. A block
    // has 14 or 27 bytes, depending on the type.
    const std::pair<CardTypeCode, const char*> cases[] = {
        {64, "40 1B1C1D 1E1F20 212223 242526 27"},
        {80, "50 1B1C1D 1E1F20 212223 242526 27  414243 444546 474849 50515253"},
        {96, "60 1B1C1D 28292A 2B2C2D 242526 00"},
        {102, "66 1B1C1D 28292A 4A2223 242526 00"},
        {105, "69 1B1C1D 28292A 2B2223 242526 00"},
        {112, "70 1B1C1D 28292A 2B2C2D 242526 00  414243 4A4B4C 4D4E4F 50515253"},
        {128, "80 1B1C1D 28292A 2C2223 242526 00  414243 4A4B4C 4E4849 50515253"},
        {216, "D8 1B1C1D 28292A 2B2223 242526 00  414243 4A4B4C 4E4849 50515253"},
        {213, "D5 1B1C1D 28292A 2B2223 242526 00  414243 4A4B4C 4D4849 50515253"},
    };
    for (const auto& [type, block] : cases)
        EXPECT_EQ(EncodeCardParameters(NumberedCard(type)), Hex(block)) << int{type};
}

TEST(CardParameterBlock, EachFamilyStoresItsOwnFields) {
    // Card bytes 27 to 45, then 833 to 851. Each frame byte holds its own position as two decimal digits.
    const std::pair<CardTypeCode, const char*> cases[] = {
        {64, "080910 111213141516 171819 20 000000 000000   000000 000000000000 000000 000000 00000000"},
        {91, "080910 111213141516 171819 20 000000 000000   212223 242526272829 000000 000000 30313233"},
        {102, "080910 111213141516 171819 20 111213 141516  000000 000000000000 000000 000000 00000000"},
        {107, "080910 111213141516 171819 20 111213 141516  000000 000000000000 140000 000000 00000000"},
        {154, "080910 111213141516 171819 20 000000 141516  212223 000000000000 000000 272829 30313233"},
        {251, "080910 111213141516 171819 20 111213 000000  212223 000000000000 242526 000000 30313233"},
        {209, "080910 111213141516 171819 20 111213 141416  212223 000000002829 242526 272729 30313233"},
        {132, "080910 111213141516 171819 20 111213 141516  212223 000000002829 242526 272829 30313233"},
    };
    for (const auto& [type, expected] : cases) {
        Bytes block = Hex("07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33");
        block.front() = type;
        // Starts from zeros, so a 00 in the expected row marks a byte that the decoder must not
        // touch.
        CardRecord card{};
        DecodeCardParameters(block, card);

        Bytes stored = ToBytes(BytesOf(card).subspan(27, 19));
        std::ranges::copy(BytesOf(card).subspan(833, 19), std::back_inserter(stored));
        EXPECT_EQ(stored, Hex(expected)) << int{type};
    }
}

TEST_F(CardCommands, AnEmptySlotLeavesTheProjectAlone) {
    AddCard(kSlot, 112);
    // Only the simulated unit loses its card; unit index 0 answers at bus address 1.
    headEnd.UnitAt(1).Remove(kSlot.slot);
    // Comes after the setup, so that a modified project can only be the work of the three reads.
    project.MarkSaved();
    EXPECT_TRUE(ReadCardParameters(link, kSlot).NoCard());
    EXPECT_TRUE(ReadCardParametersToBuffer(link, kSlot).NoCard());
    EXPECT_TRUE(ReadCardIdentity(link, kSlot).NoCard());
    EXPECT_FALSE(project.IsModified());
}

TEST_F(CardCommands, ALookAtTheBlockGivesTypeVersionAndSubCode) {
    sim::Card& card = AddCard(kSlot, 67);
    card.Parameter(19) = 0xA2;
    card.Parameter(20) = '8';
    project.Card(kSlot).cardType = 96;

    const CardParameterBlock block = ReadCardParametersToBuffer(link, kSlot).value;
    EXPECT_EQ(std::tie(block.cardType, block.version, block.subCode), std::tuple(67, 0xA2, '8'));
    // The card reported type 67, yet the project keeps 96: this read hands back the block and
    // stores nothing.
    EXPECT_EQ(project.TypeOf(kSlot), 96);
}

TEST_F(CardCommands, OldFirmwareGetsTheCoarseAudioLevelWhileTheProjectKeepsTheFineOne) {
    sim::Card& card = AddCard(kSlot, 104, {0x01, 0x17});
    Byte& level = project.Card(kSlot).soundA.audioHub;
    // On the card, 0 to 4 stand for the levels 11, 14, 17, 20 and 23, while 24 goes through as it
    // is. A fine level between two steps is lost on reading back: 12 is sent as 1 and returns as
    // 14.
    for (const auto& [fine, coarse, readBack] :
         {std::tuple(11, 0, 11), {12, 1, 14}, {16, 2, 17}, {18, 3, 20}, {23, 4, 23}, {24, 24, 24}}) {
        level = fine;
        ASSERT_TRUE(WriteCardParameters(link, kSlot).Ok());
        EXPECT_EQ(level, fine);
        EXPECT_EQ(card.Parameter(16), coarse);
        ASSERT_TRUE(ReadCardParameters(link, kSlot).Ok());
        EXPECT_EQ(level, readBack);
    }
}

TEST_F(CardCommands, LncPowerFollowsTheUnitUnlessAFullFiveSlotUnitCannotSpareIt) {
    AddUnit(BaseUnitType::Pikko);
    // Four cards in a unit of five slots leave one free, so LNC power is still allowed.
    for (int slot = 0; slot < 4; ++slot)
        AddCard({0, slot}, 213);
    BaseUnitRecord& unit = project.baseUnits[0];
    unit.SetLncPower(true);
    ASSERT_TRUE(WriteCardParameters(link, kSlot).Ok());
    EXPECT_EQ(headEnd.CardAt(1, kSlot.slot).Parameter(10), 0x08);

    unit.SetLncPower(false);
    ASSERT_TRUE(ReadCardParameters(link, kSlot).Ok());
    // Reading goes the other way: the 0x08 that the card holds switches the unit's planned power
    // back on.
    EXPECT_TRUE(unit.HasLncPower());

    // The fifth card fills the unit. The next write then sends 0, takes the power out of the
    // project and tells the user once.
    AddCard({0, 4}, 96);
    ASSERT_TRUE(WriteCardParameters(link, kSlot).Ok());
    EXPECT_EQ(headEnd.CardAt(1, kSlot.slot).Parameter(10), 0);
    EXPECT_FALSE(unit.HasLncPower());
    EXPECT_EQ(prompter.Count("The LNC-Power will be deactivated"), 1);
}

// A count byte that announces more than the frame holds makes the reply damaged, not padded.
TEST_F(CardCommands, AGroupReplyMustHoldItsCountAndOnlyWritesCountAsChanges) {
    AddCard(kSlot, 112);
    headEnd.ScriptGroup(0x24, {1, 2, 3});
    headEnd.ScriptGroup(0xA5, {});
    EXPECT_EQ(SendParameterGroup(link, kSlot, 0x24).value.data, Hex("01 02 03"));
    headEnd.Inject(sim::Fault::OversizeCount);
    const Received<GroupReply> oversize = SendParameterGroup(link, kSlot, 0x24);
    EXPECT_EQ(oversize.Number(), CommandResult::Failure);
    EXPECT_TRUE(oversize.value.data.empty());
    EXPECT_EQ(prompter.Shown(), QStringList{"Checksum Error!\n\nRetry?"});
    // Group 0x24 was read once whole and once damaged, and neither counts as a change to the
    // device.
    EXPECT_FALSE(link.unsentDeviceChanges);
    headEnd.ClearFaults();

    EXPECT_TRUE(SendParameterGroup(link, kSlot, 0xA5, Hex("07 08")).Ok());
    // After the second 03 come three bytes: the group code and the two of data.
    EXPECT_EQ(headEnd.log.Last().data, Hex("03 03 A5 07 08"));
    EXPECT_TRUE(link.unsentDeviceChanges);
}

TEST_F(CardCommands, TheRouterCardsMisreportedVersionIsCorrected) {
    AddCard(kSlot, 248, {0x01, 0x17, 0x61});
    ASSERT_TRUE(ReadCardIdentity(link, kSlot).Ok());
    // Type 248 is F8; the reported 01 17 61 must not appear, as the version is stored as 10
    // followed by zeros.
    EXPECT_EQ(ToBytes(BytesOf(project.SlotInfo(kSlot))), Hex("F8 10 00 00 00"));
}

}  // namespace
}  // namespace nexo
