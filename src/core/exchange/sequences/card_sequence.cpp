/*
 * Runs a table of steps on one card and tells the user of a refused exchange. The link leaves a
 * refusal in unreportedStatus; RunCardSteps clears it before each step, so a failure can't be
 * blamed on an older status.
 */
#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

namespace {

void Report(DeviceLink& link, const QString& device, bool mayBeGone) {
    // Taking the status also clears it, so when a step runs a table of its own, the outer table
    // doesn't report the same refusal again.
    const std::optional<Byte> status = std::exchange(link.unreportedStatus, std::nullopt);
    if (!status)
        return;
    const bool gone = mayBeGone && CommandResult::FromStatus(*status).NoCard();
    link.prompter.ReportError(
        QString("%1:\n\n%2")
            .arg(device, gone ? "The card is not addressable!" : "Error during data communication!"),
        QString::asprintf("Communication error! (0x%.2X)", *status));
}

}  // namespace

void ReportRefusal(DeviceLink& link, SlotId slot) {
    Report(link, QString("%1. Base-unit, %2. Plug-in card").arg(slot.unit + 1).arg(slot.SlotNumber()), true);
}

void ReportRefusal(DeviceLink& link, const QString& device) {
    Report(link, device, false);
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
