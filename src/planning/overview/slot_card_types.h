// Which card types a slot can be given, and what a type does to the slot's records.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"

namespace nexo {

// So that a further card of a type that the project uses can always be planned.
void FavourUsedCardTypes(const ProjectData& project, Settings& settings);

// Indices in CardTypes(): the favoured types that fit the slot's unit, and in any case the slot's own.
std::vector<int> AllowedCardTypes(const ProjectData& project, const Settings& settings, SlotId slot);

// Gives the slot the type that the user chose, with the defaults that the change calls for.
void ApplySlotCardType(ProjectData& project, SlotId slot, const CardTypeEntry& entry);

// Drops what the slot's type has no use for and aligns what it keeps twice. For after anything that may
// have changed the type or filled the records: a choice, a read, a card window.
void TidySlotRecords(ProjectData& project, SlotId slot);

}  // namespace nexo
