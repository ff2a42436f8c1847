/*
 * Plans cards in two slots of the fixture's project and checks which channel names and frequencies
 * their outputs get, which questions a choice raises and which channel a card without one is
 * offered. A test plans a card with PlanCard, takes an entry of the slot's list with ChoiceOf, and
 * then either stores it with Choose or has it checked with QuestionFor, which leaves the storing
 * out. The two steps are separate, so Choose can also place a channel that is in use. Cards in the
 * other slot have to be planned before the question is asked, because the check works on what the
 * project holds at that moment.
 */
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/project/slot_outputs.h"
#include "planning/overview/channel_conflicts.h"
#include "planning/overview/channel_proposal.h"
#include "planning_samples.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

// The two slots lie in different units, so each conflict between them is one found across the
// whole head-end.
constexpr SlotId kSlot{0, 0};
constexpr SlotId kOther{19, 7};

class OutputChannelTest : public Fixture {
protected:
    // Gives "name=digits" for each output, with the frequency in steps of 0.1 MHz: 474.0 MHz on K
    // 21 reads "K 21=4740". An output without a name begins with the equals sign.
    QString Outputs() const {
        QStringList texts;
        for (const SlotOutput& output : SlotOutputs(project, kSlot))
            texts << output.channelName + '=' + BcdToAscii(output.frequency);
        return texts.join(' ');
    }

    // Stores the choice without asking about conflicts. An entry that the list does not offer
    // makes ChoiceOf throw, so a mistyped channel fails the test.
    void Choose(const QString& name, Channel channel = Channel::A) {
        StoreOutputChannel(project, kSlot, channel, ChoiceOf(project, kSlot, name, channel));
    }

    // A type change leaves them as they were; a new card has them off.
    void SwitchOnExtensionOutputs(SlotId slot) {
        // Outputs that are off do not compete, so a conflict with the outputs from
        // kFirstExtensionChannel on shows up only after this.
        for (OutputControlRecord& output :
             std::span(project.Stream(slot).output).subspan(kFirstExtensionChannel))
            output.flags.Set(OutputFlag::Active);
    }

    // The start of the question that the choice raises, if any.
    QString QuestionFor(const QString& name, Channel channel = Channel::A) {
        prompter.messages.clear();
        const bool accepted = CheckChannelAssignment(project, settings, prompter, kSlot, channel,
                                                     ChoiceOf(project, kSlot, name, channel));
        // A question has to end in a refusal here. A test that queues Yes answers must have used
        // them up before it calls this.
        EXPECT_EQ(accepted, prompter.messages.empty());
        // Cuts the text before the first " is already", so of several questions the first one
        // counts, and no question gives an empty string.
        return prompter.Shown().join("").section(" is already", 0, 0);
    }
};

TEST_F(OutputChannelTest, TheOtherOutputsFollowChannelA) {
    const struct {
        // The second frequency depends on the type. Type 85 goes to the next plan entry, S 21 at
        // 303.2 MHz. Type 80 adds 7.0 MHz to 294.2 and comes to 301.2, where the plan has no
        // channel, so that output is called free.
        CardTypeCode type;
        const char* channel;
        const char* outputs;
    } cases[] = {
        {65, "K 22", "K 22=4792"},
        {112, "K 21", "K 21=4740 K 22=4820"},
        {85, "S 20", "S 20=2942 S 21=3032"},
        {80, "S 20", "S 20=2942 free=3012"},
        {118, "K 21", "K 21=4740 free=0000"},
        {88, "K 21", "K 21=4712 K 22=4792 =0000 =0000"},
        {151, "K 21", "K 21=4740 K 22=4820 K 23=4900 K 24=4980"},
        {249, "K 21", "K 21=4740 =0000"},
    };
    for (const auto& [type, channel, outputs] : cases) {
        // The unknown type in between keeps a case from being a change from the type of the case
        // before.
        PlanCard(project, kSlot, kUnknownCard);
        PlanCard(project, kSlot, type, channel);
        EXPECT_EQ(Outputs(), outputs) << int{type};
    }
}

TEST_F(OutputChannelTest, ASpacingOfUpToTenMegahertzIsKept) {
    CardRecord& card = PlanCard(project, kSlot, 113);
    // The outputs are 7.0 MHz apart, so B follows A from 474.0 to 481.0 MHz. That is no channel of
    // the plan, hence "free".
    card.outputFrequencyA = Bcd4::FromInt(2265);
    card.outputFrequencyB = Bcd4::FromInt(2335);
    Choose("K 21");
    EXPECT_EQ(Outputs(), "K 21=4740 free=4810");

    // A is at 474.0 MHz by now, which makes the spacing 16.0 MHz. That is over the limit, and B
    // goes to the next channel instead.
    card.outputFrequencyB = Bcd4::FromInt(4900);
    Choose("K 21");
    EXPECT_EQ(Outputs(), "K 21=4740 K 22=4820");
}

TEST_F(OutputChannelTest, TheSecondListPlacesTheSecondPair) {
    PlanCard(project, kSlot, 192, "K 21");
    // Channel B's list moves outputs 3 and 4 together and leaves the first pair where it is.
    Choose("K 30", Channel::B);
    EXPECT_EQ(Outputs(), "K 21=4740 K 22=4820 K 30=5460 K 31=5540");

    PlanCard(project, kSlot, 200, "K 21");
    Choose("S 20", Channel::B);
    EXPECT_EQ(Outputs(), "K 21=4712 K 22=4792 S 20=2942 S 21=3032");
}

TEST_F(OutputChannelTest, FreeClearsTheFrequenciesButAFreeFrequencyStays) {
    CardRecord& card = PlanCard(project, kSlot, 112, "K 21");
    // Only the name changes; the frequency stays at 474.0 MHz, and the list then offers it as a
    // free entry of its own.
    card.channelNameA.SetBytes(kFreeChannel);
    Choose("free / 474,0");
    EXPECT_EQ(Outputs(), "free=4740 K 22=4820");

    // K 21 comes first because "free" would also match the entry "free / 474,0 MHz" while the card
    // still has it.
    Choose("K 21");
    Choose("free");
    EXPECT_EQ(Outputs(), "free=0000 free=0000");
}

TEST_F(OutputChannelTest, ListsEndWithThePlanHoweverShortItIs) {
    PlanCard(project, kSlot, 65);
    const auto choices = ListOutputChannels(project, kSlot, Channel::A).choices;
    // That is 49 entries. The last is the closing "free ", so K 69 is the last but one.
    ASSERT_EQ(choices.size(), 101 - 53 + 1);
    EXPECT_EQ(choices[choices.size() - 2].text, "K 69 / 855,2 MHz");

    project.channelPlan.channelTable.resize(20);
    EXPECT_EQ(ListOutputChannels(project, kSlot, Channel::A).choices.size(), 1);

    // The other card sits on the last of the 20 entries, index 19, and has no entries left for its
    // further outputs. Index 18 is itself not in use, but the second output of a card placed there
    // lands on 19.
    PlanCard(project, kOther, 151, project.channelPlan.channelTable.back().altName.Text());
    PlanCard(project, kSlot, 151);
    EXPECT_EQ(QuestionFor(project.channelPlan.channelTable[18].altName.Text()),
              "One output channel of the plug-in card");
}

TEST_F(OutputChannelTest, FmCardsShowTheirFrequency) {
    CardRecord& card = PlanCard(project, kSlot, 81);
    card.outputFrequencyA = Bcd4::FromInt(8750);
    // Four digits cannot hold 105.80 MHz, so the leading 1 is left out: 0580 is stored, and the
    // formatted text puts it back.
    card.outputFrequencyB = Bcd4::FromInt(580);
    EXPECT_EQ(SettleOutputChannels(project, prompter, kSlot, ListedChannel::Retuned), ChannelProposals{});

    EXPECT_EQ(Outputs(), "FM=8750 FM=0580");
    EXPECT_EQ(FormatSlotChannelText(project, kSlot, Channel::A), "FM / 87,50 MHz");
    EXPECT_EQ(FormatSlotChannelText(project, kSlot, Channel::B), "FM / 105,80 MHz");
}

TEST_F(OutputChannelTest, NeighboursAreBlockedByTheCardsThatNeedThem) {
    const QString follower = "One output channel of the plug-in card";
    // The question names the channel if the chosen one is itself taken, and speaks of "one output
    // channel" if a further output runs into a taken one. Type 151 on K 30 reaches up to K 33, so
    // it meets a card there; type 118 has no second channel and passes K 31.
    const struct {
        CardTypeCode otherType;
        const char* otherChannel;
        CardTypeCode type;
        const char* channel;
        QString question;
    } cases[] = {
        {64, "S 8", 64, "S 9", "The output channel S 9"},
        {64, "S 8", 64, "S 10", ""},
        {64, "S 8", 66, "S 7", "The output channel S 7"},
        {112, "K 21", 97, "K 22", "The output channel K 22"},
        {112, "K 4", 97, "S 2", ""},
        {112, "S 38", 97, "S 39", ""},
        {97, "K 31", 112, "K 30", follower},
        {97, "K 31", 118, "K 30", ""},
        {97, "K 33", 151, "K 30", follower},
        {151, "K 30", 97, "K 33", "The output channel K 33"},
        {151, "K 30", 97, "K 34", ""},
    };
    for (const auto& [otherType, otherChannel, type, channel, question] : cases) {
        PlanCard(project, kOther, kUnknownCard);
        PlanCard(project, kOther, otherType, otherChannel);
        PlanCard(project, kSlot, kUnknownCard);
        PlanCard(project, kSlot, type, channel);  // A card never conflicts with what it has itself.
        SwitchOnExtensionOutputs(kOther);
        SwitchOnExtensionOutputs(kSlot);
        EXPECT_EQ(QuestionFor(channel), question)
            << int{otherType} << " and " << int{type} << " on " << channel;
    }
}

TEST_F(OutputChannelTest, WithOutputBOffTheLastOutputsOfAQuadCardMoveDown) {
    // Outputs 3 and 4 now follow A directly, on K 31 and K 32. With all four outputs on, K 33
    // would be taken too.
    PlanCard(project, kOther, 151, "K 30").flagsB.Set(ChannelFlag::SwitchedOff);
    SwitchOnExtensionOutputs(kOther);
    PlanCard(project, kSlot, 97);
    EXPECT_EQ(QuestionFor("K 31"), "The output channel K 31");
    EXPECT_EQ(QuestionFor("K 32"), "The output channel K 32");
    EXPECT_EQ(QuestionFor("K 33"), "");
}

// A card is stored with the name alone, so the first entry of that name is the one it will have.
TEST_F(OutputChannelTest, AChannelNamedTwiceIsCheckedAtItsFirstEntry) {
    PlanCard(project, kOther, 97, "K 30");
    PlanCard(project, kSlot, 97);
    const ChannelChoice k30 = ChoiceOf(project, kSlot, "K 30");
    ChannelChoice again = ChoiceOf(project, kSlot, "K 40");
    // The choice still points at the entry that was K 40, which no card uses. The question about K
    // 30 shows that the check goes by the name.
    project.channelPlan.channelTable[again.planIndex].altName.Set("K 30");
    EXPECT_FALSE(CheckChannelAssignment(project, settings, prompter, kSlot, Channel::A, again));
    EXPECT_EQ(prompter.Shown().join("").section(" is already", 0, 0), "The output channel K 30");
    EXPECT_NE(k30.planIndex, again.planIndex);
}

TEST_F(OutputChannelTest, OutputsThatAreOffOrInOtherSegmentsDoNotCompete) {
    PlanCard(project, kSlot, 97);
    PlanCard(project, kOther, 112, "K 21").flagsB.Set(ChannelFlag::SwitchedOff);
    EXPECT_EQ(QuestionFor("K 22"), "");

    settings.cardSetupFlags.Set(CardSetupFlag::OutputSegments);
    // The other card feeds segments 1 and 2. The same channel is a conflict only when both cards
    // share a segment: 3 alone does not meet them, 2 and 3 does.
    project.outputSegmentAssignment[kOther.unit][kOther.slot] = {2, {1, 2}};
    EXPECT_EQ(QuestionFor("K 21"), "");
    project.outputSegmentAssignment[0][0] = {1, {3}};
    EXPECT_EQ(QuestionFor("K 21"), "");
    project.outputSegmentAssignment[0][0] = {2, {2, 3}};
    EXPECT_EQ(QuestionFor("K 21"), "The output channel K 21");
}

TEST_F(OutputChannelTest, TheTwoPairsOfOneCardCompete) {
    PlanCard(project, kSlot, 192, "K 21");
    SwitchOnExtensionOutputs(kSlot);
    EXPECT_EQ(QuestionFor("K 22", Channel::B), "The output channel K 22");
    Choose("K 30", Channel::B);
    EXPECT_EQ(QuestionFor("K 31"), "The output channel K 31");
    // The first pair moves to K 40 and K 41. The second pair on K 39 would then put its second
    // output on K 40.
    Choose("K 40");
    EXPECT_EQ(QuestionFor("K 39", Channel::B), "One output channel of the plug-in card");
}

TEST_F(OutputChannelTest, TheQuestionsCanBeSwitchedOff) {
    PlanCard(project, kOther, 112, "K 21");
    PlanCard(project, kSlot, 112);
    // Each of the two channels in use brings two questions, the conflict and whether to go on
    // indicating. The No to the second question stays in force although the fourth answer is Yes.
    prompter.answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::Yes};

    // The choice that switches them off is still asked about its second channel.
    EXPECT_TRUE(CheckChannelAssignment(project, settings, prompter, kSlot, Channel::A,
                                       ChoiceOf(project, kSlot, "K 21")));
    ASSERT_EQ(prompter.messages.size(), 4);
    EXPECT_THAT(prompter.messages[2].text.toStdString(),
                testing::StartsWith("One output channel of the plug-in card is already in use"));
    EXPECT_EQ(prompter.messages[3].text, "Indicate further output channel duplicates?");
    EXPECT_EQ(QuestionFor("K 21"), "");
}

// S 7 on a twin card takes S 8 as well, and S 9 then has a taken lower neighbour: a card of
// the range S 5 to K 12 that blocks its lower neighbour is offered S 10. It keeps its frequency, and its
// channel is empty until the user confirms the proposal.
TEST_F(OutputChannelTest, ACardOutOfItsRangeIsOfferedTheFirstFreeChannelUnstored) {
    PlanCard(project, kOther, 85, "S 7");
    CardRecord& card = PlanCard(project, kSlot, 97, "K 21");
    // The type changes with K 21 still set, a channel outside the new type's range. The reference
    // taken above shows the retyped card.
    PlanCard(project, kSlot, 64);

    EXPECT_EQ(SettleOutputChannels(project, prompter, kSlot, ListedChannel::Retuned),
              (ChannelProposals{"S 10 / 168,2 MHz", {}}));
    EXPECT_TRUE(card.channelNameA.IsEmpty());
    EXPECT_EQ(BcdToAscii(card.outputFrequencyA), "4740");
    EXPECT_TRUE(LacksOutputChannel(card));

    const ChannelChoice s10 = ChoiceOf(project, kSlot, "S 10");
    // Storing is what the confirmation does; after it there is nothing left to propose.
    StoreOutputChannel(project, kSlot, Channel::A, s10);
    EXPECT_EQ(SettleOutputChannels(project, prompter, kSlot, ListedChannel::Retuned), ChannelProposals{});
    EXPECT_EQ(card.channelNameA.View(), "S 10");
}

// The closing "free " is never in use, so a range whose channels all are offers it.
TEST_F(OutputChannelTest, AFullRangeOffersFree) {
    // The plan is cut before the cards are planned, so both choose from the same four entries.
    project.channelPlan.channelTable.resize(4);
    PlanCard(project, kOther, 151, "K 2");
    PlanCard(project, kSlot, 97);

    EXPECT_EQ(SettleOutputChannels(project, prompter, kSlot, ListedChannel::Retuned)[0], "free ");
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_TRUE(LacksOutputChannel(project.Card(kSlot)));
}

}  // namespace
}  // namespace nexo
