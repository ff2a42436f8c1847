// Moving every setting from a failed card to a spare of the same type. Both stop at the first failure, except
// that the read goes on past the tables or XML settings that a failed card does not give.
#pragma once

#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

// Everything besides the parameter block, which must have been read already.
[[nodiscard]] bool ReadFailedCardSettings(const StepTarget& failed);

// Everything besides the parameter block, which is to follow. An MTP card is left in its PC mode.
[[nodiscard]] bool ProgramSpareCardSettings(const StepTarget& spare);

}  // namespace nexo
