// Reading and programming the whole configuration of a transport-stream card. Both do nothing for other
// cards, stop at the first failure, and step the progress bar up to its limit.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/slot_id.h"

namespace nexo {

// Ends with the card's status. What was read before a failure stays in the project.
CommandResult ReadTsCardTables(DeviceLink& link, SlotId slot, Progress& progress);

// Reads the levels of the output records first, while the project has none from the card.
CommandResult WriteTsCardTables(DeviceLink& link, SlotId slot, Progress& progress);

// Reads the levels of the output records again once the project has them from the card, so that a level
// trimmed on the device since then goes out with the tables as the card has it. Nothing while it has none,
// as the tables then read them themselves. Both keep the levels that the user chose in a level window.
CommandResult RereadKnownTableLevels(DeviceLink& link, SlotId slot, Progress& progress);

}  // namespace nexo
