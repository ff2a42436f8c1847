// Which card types a slot can be given, and what a type does to the slot's records.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"

namespace nexo {

// So that a further card of a type that the project uses can always be planned.
void FavourUsedCardTypes(const ProjectData& project, Settings& settings);

// Indices in CardTypes(): the favoured types that fit the slot's unit, and in any case the slot's own. So a
// type that the unit does not offer (a type 77 read on a five-slot unit) is shown and kept: a list without it
// would show its first entry, and taking that over would store another type, or "unknown", which clears the
// card that was just read.
std::vector<int> AllowedCardTypes(const ProjectData& project, const Settings& settings, SlotId slot);

// Gives the slot the type that the user chose, with the defaults that the change calls for.
void ApplySlotCardType(ProjectData& project, SlotId slot, const CardTypeEntry& entry);

// Drops what the slot's type has no use for and aligns what it keeps twice. For after anything that may
// have changed the type or filled the records: a choice, a read, a card window. It goes by the type that the
// record holds, never by what a list shows, for the reason above.
void TidySlotRecords(ProjectData& project, SlotId slot);

}  // namespace nexo
