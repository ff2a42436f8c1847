// The NIT configuration on its way out of and into the bus controller. The user is told of every failure.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

// Into the project. A read that breaks off among the data changes nothing.
bool ReadNitConfiguration(DeviceLink& link);

// A Kobo 3 is programmed list by list, once it is known to take them all. A Kobo 4 gets the whole project as
// it was last saved.
bool ProgramNitConfiguration(DeviceLink& link);

// The n of "Kobo n".
int KoboNumber(const ProjectData& project);

}  // namespace nexo
