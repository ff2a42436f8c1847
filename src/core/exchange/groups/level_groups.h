// The output levels of the cards that exchange them as a parameter group.
#pragma once

#include "core/link/device_link.h"
#include "core/project/card_type_set.h"
#include "core/project/slot_id.h"

namespace nexo {

inline constexpr CardTypeSet HasLevelGroup{
    77,  87,         88,         91,         92,         98,         108,        109, 113,       {120, 124},
    128, {130, 132}, {144, 148}, {160, 162}, {208, 216}, {218, 221}, {224, 231}, 242, {244, 247}};

// Both mark the record's levels as the card's own, also on a card that has none, though not on a card that
// keeps them in its output records. On the eight-program FM cards they begin with CheckRfLevelSupport.
bool ReadCardGroupA4(DeviceLink& link, SlotId slot);
bool WriteCardGroupA5(DeviceLink& link, SlotId slot);

// Before programming: levels that never came from the card are all zeros and must not replace its own.
// Those that the user chose in a level window are programmed as chosen.
bool ReadLevelsUnlessKnown(DeviceLink& link, SlotId slot);

// Before programming the whole head-end: levels that the card once had may since have been trimmed on the
// device, and those it never gave are the plan's zeros, so both are read and written back as the card has
// them. Those that the user chose in a level window are programmed as chosen.
bool ReadLevelsKeepingChosen(DeviceLink& link, SlotId slot);

// Identifies an FM card, and refuses levels above 0 dB when it is too old for them.
bool CheckRfLevelSupport(DeviceLink& link, SlotId slot);

}  // namespace nexo
