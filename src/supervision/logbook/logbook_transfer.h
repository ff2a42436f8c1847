// Reading and deleting the logbook that a card keeps.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "supervision/logbook/logbook_entry.h"

namespace nexo {

inline constexpr auto kLogbookCaption = "Logbook!";

// All of it or, after a message, nothing. The status text of a failed exchange stays.
std::optional<CardLogbook> ReadCardLogbook(DeviceLink& link, SlotId slot, Progress& progress);

CommandResult DeleteCardLogbook(DeviceLink& link, SlotId slot);

}  // namespace nexo
