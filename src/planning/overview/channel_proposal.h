// Brings the output channels of a slot into line with its card type.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// The channels that the overview proposes for channels A and B, by the text of their list entries.
using ChannelProposals = std::array<std::optional<QString>, 2>;

// What becomes of a stored channel that the card can reach.
enum class ListedChannel {
    Retuned,  // stored anew, which tunes it and its followers to the plan for the card's type
    Kept,     // only shown: the frequencies that the card's window or the card itself set stay
};

// A channel that the card can reach is retuned after a change of the card's type, and kept otherwise. In
// place of any other the slot is offered the first free one, and its stored channel is cleared: the
// proposal is stored only once the user confirms it, so that nothing is tuned to a channel never checked.
ChannelProposals SettleOutputChannels(ProjectData& project, Prompter& prompter, SlotId slot,
                                      ListedChannel listed);

// Whether the card needs an output channel from the overview, and has none.
bool LacksOutputChannel(const CardRecord& card);

// The outputs of an FM card are not in the plan, and go by the name "FM".
void NameFmOutputs(CardRecord& card);

}  // namespace nexo
