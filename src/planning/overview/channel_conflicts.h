// Asks before an output channel is given away twice.
#pragma once

#include "core/project/output_channels.h"
#include "core/prompter.h"

namespace nexo {

// Whether a choice from the first or second list of a slot is free, or the user wants it all the same.
// Changes no record. The user may switch these questions off in the settings.
[[nodiscard]] bool CheckChannelAssignment(const ProjectData& project, Settings& settings, Prompter& prompter,
                                          SlotId slot, Channel channel, const ChannelChoice& choice);

}  // namespace nexo
