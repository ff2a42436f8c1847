// The status codes of the transport-stream cards' inputs and outputs, from the state bytes that the card last
// reported. The codes follow the error bits of the card status, and are what the status lines describe.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

// No signal and the wrong stream from the state byte; a hardware fault (0x20) and the wrong stream from the
// auxiliary state byte.
Byte TsInputStatusCode(Byte state, Byte aux);
// The output's symbol-rate fault becomes bit 0, its hardware fault bit 7.
Byte TsOutputStatusCode(Byte state);

}  // namespace nexo
