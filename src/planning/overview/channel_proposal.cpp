#include "planning/overview/channel_proposal.h"

#include "planning/overview/channel_lists.h"
#include "planning/overview/channel_map.h"
#include "planning/overview/channel_store.h"

namespace nexo {
namespace {

constexpr CardTypeSet GetsSecondChannelProposed =
    HasSecondOutputPair | CardTypeSet{{202, 205}, 228, 229, {249, 252}};
constexpr CardTypeSet NeedsNoOutputChannel =
    HasAsiOutput | CardTypeSet{kUnknownCard, kCardWithoutParameters, 86, 88};

enum class Settled { Kept, Proposed, NoRoom };

// A card that reaches no channel of the plan gets the closing "free".
const ChannelChoice* FirstFreeChoice(const ProjectData& project, SlotId slot, const ChannelList& list) {
    if (list.choices.size() == 1)
        return &list.choices.front();
    const ChannelMap map = ChannelMap::Reserved(project);
    const auto found = std::ranges::find_if(list.choices, [&](const ChannelChoice& choice) {
        return choice.planIndex != kFreeChannelIndex && !map.IsTakenFor(project.Card(slot), choice.planIndex);
    });
    return found == list.choices.end() ? nullptr : &*found;
}

Settled Settle(ProjectData& project, Prompter& prompter, SlotId slot, Channel channel) {
    const ChannelList list = ListOutputChannels(project, slot, channel);
    if (list.selected)
        StoreOutputChannel(project, slot, channel, list.choices[*list.selected]);
    if (list.selected || list.choices.empty())
        return Settled::Kept;

    const ChannelChoice* proposal = FirstFreeChoice(project, slot, list);
    if (!proposal) {
        prompter.Inform("In this frequency range all output channels are in use!", "Information!");
        return Settled::NoRoom;
    }
    StoreOutputChannel(project, slot, channel, *proposal);
    return proposal->planIndex == kFreeChannelIndex ? Settled::Kept : Settled::Proposed;
}

}  // namespace

bool SettleOutputChannels(ProjectData& project, Prompter& prompter, SlotId slot) {
    NameFmOutputs(project.Card(slot));
    const Settled first = Settle(project, prompter, slot, Channel::A);
    if (first != Settled::NoRoom && GetsSecondChannelProposed(project.TypeOf(slot)))
        Settle(project, prompter, slot, Channel::B);
    return first == Settled::Proposed;
}

bool LacksOutputChannel(const CardRecord& card) {
    return card.channelNameA.IsEmpty() && !NeedsNoOutputChannel(card.cardType);
}

void NameFmOutputs(CardRecord& card) {
    if (!HasFmOutput(card.cardType) || card.channelNameA == kFreeChannel)
        return;
    card.channelNameA.SetBytes(kFmChannel);
    card.channelNameB.SetBytes(kFmChannel);
}

}  // namespace nexo
