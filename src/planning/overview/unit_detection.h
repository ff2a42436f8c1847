// Asks a base unit what it is, before its cards are read or programmed.
#pragma once

#include "core/link/device_link.h"
#include "planning/overview/unit_types.h"

namespace nexo {

enum class Detection {
    Silent,       // leaves the unit's planned type and cards alone
    Interactive,  // gives the unit the device's type, and asks before that drops slots
};

// Stores the unit's version, and returns the model whose slots a run is to visit. Nothing, after a message
// or the user's No, when the run must not start. An external unit is not asked.
std::optional<UnitModel> DetectBaseUnitType(DeviceLink& link, int unit, Detection detection);

}  // namespace nexo
