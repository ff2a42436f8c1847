// A Kobo 4 keeps its own copy of the project file and of every file that the project needs.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"

namespace nexo {

// Replaces that copy by the files as they were last saved, logging in where needed. Details of a local fault
// or a failed login have been shown; that the transmission failed is for the caller to say.
CommandResult TransmitProjectToKobo4(DeviceLink& link, Progress& progress);
CommandResult TransmitProjectToKobo4(DeviceLink& link);

}  // namespace nexo
