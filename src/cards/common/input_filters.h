// What a transport-stream card lets through from one input, on all its outputs: service and PID filters
// and their remappings. Switching an input's front end off empties them, after asking.
#pragma once

#include "core/project/card_stream_record.h"
#include "core/prompter.h"

namespace nexo {

bool InputHasFilterEntries(const CardStreamRecord& stream, int input);

// Empty pass filters: nothing passes from the input any more.
void ClearInputFilters(CardStreamRecord& stream, int input);

// Called when the user has just switched the input's front end on or off. False when the user chose to
// keep the filters, and with them the front end.
bool ConfirmDeleteInputPidFilters(Prompter& prompter, CardStreamRecord& stream, int input, bool active);

}  // namespace nexo
