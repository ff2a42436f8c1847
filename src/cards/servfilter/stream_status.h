// The fields in which a service-filter card shows the status of its inputs and outputs.
#pragma once

#include "cards/window/input_status_line.h"
#include "core/project/project_data.h"

namespace nexo {

class CLabel;

// The codes are the shared TsInputStatusCode and TsOutputStatusCode; the shared ShowInputStatusLine writes
// a line from such a code, given input 0 and the hardware flags.

// A sunken field for one status line.
CLabel* MakeStatusField(const QString& name);

}  // namespace nexo
