/*
 * Checks and empties the four lists that each output keeps for an input, and ties both steps
 * together so that the user is asked first when entries exist.
 */
#include "cards/common/input_filters.h"

namespace nexo {

bool InputHasFilterEntries(const CardStreamRecord& stream, int input) {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (stream.serviceFilter[output][input].count != 0 || stream.pidFilter[output][input].count != 0 ||
            stream.serviceRemap[output][input].count != 0 || stream.pidRemap[output][input].count != 0)
            return true;
    }
    return false;
}

void ClearInputFilters(CardStreamRecord& stream, int input) {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        // With Drop set, an empty list would hold nothing back; with it cleared, the empty list
        // lets nothing through. Zeroing the count is enough to empty a list.
        stream.serviceFilter[output][input].flags.Clear(FilterFlag::Drop);
        stream.serviceFilter[output][input].count = 0;
        stream.pidFilter[output][input].flags.Clear(FilterFlag::Drop);
        stream.pidFilter[output][input].count = 0;
        stream.serviceRemap[output][input].count = 0;
        stream.pidRemap[output][input].count = 0;
    }
}

bool ConfirmDeleteInputPidFilters(Prompter& prompter, CardStreamRecord& stream, int input, bool active) {
    // Switching on, or switching off without entries, needs no question. Input 1 is named "B" in
    // it.
    if (active || !InputHasFilterEntries(stream, input))
        return true;
    if (!prompter.AskOkCancel(QString("All PID-Filter for Input %1 will be deleted!").arg(QChar('A' + input)),
                              "Information", Icon::Information))
        return false;
    ClearInputFilters(stream, input);
    return true;
}

}  // namespace nexo
