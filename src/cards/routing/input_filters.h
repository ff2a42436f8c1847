// Switching an input's front end off empties what the outputs take from it, after asking.
#pragma once

#include "core/project/card_stream_record.h"
#include "core/prompter.h"

namespace nexo {

// Called when the user has just switched the input's front end on or off. False when the user chose to
// keep the filters, and with them the front end. Only the first `outputs` outputs count.
bool ConfirmDeleteInputPidFilters(Prompter& prompter, CardStreamRecord& stream, int input, bool active,
                                  int outputs = kStreamOutputCount);

}  // namespace nexo
