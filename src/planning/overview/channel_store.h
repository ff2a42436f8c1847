// Turns the choice of an output channel into the names and frequencies of all outputs that follow from it.
#pragma once

#include "core/project/output_channels.h"

namespace nexo {

inline constexpr CardTypeSet HasSeveralOutputs{80, 83, 85, 87, 88, 91, 92, {112, 255}};

// A choice from the slot's first or second list.
void StoreOutputChannel(ProjectData& project, SlotId slot, Channel channel, const ChannelChoice& choice);

}  // namespace nexo
