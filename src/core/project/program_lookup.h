// From a card's channel to the satellite program that it receives. Channels are given by index: 0 and 1 are
// A and B, 2 and 3 the extension channels of the quad cards.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

// The index of the base unit's SAT input that feeds a channel; -1 when its card input is open.
int SatInputOfChannel(const ProjectData& project, SlotId slot, int channel);

// Whether the card has an ASI input or a multi-standard tuner in place of this satellite tuner.
bool HasNonSatelliteInput(const ProjectData& project, SlotId slot, Channel input);

// Cards don't store the name of what they receive. This finds it in the unit's program list by input and
// frequency, and stores it with a digital packet's TS-ID and ON-ID. Without a match nothing changes.
void LookUpProgramName(ProjectData& project, SlotId slot, int channel, bool digital = true);

inline void LookUpProgramName(ProjectData& project, SlotId slot, Channel channel, bool digital = true) {
    LookUpProgramName(project, slot, IndexOf(channel), digital);
}

}  // namespace nexo
