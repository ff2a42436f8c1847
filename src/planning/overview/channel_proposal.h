// Brings the output channels of a slot into line with its card type.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// A channel that the card can reach is stored anew, which retunes it and its followers for this type. In
// place of any other the slot gets the first free one. Returns whether channel A is such a proposal.
bool SettleOutputChannels(ProjectData& project, Prompter& prompter, SlotId slot);

// Whether the card needs an output channel from the overview, and has none.
bool LacksOutputChannel(const CardRecord& card);

// The outputs of an FM card are not in the plan, and go by the name "FM".
void NameFmOutputs(CardRecord& card);

}  // namespace nexo
