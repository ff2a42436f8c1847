// Old firmware of some QAM twins shows a fault that an update cures.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// When a card of the unit, or the card of the slot, last reported that fault, names all card types of the
// project that should be updated.
void ShowFirmwareUpdateAdvice(const ProjectData& project, Prompter& prompter, int unit);
void ShowFirmwareUpdateAdvice(const ProjectData& project, Prompter& prompter, SlotId slot);

}  // namespace nexo
