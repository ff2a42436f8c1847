// Builds the base units' satellite program lists from the databases that their SAT inputs name.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"
#include "platform/data_folder.h"

namespace nexo {

// Rebuilds project.satPrograms[unit]. A missing or invalid database is reported and ends the load; what
// was read until then stays.
void LoadUnitSatellitePrograms(Prompter& prompter, const DataFolder& folder, ProjectData& project, int unit);

// The same for every unit in use.
void LoadAllSatellitePrograms(Prompter& prompter, const DataFolder& folder, ProjectData& project);

}  // namespace nexo
