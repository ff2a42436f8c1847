/*
 * Checks rules that turn a card's raw bytes into list contents, status texts, card types and
 * channel names. The tests share a fixture that holds one slot of the project. They change the
 * card record or stream data there, then call a function with the project and that slot, and
 * compare the returned text or the bytes left in the record. Several tests switch the card type
 * between calls, because the same status or frequency reads differently by type.
 */
#include "core/project/card_status_text.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/channel_names.h"
#include "support/fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{1, 2};

class CardRules : public Fixture {
protected:
    // A reference into the project, not a copy: what a test writes here is what functions given
    // project and kSlot read.
    CardRecord& card = project.Card(kSlot);
};

TEST_F(CardRules, AnMtpListNeverLeavesItsRoom) {
    // The raw write makes a stored count of 200, more than the list has room for. InUse() still
    // stops at 8 entries, and Add() treats the list as full.
    WritableBytesOf(card)[750] = 200;
    MtpLists& lists = card.As<MtpView>().useful;
    const CardRecord before = card;

    EXPECT_FALSE(lists.HasValidCounts());
    EXPECT_EQ(lists.remaps.InUse().size(), 8U);
    EXPECT_FALSE(lists.remaps.Add({1, 2}));
    // Ten ids fit. Eleven are refused whole, not cut to ten, as the byte comparison below shows.
    EXPECT_FALSE(lists.caSystemIds.Assign(std::vector<std::uint16_t>(11, 7)));
    EXPECT_TRUE(SameBytes(card, before));

    EXPECT_TRUE(lists.caSystemIds.Assign(std::vector<std::uint16_t>(10, 7)));
    EXPECT_TRUE(lists.caSystemIds.IsFull());
}

TEST_F(CardRules, StatusTextsDependOnTheCardType) {
    // Only input 1 gets DVB-T2, so for type 154 status 0x08 reads as a wrong TS on input 0 but as
    // an inactive PLP-ID on input 1.
    project.Stream(kSlot).mode.input[1].SetStandard(InputStandardCode::DvbT2);
    const struct {
        CardTypeCode type;
        Byte status;
        const char* message;
        Byte hardwareFlags = 0;
        int input = 0;
    } cases[] = {
        {117, 0x00, "OK"},
        {117, 0x06, "No Input-Signal!"},
        {117, 0x04, "Output symbol rate too low!"},
        {117, 0x08, ""},
        {117, 0x01, ""},
        {117, 0x1A, "Hardware Error!"},
        {193, 0x10, "Hardware configuration!", 0x80},
        {80, 0x05, "Hardware Error!"},
        {80, 0x02, "No Input-Signal!"},
        {83, 0x02, ""},
        {81, 0x01, "Hardware Error!"},
        {161, 0x03, "Channel filter not installed!"},
        {160, 0x03, "No Input-Signal!"},
        {212, 0x01, "Channel filter not installed!"},
        {212, 0x05, "Scrambled Signal!"},
        {200, 0x04, "Decoder error!"},
        {154, 0x08, "Locked on wrong TS!"},
        {154, 0x08, "PLP-ID is inactive!", 0, 1},
        {192, 0x08, "Locked on wrong TS!", 0, 3},
    };
    for (const auto& c : cases) {
        card.cardType = c.type;
        EXPECT_EQ(DescribeCardErrorFlags(project, kSlot, c.status, c.hardwareFlags, c.input).message,
                  c.message)
            << int(c.type) << ", status " << int(c.status);
    }
    // The code is the status in two upper-case hex digits with its leading zero.
    EXPECT_EQ(DescribeCardErrorFlags(project, kSlot, 0x0A).errorCode, "0A");

    // Where a status means nothing the window keeps its texts; beside a wrong stream, its advice.
    card.cardType = 117;
    const CardStatusTexts unknown = DescribeCardErrorFlags(project, kSlot, 0x08);
    EXPECT_TRUE(unknown.keepsMessage && unknown.keepsAdvice);
    card.cardType = 154;
    const CardStatusTexts wrongStream = DescribeCardErrorFlags(project, kSlot, 0x08);
    EXPECT_TRUE(!wrongStream.keepsMessage && wrongStream.keepsAdvice);
    EXPECT_FALSE(DescribeCardErrorFlags(project, kSlot, 0x00).keepsAdvice);
}

TEST_F(CardRules, TheIdentifiedTypeIsTakenOverOnlyOnYes) {
    card.cardType = 112;
    project.SlotInfo(kSlot).cardType = 117;
    // Answers are used up in order: the No leaves 112 in the record, the Yes copies 117 from the
    // slot info.
    prompter.answers = {Answer::No, Answer::Yes};

    EXPECT_FALSE(AskTakeOverIdentifiedType(prompter, project, kSlot));
    EXPECT_EQ(card.cardType, 112);
    EXPECT_TRUE(AskTakeOverIdentifiedType(prompter, project, kSlot));
    EXPECT_EQ(card.cardType, 117);
}

TEST_F(CardRules, OutputsAreNamedByTheirFrequency) {
    card.cardType = 112;
    // The match is exact: 858,0 MHz gives K 69, while 858,1 is already free.
    card.outputFrequencyA = Bcd4::FromInt(8580);
    card.outputFrequencyB = Bcd4::FromInt(8581);
    for (const Channel channel : kBothChannels)
        FrequencyToChannelName(project, kSlot, channel, ChannelColumn::Centre);
    EXPECT_EQ(card.channelNameA.Text(), "K 69");
    EXPECT_EQ(card.channelNameB.Text(), "free");

    card.cardType = 160;
    // With this type and flag the same 858,0 no longer counts as a centre frequency, so K 69 is
    // replaced.
    card.flagsA.Set(ChannelFlag::VisionCarrier);
    FrequencyToChannelName(project, kSlot, Channel::A, ChannelColumn::Centre);
    EXPECT_EQ(card.channelNameA.Text(), "free");
}

TEST_F(CardRules, OnlyTheQuadAvModulatorNamesFurtherOutputsInItsCardRecord) {
    const ChannelTableEntry& entry = project.channelPlan.channelTable[20];
    // Both places get the same table frequency, so either type finds the same name and only its
    // destination differs.
    card.As<QuadAvView>().secondA.outputFrequency = entry.frequency1Bcd;
    project.Stream(kSlot).transcoder.outputs[2].pictureCarrier = entry.frequency1Bcd;
    card.streamNamesA[1].Set("Kept");

    card.cardType = 200;
    FrequencyToChannelName(project, kSlot, 2, ChannelColumn::VisionCarrier);
    EXPECT_EQ(project.Stream(kSlot).extensionNames[2].channelName.Text(), entry.name.Text());
    EXPECT_EQ(card.streamNamesA[1].Text(), "Kept");

    // Type 88 must come second, since it overwrites the marker that proves type 200 left the card
    // record alone.
    card.cardType = 88;
    FrequencyToChannelName(project, kSlot, 2, ChannelColumn::VisionCarrier);
    EXPECT_EQ(card.streamNamesA[1].Text(), entry.name.Text());
}

}  // namespace
}  // namespace nexo
