#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

bool RunCardSteps(std::span<const CardStep> steps, const StepTarget& run) {
    const CardTypeCode type = run.Card().cardType;
    for (const CardStep& step : steps) {
        if (step.types(type) && !step.run(run))
            return false;
    }
    return true;
}

}  // namespace nexo
