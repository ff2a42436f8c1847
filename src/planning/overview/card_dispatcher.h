// Hands a slot over to the settings window of its card's family.
#pragma once

#include "planning/overview/card_windows.h"
#include "planning/overview/channel_proposal.h"

namespace nexo {

// Offers to read the type of an unknown card, insists on an output channel, and runs one window after the
// other for as long as each asks for a successor. Afterwards the slot's records are tidied, and the channels
// that the overview proposes in place of those that the card can no longer reach are returned; nothing
// when no window was run.
std::optional<ChannelProposals> OpenCardDialog(Context& context, SlotId slot, const CardWindows& windows,
                                               QWidget* parent);

}  // namespace nexo
