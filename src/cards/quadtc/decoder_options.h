// Copying the options of one transcoder output to others: what belongs to the output's program stays.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

struct DecoderOutput {
    SlotId slot;
    int output;  // 0 to 3
};

// The destination keeps its input and leaves PID mode; it takes the source card's time source.
void CopyDecoderOptions(ProjectData& project, DecoderOutput destination, DecoderOutput source);

// The other cards of the project with the same type as this one, in the order of units and slots.
std::vector<SlotId> CardsOfTheSameType(const ProjectData& project, SlotId slot);

}  // namespace nexo
