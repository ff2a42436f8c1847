// Reads the bus controller into the project and programs it from there. A Kobo 1 to 3 takes its settings
// group by group, as far as its firmware knows them; a Kobo 4 holds them in its copy of the project.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/base_unit_record.h"
#include "core/project/bus_controller_record.h"

namespace nexo {

// "Version 01.23"
QString ControllerVersionText(DeviceVersion version);

// Takes over whichever generation is connected. A read that fails changes nothing.
bool ReadBusController(DeviceLink& link, Progress& progress);

enum class ControllerProgramming { Done, Failed, IdentCodeMissing };

// `entered` becomes the project's record once the right controller has answered. The user has been told the
// outcome.
ControllerProgramming ProgramBusController(DeviceLink& link, Progress& progress,
                                           const BusControllerRecord& entered);

}  // namespace nexo
