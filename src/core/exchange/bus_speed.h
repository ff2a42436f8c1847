// The speed of the bus, which is raised for the long XML transfers.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

enum class BusSpeed { Normal = 19200, Medium = 57600, Fast = 115200 };

// Switches the unit, the bus controller if there is one, and then our own port. Behind a controller that
// can't switch, everything stays as it is, and that is no failure.
CommandResult SetBusBaudRate(DeviceLink& link, int unit, BusSpeed speed);

// Runs the exchange at the fast speed, and goes back to the normal one however it ends.
CommandResult AtFastBusSpeed(DeviceLink& link, int unit, const std::function<CommandResult()>& exchange);

}  // namespace nexo
