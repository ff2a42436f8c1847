/*
 * Carries out the steps of a card's read and program sequences over the device link, each as a
 * bool so that a chain of && stops at the first step that fails. The steps that read or write
 * identity and parameters pass their result through Succeeded, which warns of an absent card.
 * OfferTakeOver and RequirePlannedType compare the slot's SlotInfo with the planned type, so
 * ReadIdentity or ProbeCard has to run before them. RestartAllCards stands outside these chains
 * and talks to the user itself.
 */
#include "cards/window/card_run.h"

#include "core/exchange/tables/table_transfer.h"
#include "core/link/base_unit.h"
#include "core/link/unit_commands.h"
#include "core/project/card_status_text.h"

namespace nexo {
namespace {

constexpr Byte kFirstFirmwareWithCardRestart = 0x10;
constexpr int kRestartSteps = 10;

}  // namespace

bool CardRun::At(int percent) {
    progress.SetPosition(percent);
    return true;
}

bool CardRun::Say(const QString& status) {
    progress.SetText(status);
    return true;
}

bool CardRun::Wait(Milliseconds duration) {
    link.clock.WaitMs(duration);
    return true;
}

bool CardRun::StepUpTo(int limit, int stepSize) {
    progress.SetLimit(limit);
    progress.SetStepSize(stepSize);
    return true;
}

// A failed request has been reported already, and leaves the card as it was.
bool CardRun::CommandRestart() {
    return WriteTable(link, slot, TableClass::Command, {TableTag::Restart}).Ok();
}

bool CardRun::AwaitRestart(Milliseconds stepTime) {
    Say("The card is restarted..");
    // The bar moves before each wait: with a stepTime of 500 ms it shows 10, 20 and so on to 100,
    // and the loop ends after 5 s, half a second after reaching 100.
    for (int step = 1; step <= kRestartSteps; ++step)
        At(step * 100 / kRestartSteps) && Wait(stepTime);
    return true;
}

bool CardRun::SayCardRestarted() {
    link.prompter.Show({"The card was restarted!", "Information"});
    return true;
}

bool CardRun::IdentifyUnit() {
    return IdentifyBaseUnit(link, slot);
}

bool CardRun::SupplyUnit() {
    return ProgramRemoteSupply(link, slot.unit, SupplyTransfer::WriteIfPending);
}

bool CardRun::ReadIdentity() {
    return Succeeded(ReadCardIdentity(link, slot));
}

bool CardRun::ProbeCard() {
    const Received<CardParameterBlock> block = ReadCardParametersToBuffer(link, slot);
    if (!Succeeded(block))
        return false;
    // Reached only after a good read, so a failed one leaves Probed() with the block it held
    // before.
    probed_ = block.value;
    link.project.SlotInfo(slot).cardType = probed_.cardType;
    return true;
}

bool CardRun::ProbeForProgramming() {
    const Received<CardParameterBlock> block = ReadCardParametersToBuffer(link, slot);
    if (!Succeeded(block))
        return false;
    probed_ = block.value;
    // Compares the block just read instead of calling IsPlannedType, which looks at SlotInfo, and
    // this step does not update that.
    return probed_.cardType == link.project.TypeOf(slot) || RefuseOtherType();
}

bool CardRun::OfferTakeOver() {
    if (IsPlannedType())
        return true;
    // Ends the chain even when the user accepts, since the slot's planned type has then changed
    // under the running sequence. The window asks TookOver() afterwards and reopens for the new
    // type.
    tookOver_ = AskTakeOverIdentifiedType(link.prompter, link.project, slot);
    return false;
}

bool CardRun::RequirePlannedType() {
    return IsPlannedType() || RefuseOtherType();
}

bool CardRun::RefuseOtherType() {
    link.prompter.Warn("The selected card type and the installed card type are not equal!",
                       QString("%1. Plug-in card").arg(slot.SlotNumber()));
    return false;
}

bool CardRun::ReadParameters() {
    return Succeeded(ReadCardParameters(link, slot));
}

bool CardRun::WriteParameters() {
    return Succeeded(WriteCardParameters(link, slot));
}

bool CardRun::Succeeded(CommandResult result) {
    if (result.NoCard()) {
        // The pending status is dropped because this warning takes its place; the window calls
        // ReportRefusal after a sequence that did not succeed.
        link.unreportedStatus.reset();
        link.prompter.Warn("The card is not addressable!", "Information!");
    }
    return result.Ok();
}

bool CardRun::IsPlannedType() const {
    return link.project.SlotInfo(slot).cardType == link.project.TypeOf(slot);
}

void RestartAllCards(DeviceLink& link, SlotId slot) {
    DeviceVersion& version = link.project.baseUnitInfo[slot.unit].version;
    // Fills version, a reference into the project, so it must come before the firmware is compared
    // below.
    if (ReadBaseUnitInfo(link, BusDevice::Unit(link.project, slot.unit), version).Failed())
        return;
    // Firmware 0x0F leads to the question and the plural message, 0x10 restarts the one card
    // without asking. The command sent is the same in both cases.
    const bool single = version.firmware >= kFirstFirmwareWithCardRestart;
    if (!single && !link.prompter.AskYesNo(
                       "All plug-in cards of the actual base-unit\nwill be restarted!\n\nDo restart?",
                       "Restart the cards?"))
        return;
    if (RestartCard(link, slot).Ok())
        link.prompter.Show(
            {single ? "The card has been restarted!" : "The cards have been restarted!", "Information"});
}

}  // namespace nexo
