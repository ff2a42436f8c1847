// The steps that the read and program sequences of all card windows share. Each returns whether to go on,
// so a family writes its sequence, in its own order, as one chain:
//
//     return run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() && run.OfferTakeOver() &&
//     ...
#pragma once

#include "core/link/card_commands.h"
#include "core/progress.h"

namespace nexo {

class CardRun {
public:
    CardRun(DeviceLink& link, SlotId slot, Progress& progress) : link(link), slot(slot), progress(progress) {}

    // These only show progress or wait, and always go on.
    bool At(int percent);
    bool Say(const QString& status);
    bool SayProgramming() { return Say("Programming the card parameters..."); }
    bool SayStored() { return Say("The parameters are stored!"); }
    bool SayRestarted() { return Say("The card is restarted!"); }
    bool Wait(Milliseconds duration);
    // For a routine that steps the bar itself, up to the limit.
    bool StepUpTo(int limit, int stepSize);

    bool IdentifyUnit();
    // Sends the unit's SAT inputs and remote supply, if that is still due since the project was loaded.
    bool SupplyUnit();

    // Both tell the user of an empty slot and leave the installed type in the slot's SlotInfo.
    bool ReadIdentity();
    // For the older cards, which only give their type with their parameters. The record stays as it is.
    bool ProbeCard();
    // The same before programming, going on only when the installed type is the planned one. It reads into
    // a scratch block alone: the slot's SlotInfo keeps what the last identification put there.
    bool ProbeForProgramming();
    const CardParameterBlock& Probed() const { return probed_; }

    // Both go on only when the installed type is the planned one. Reading offers to take it over instead.
    bool OfferTakeOver();
    bool RequirePlannedType();
    bool TookOver() const { return tookOver_; }

    // Ends the sequence where it stands: the window then leaves its status line, bar and pages as they are.
    bool Halt() {
        halted_ = true;
        return false;
    }
    bool Halted() const { return halted_; }

    bool ReadParameters();
    bool WriteParameters();

    // For the cards that restart on a command table, neither identified first nor read afterwards: the
    // command, the time the card takes, stepped on the bar, and the message that it is done.
    bool CommandRestart();
    bool AwaitRestart(Milliseconds stepTime);
    bool SayCardRestarted();

    DeviceLink& link;
    const SlotId slot;
    Progress& progress;

private:
    bool Succeeded(CommandResult result);
    bool IsPlannedType() const;
    bool RefuseOtherType();

    CardParameterBlock probed_{};
    bool tookOver_ = false;
    bool halted_ = false;
};

// The Reset button of the card windows. Units with old firmware can only restart all their cards at once.
void RestartAllCards(DeviceLink& link, SlotId slot);

}  // namespace nexo
