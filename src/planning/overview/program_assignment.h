// Gives a channel of a card the satellite program that the user chose.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// Asks about each other card that already carries the program; No leaves the channel as it was. A name that
// the unit's program list lacks stores nothing; no name at all gives channel A the usual sound settings.
void AssignSlotProgram(ProjectData& project, Settings& settings, Prompter& prompter, SlotId slot,
                       Channel channel, const QString& name);

// Cards don't know the services in what they receive: this takes them from the unit's program list.
void FillStreamNamesFromSatPrograms(ProjectData& project, SlotId slot);

}  // namespace nexo
