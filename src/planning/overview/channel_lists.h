// The output channels that the overview offers for a slot, and which of them the slot has.
#pragma once

#include "core/project/output_channels.h"

namespace nexo {

struct ChannelList {
    std::vector<ChannelChoice> choices;
    std::optional<int> selected;  // nothing while the slot has no channel, or one that isn't offered
    bool enabled = false;
};

// Of the first or second list of a slot. Changes nothing.
ChannelList ListOutputChannels(const ProjectData& project, SlotId slot, Channel channel);

// The stored channel as the lists show it; empty when there is nothing to show.
QString FormatSlotChannelText(const ProjectData& project, SlotId slot, Channel channel);

}  // namespace nexo
