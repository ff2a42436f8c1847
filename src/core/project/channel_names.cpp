/*
 * Looks up an output's frequency in the channel plan and stores the channel's name where the card
 * type keeps it: in the channel fields, in the stream record or in the quad AV view. The output
 * number and the card type select the place. The column says which frequency of a channel is
 * compared, and an output that goes by another column may keep its name.
 */
#include "core/project/channel_names.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr CardTypeSet IsOutsideChannelPlan{114};
constexpr CardTypeSet IsTwinTerrestrialCard{160, 161};

std::string_view NameOf(const ChannelPlan& plan, Bcd4 frequency, ChannelColumn column) {
    const ChannelTableEntry* entry = plan.FindByFrequency(frequency, column);
    return entry ? entry->Name(column).View() : kFreeChannel;
}

void NameChannel(const ChannelPlan& plan, CardRecord& card, Channel channel, ChannelColumn column) {
    // The members are references, so writing through this constant still changes the card.
    const ChannelFields fields = card[channel];
    // Channel B can be analogue only on the twins 160 and 161. An analogue output is looked up by
    // its vision carrier, whichever column the caller passed.
    const CardTypeSet& canBeAnalog = channel == Channel::A ? IsTerrestrialCard : IsTwinTerrestrialCard;
    if (canBeAnalog(card.cardType) && fields.flags.Has(ChannelFlag::VisionCarrier))
        column = ChannelColumn::VisionCarrier;
    fields.channelName.SetBytes(NameOf(plan, fields.outputFrequency, column));
}

void NameExtensionOutput(ProjectData& project, SlotId slot, int output, ChannelColumn column) {
    const bool isAnalog = IsQuadTcCard(project.TypeOf(slot));
    // A call for the other column must leave the name alone, or a lookup in the wrong column could
    // replace it with "free".
    if (column != (isAnalog ? ChannelColumn::VisionCarrier : ChannelColumn::Centre))
        return;
    CardStreamRecord& stream = project.Stream(slot);
    const Bcd4 frequency = isAnalog ? stream.transcoder.outputs[output].pictureCarrier
                                    : stream.extensionOutput[output].frequency;
    stream.extensionNames[output].channelName.SetBytes(NameOf(project.channelPlan, frequency, column));
}

}  // namespace

void FrequencyToChannelName(ProjectData& project, SlotId slot, int output, ChannelColumn column) {
    CardRecord& card = project.Card(slot);
    // The remainder maps the third and fourth outputs back to A and B, which selects secondA or
    // secondB further down.
    const Channel channel = kBothChannels[output % kFirstExtensionChannel];
    if (IsOutsideChannelPlan(card.cardType)) {
        card.channelNameA.SetBytes(kFreeChannel);
    } else if (output < kFirstExtensionChannel) {
        NameChannel(project.channelPlan, card, channel, column);
    } else if (HasExtensionOutputs(card.cardType)) {
        NameExtensionOutput(project, slot, output, column);
    } else if (IsQuadAvModulator(card.cardType) && column == ChannelColumn::VisionCarrier) {
        // Only this card keeps a third and fourth output in its record. On the other cards that name four
        // outputs these bytes hold channel A's program names, which a channel name or "free" would replace.
        QuadAvView::SecondOutput& second = card.As<QuadAvView>()[channel];
        second.channelName.SetBytes(NameOf(project.channelPlan, second.outputFrequency, column));
    }
}

}  // namespace nexo
