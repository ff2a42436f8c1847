/*
 * Asks before it empties the filters and remappings of an input just switched off; an input
 * switched on, or one without entries, needs no question, and a refusal leaves the records
 * untouched.
 */
#include "cards/routing/input_filters.h"

#include "cards/routing/offline_routing.h"

namespace nexo {

bool ConfirmDeleteInputPidFilters(Prompter& prompter, CardStreamRecord& stream, int input, bool active,
                                  int outputs) {
    if (active || !HasRoutingEntries(stream, input, outputs))
        return true;
    if (!prompter.AskOkCancel(QString("All PID-Filter for Input %1 will be deleted!").arg(QChar('A' + input)),
                              "Information", Icon::Information))
        return false;
    ClearRoutesOfInput(stream, input, outputs);
    return true;
}

}  // namespace nexo
