// Fetches the project that a Kobo 4 holds. Both routines have told the user when they return nothing.
#pragma once

#include "core/link/device_link.h"
#include "core/project/bus_controller_record.h"

namespace nexo {

// Fetches the project file and all that it needs into the import folder, and returns the project file's path.
std::optional<QString> ImportProjectFromKobo4(DeviceLink& link);

// The bus controller's settings as they stand in the stored project file.
std::optional<BusControllerRecord> FetchKobo4BusControllerBlock(DeviceLink& link);

}  // namespace nexo
