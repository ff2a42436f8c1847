// What the four state lamps of a slot show.
#pragma once

#include "core/project/project_data.h"
#include "ui/lamp.h"

namespace nexo {

// Nothing for a lamp that the card has no use for.
using SlotLamps = std::array<std::optional<LampState>, kMaxCardChannels>;

SlotLamps SlotLampStates(const ProjectData& project, SlotId slot);

}  // namespace nexo
