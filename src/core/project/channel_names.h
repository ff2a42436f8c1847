// Naming a card's output after the channel of the plan that has its frequency.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

// Stores the name of output 0 to 3, or "free" when the plan has no such frequency. Outputs that the card
// doesn't have, or doesn't name by this column, are left alone.
void FrequencyToChannelName(ProjectData& project, SlotId slot, int output, ChannelColumn column);

inline void FrequencyToChannelName(ProjectData& project, SlotId slot, Channel channel, ChannelColumn column) {
    FrequencyToChannelName(project, slot, IndexOf(channel), column);
}

}  // namespace nexo
