// What the Quad-R card's status lines show: one code for each of its four receiving channels and for each of
// its two RF outputs, taken from the status table that the card last reported.
#pragma once

#include "core/project/unit_status_record.h"

namespace nexo {

// Nothing while the card has not reported that channel.
std::optional<Byte> QuadRChannelStatusCode(const SlotStatus& status, int channel);
std::optional<Byte> QuadROutputStatusCode(const SlotStatus& status, int output);

// Whether the card has faults of its inputs (or of its board) to report.
bool HasInputErrorInfo(const SlotStatus& status);
bool HasOutputErrorInfo(const SlotStatus& status);

}  // namespace nexo
