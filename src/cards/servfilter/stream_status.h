// The status lines of the inputs and outputs of a service-filter card, from the state bytes that the card
// last reported. The codes follow the error bits of the card status.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

class CLabel;

// No signal and the wrong stream from the state byte; a hardware fault (0x20) and the wrong stream from the
// detail byte.
Byte InputStatusCode(Byte state, Byte detail);
// The output's symbol-rate fault becomes bit 0, its hardware fault bit 7.
Byte OutputStatusCode(Byte state);

// The shared ShowInputStatusLine writes a line from such a code, given input 0 and the hardware flags.

// A sunken field for one status line.
CLabel* MakeStatusField(const QString& name);

}  // namespace nexo
