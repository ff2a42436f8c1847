#include "planning/overview/channel_proposal.h"

#include "core/project/card_stream_record.h"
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

// The plan entries that a proposal for channel A takes, though it is not stored yet.
struct Proposed {
    int first = kFreeChannelIndex;
    int count = 0;

    bool Holds(int index) const {
        return first != kFreeChannelIndex && index >= first && index < first + count;
    }
};

// In list order; the closing "free " or "FM " is never taken, so a range whose channels are all in use
// offers that.
const ChannelChoice* FirstFreeChoice(const ProjectData& project, SlotId slot, const ChannelList& list,
                                     Proposed proposedA) {
    const ChannelMap map = ChannelMap::Reserved(project);
    const auto found = std::ranges::find_if(list.choices, [&](const ChannelChoice& choice) {
        return choice.planIndex == kFreeChannelIndex ||
               !(map.IsTakenFor(project.Card(slot), choice.planIndex) || proposedA.Holds(choice.planIndex));
    });
    return found == list.choices.end() ? nullptr : &*found;
}

// The channel that the lists show for this output, which the user has not confirmed. The second list of a
// card with extension outputs (149, 150, 192, 195, 198 to 201, 206) shows their channel, read from the
// extension block, so that name is the one cleared: clearing channel B's bytes instead would drop a name
// that this list never showed and leave the proposal's channel stored as if it had been confirmed.
void ClearStoredChannel(ProjectData& project, SlotId slot, Channel channel) {
    CardRecord& card = project.Card(slot);
    if (channel == Channel::A)
        return card.channelNameA.Clear();
    if (HasExtensionOutputs(card.cardType))
        return project.Stream(slot).extensionNames[kFirstExtensionChannel].channelName.Clear();
    card.channelNameB.Clear();
}

// A proposal for channel A is noted in proposedA, which a proposal for channel B keeps clear of.
Settled Settle(ProjectData& project, Prompter& prompter, SlotId slot, Channel channel, ListedChannel listed,
               std::optional<QString>& proposal, Proposed& proposedA) {
    const ChannelList list = ListOutputChannels(project, slot, channel);
    if (list.selected && listed == ListedChannel::Retuned)
        StoreOutputChannel(project, slot, channel, list.choices[*list.selected]);
    if (list.selected || list.choices.empty())
        return Settled::Kept;

    const ChannelChoice* first = FirstFreeChoice(project, slot, list, proposedA);
    if (!first) {
        prompter.Inform("In this frequency range all output channels are in use!", "Information!");
        return Settled::NoRoom;
    }
    ClearStoredChannel(project, slot, channel);
    proposal = first->text;
    const CardTypeCode type = project.TypeOf(slot);
    if (channel == Channel::A)
        proposedA = {first->planIndex, HasFourAdjacentOutputs(type)   ? 4
                                       : HasIndependentChannelB(type) ? 1
                                                                      : 2};
    return Settled::Proposed;
}

}  // namespace

ChannelProposals SettleOutputChannels(ProjectData& project, Prompter& prompter, SlotId slot,
                                      ListedChannel listed) {
    NameFmOutputs(project.Card(slot));
    ChannelProposals proposals;
    Proposed proposedA;
    const Settled first = Settle(project, prompter, slot, Channel::A, listed, proposals[0], proposedA);
    if (first != Settled::NoRoom && GetsSecondChannelProposed(project.TypeOf(slot)))
        Settle(project, prompter, slot, Channel::B, listed, proposals[1], proposedA);
    return proposals;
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
