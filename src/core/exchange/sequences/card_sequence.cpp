#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

void ReportRefusal(DeviceLink& link, SlotId slot) {
    const std::optional<Byte> status = std::exchange(link.unreportedStatus, std::nullopt);
    if (!status)
        return;
    const bool gone = CommandResult::FromStatus(*status).NoCard();
    link.prompter.ReportError(
        QString("%1. Base-unit, %2. Plug-in card:\n\n%3")
            .arg(slot.unit + 1)
            .arg(slot.SlotNumber())
            .arg(gone ? "The card is not addressable!" : "Error during data communication!"),
        QString::asprintf("Communication error! (0x%.2X)", *status));
}

bool RunCardSteps(std::span<const CardStep> steps, const StepTarget& run) {
    const CardTypeCode type = run.Card().cardType;
    for (const CardStep& step : steps) {
        run.link.unreportedStatus.reset();
        if (step.types(type) && !step.run(run)) {
            ReportRefusal(run.link, run.slot);
            return false;
        }
    }
    return true;
}

}  // namespace nexo
