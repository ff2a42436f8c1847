// The settings that an eight-slot or one-slot unit keeps itself: what its type allows, and sending them.
#pragma once

#include <optional>

#include "core/link/device_link.h"
#include "core/project/project_data.h"

namespace nexo {

constexpr auto kProgramChangesText = "&Program changes now\nin the base-units.";

bool MayHaveSatInputSwitch(BaseUnitType type);
// Takes away the SAT-input switch, and from an external unit its options.
void ApplyUnitTypeRestrictions(BaseUnitRecord& unit);
// Clears the option bits that mean nothing on a unit of its type.
void KeepOnlyOptionsOfType(BaseUnitRecord& unit);

// Sends inputs, description and switches, and tells the user how it went.
bool ProgramUnitSettings(DeviceLink& link, int unit);

// Whether the unit is set up for two power supplies; nothing when it couldn't be asked.
std::optional<bool> ReadPowerSupplyConfiguration(DeviceLink& link, int unit);
void ProgramPowerSupplyConfiguration(DeviceLink& link, int unit, bool twoSupplies);

}  // namespace nexo
