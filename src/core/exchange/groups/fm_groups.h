// The programs of the multi-program FM cards. Each routine stops at its first failed frame, and steps the bar
// once a frame. Identify the card first: the firmware version decides what travels.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/slot_id.h"

namespace nexo {

// The services that the programs carry, and their names.
bool ReadProgramNames(DeviceLink& link, SlotId slot, Progress& progress);
bool WriteProgramNames(DeviceLink& link, SlotId slot, Progress& progress);

// The programs' options and RDS PIDs.
bool ReadProgramGroup22(DeviceLink& link, SlotId slot, Progress& progress);
bool WriteProgramGroup23(DeviceLink& link, SlotId slot, Progress& progress);

// The programs' RDS data.
bool ReadProgramGroup26(DeviceLink& link, SlotId slot, Progress& progress);
bool WriteProgramGroup27(DeviceLink& link, SlotId slot, Progress& progress);

// Flags, hub and frequency of the programs after the second, for which the parameter block has no room.
bool ReadFmCardGroup00(DeviceLink& link, SlotId slot);
bool WriteFmCardGroup01(DeviceLink& link, SlotId slot);

// The source of the RDS clock time. The read leaves the time of the last synchronisation in live.cardClock.
bool ReadCardGroupA2(DeviceLink& link, SlotId slot, Progress& progress);
bool WriteCardGroupA3(DeviceLink& link, SlotId slot, Progress& progress);

}  // namespace nexo
