// What comes before a base unit's cards are read or programmed: who it is, and how its inputs are fed.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

// Stores the version and type of the slot's unit in the project. False, after a message, when the device is
// silent or no base unit, or is a five-slot unit that lacks the slot. An external unit is not asked.
[[nodiscard]] bool IdentifyBaseUnit(DeviceLink& link, SlotId slot);

enum class SupplyTransfer {
    Read,
    Write,
    WriteIfPending,  // only when the settings have changed, or were loaded, since the last transfer
};

// Transfers the unit's SAT inputs, description and remote-supply switches, as far as its type has them.
[[nodiscard]] bool ProgramRemoteSupply(DeviceLink& link, int unit, SupplyTransfer transfer);

// Only the unit's configBits: its SAT input switch and the number of its power supplies.
[[nodiscard]] bool ReadUnitConfiguration(DeviceLink& link, int unit);

}  // namespace nexo
