/*
 * Checks how the outputs of one slot are listed, whatever the card type, and what the user may
 * choose for them. The first test writes raw bytes at fixed offsets of the card and stream records
 * and then only changes the card type, so the same bytes are read through the view of each family.
 * The other two cover the channel choices of a terrestrial output and the class of the distance
 * between two outputs, which is also written back to the card.
 */
#include "core/project/slot_outputs.h"

#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/project/output_channels.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class SlotOutputsTest : public Fixture {
protected:
    // By offset, so that a slip in a view shows.
    static void Poke(auto& record, std::size_t offset, std::string_view bytes) {
        std::ranges::copy(bytes, WritableBytesOf(record).begin() + offset);
    }

    // Gives each output as name, channel, frequency digits and state, so that one comparison
    // covers all four.
    QStringList Outputs(CardTypeCode type) {
        card.cardType = type;
        QStringList lines;
        for (const SlotOutput& output : SlotOutputs(project, slot)) {
            lines << QString("%1|%2|%3|%4")
                         .arg(output.Name(), output.channelName, BcdToAscii(output.frequency),
                              output.on ? "on" : "off");
        }
        return lines;
    }

    // Must stay above the card, whose initialiser uses it: members are initialised in the order of
    // declaration.
    SlotId slot{2, 3};
    CardRecord& card = project.Card(slot);
};

TEST_F(SlotOutputsTest, EachFamilyIsReadWhereItKeepsItsOutputs) {
    Poke(card, 0, "First");
    Poke(card, 21, "K 21");
    // Digit pairs are stored low first, so these bytes read as 4792, and those at offset 36 as
    // 4712.
    Poke(card, 32, "\x92\x47");
    Poke(card, 36, "\x12\x47");
    Poke(card, 46, "Second");
    // Channel B's fields lie 46 bytes behind those of A: 0 and 46 for the name, 21 and 67 for the
    // channel. Type 130 reads the same bytes at 67 as the name of its second output, hence its K
    // 22 below.
    Poke(card, 67, "K 22");
    Poke(card, 288, "\x50\x87\x80");
    Poke(card, 835, "\x10");
    Poke(card, 852, "Fourth");
    Poke(project.Stream(slot), 216, "\x01");
    Poke(project.Stream(slot), 305772, "K 40");
    Poke(project.Stream(slot), 305372, "\x60\x62");
    Poke(project.Stream(slot), 476416, "\x32\x62");
    // The third of several blocks of 380 bytes, which type 200 shows as its third output.
    Poke(project.Stream(slot), 476546 + 2 * 380, "Decoded");

    EXPECT_THAT(Outputs(1), ElementsAre());
    EXPECT_THAT(Outputs(64), ElementsAre("First|K 21|4712|on"));
    EXPECT_THAT(Outputs(104), ElementsAre("Fourth|K 21|4712|on"));
    EXPECT_THAT(Outputs(88),
                ElementsAre("First|K 21|4712|on", "Second|K 22|4792|on", "||0000|off", "Fourth||0000|on"));
    EXPECT_THAT(Outputs(130), ElementsAre("Second|FM|8750|on", "K 22|FM|0000|off"));
    EXPECT_THAT(Outputs(192), ElementsAre("First|K 21|4712|on", "||0000|off", "|K 40|6260|on", "||0000|off"));
    EXPECT_EQ(Outputs(200).at(2), "Decoded|K 40|6232|on");
}

TEST_F(SlotOutputsTest, ATerrestrialOutputIsListedByTheColumnItIsSetTo) {
    card.cardType = 160;
    card.flagsB.Set(ChannelFlag::VisionCarrier);
    const ChannelListStyle style{ChannelColumn::VisionCarrier, true};

    // Only channel B has the flag for the vision carrier, so A is listed by its other frequency
    // although the style asks for the vision carrier.
    EXPECT_EQ(OutputChannelChoices(project.channelPlan, card, Channel::A, style).front().text,
              "K 2 / 50,5 MHz");
    const auto choices = OutputChannelChoices(project.channelPlan, card, Channel::B, style);
    EXPECT_EQ(choices.front().text, "K 2 / 48,2 MHz");
    EXPECT_EQ(choices.back().text, "free ");
    // The extra entry is the free one at the end, which has no frequency.
    EXPECT_EQ(std::ssize(choices), project.channelPlan.ChannelCount() + 1);
}

TEST_F(SlotOutputsTest, SpacingClassFollowsTheGridAndIsKeptOnlyOnTheCoarseOne) {
    const struct {
        bool fine;
        int frequencyB;
        int item;
        // Frequency A is 4740, so 4800 lies 6 MHz away: class 2, and the raw value becomes 0x32.
        // On the fine grid 4822, 8.2 MHz away, is also class 2, but the raw value stays 0x30.
        int kept;
    } cases[] = {{false, 4800, 2, 2}, {false, 4810, 3, 3}, {false, 0, 3, 0}, {true, 4822, 2, 0},
                 {true, 4815, 2, 0},  {true, 4840, 9, 0},  {true, 0, 1, 0}};
    card.cardType = 192;
    card.outputFrequencyA = Bcd4::FromInt(4740);
    for (const auto& [fine, frequencyB, item, kept] : cases) {
        settings.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters, fine);
        // Set anew for each case, because classifying writes into the low bits of this very field.
        card.modulationA.SetRaw(0x30);
        card.outputFrequencyB = Bcd4::FromInt(frequencyB);
        EXPECT_EQ(ClassifyChannelSpacing(project, settings, slot), item) << frequencyB;
        EXPECT_EQ(card.modulationA.Raw(), 0x30 + kept) << frequencyB;
    }
}

}  // namespace
}  // namespace nexo
