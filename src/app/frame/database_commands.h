// The handlers of the satellite database commands.
#pragma once

#include "app/frame/command_table.h"
#include "databases/satellites/satellite_folder.h"

namespace nexo {

void EditAnalogPrograms(Shell& shell, DatabaseSource source);
void EditDigitalPrograms(Shell& shell, DatabaseSource source);
void ManageSatelliteDatabases(Shell& shell);
// Between the local databases and those of the imported project.
void SwitchSatelliteDatabases(Shell& shell);
void SynchronizePrograms(Shell& shell);

}  // namespace nexo
