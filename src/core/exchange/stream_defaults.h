// The settings that a card type's window doesn't offer, but that the card gets all the same.
#pragma once

#include "core/project/card_stream_record.h"

namespace nexo {

// Gives them their fixed values. Tuning, names, filters and remapping lists stay.
void ResetCardStreamRecord(CardStreamRecord& stream, CardTypeCode type);

// Before a card's tables are built: that reset for the types that need it, and no SI processing for the
// ports of a router that are not outputs.
void ApplyFixedStreamSettings(CardStreamRecord& stream, CardTypeCode type);

}  // namespace nexo
