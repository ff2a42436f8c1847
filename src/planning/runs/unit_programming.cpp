#include "planning/runs/unit_programming.h"

#include "core/exchange/output_services.h"
#include "core/exchange/sequences/steps.h"
#include "core/exchange/sequences/whole_card.h"
#include "core/link/base_unit.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {
namespace {

// A static NIT needs the identifiers of every stream, which only programming the whole head-end collects.
bool AcceptsStaleNit(const UnitRun& run, std::span<const SlotId> planned) {
    const bool makesNit =
        std::ranges::any_of(planned, [&](SlotId slot) { return steps::MakesNit(run.project.TypeOf(slot)); });
    return !makesNit || !UsesStaticNit(run.project.projectData) ||
           !run.link.prompter.AskYesNo(
               "You want to program this unit with the option 'Generate CABLE-NIT'\nThat needs actual "
               "parameters in the database .\n\n"
               "It is strongly recommended, to cancel this function now and \nto programm this unit via the "
               "function 'Program system'!\n\n"
               "\tAbort this function now?",
               "Wrong settings of the netwok parameters are possible!");
}

std::optional<std::vector<SlotId>> SelectCards(const UnitRun& run) {
    std::vector<SlotId> selected;
    for (const SlotId slot : run.Slots()) {
        const Verdict verdict = IsProgrammable(run.project.TypeOf(slot))
                                    ? run.CheckInstalledCard(slot, SlotLabel(slot))
                                    : Verdict::LeaveOut;
        if (verdict == Verdict::Abort)
            return std::nullopt;
        if (verdict == Verdict::Take)
            selected.push_back(slot);
    }
    return selected;
}

// Every card of the unit answers, programmed or not, so that the overview shows what is installed now.
void ReadBackCardStates(UnitRun& run, int unit) {
    run.progress.SetText("Reading the card status...");
    run.progress.SetPosition(10);
    if (!run.Identify(unit, Detection::Silent))
        return;
    run.progress.SetStepSize(2 * run.SlotStep());
    run.progress.SetPosition(20);
    for (const SlotId slot : run.Slots()) {
        if (!IsProgrammable(run.project.TypeOf(slot)))
            continue;
        CardRecord& card = run.project.Card(slot);
        const CardTypeCode planned = card.cardType;
        const CommandResult result = run.ReadBackStatusByte(slot);
        if (result.Failed() && !(result.NoCard() && run.AskNotAddressable(SlotLabel(slot))))
            return;
        if (result.Ok())
            run.ReadBackState(slot, steps::ReportsState, UnitRun::AfterFailedPoll::ReadStatusTable);
        // A card of another type than planned gets that type's first settings, as one chosen in the list.
        const CardTypeEntry installed{.code = card.cardType, .subCode = card.typeSubCode};
        card.cardType = planned;
        ApplySlotCardType(run.project, slot, installed);
    }
}

}  // namespace

void ProgramBaseUnit(UnitRun run, int unit) {
    const std::vector<SlotId> planned = run.project.SlotsOf(unit);
    if (!run.CheckPlan(planned) || !AcceptsStaleNit(run, planned))
        return;

    run.progress.SetText("Checking the installed plug-in cards...");
    run.progress.SetPosition(2);
    run.progress.SetStepSize(1);
    if (!run.Identify(unit, Detection::Interactive) ||
        !ProgramRemoteSupply(run.link, unit, SupplyTransfer::Write))
        return;
    run.progress.SetStepSize(run.SlotStep());
    run.progress.SetPosition(5);
    const std::optional<std::vector<SlotId>> selected = SelectCards(run);
    if (!selected)
        return;

    run.progress.SetText("Programming all plug-in cards...");
    run.progress.SetPosition(2);
    // Each card's steps share its part of the bar; the bar reaches the card's mark as its parameter block,
    // the last of its settings, is sent.
    for (const SlotId slot : *selected) {
        run.BeginSlot(slot);
        if (!ProgramWholeCard(run.link, slot, run.progress, run.settings, run.MarkOf(slot)))
            return;
    }
    run.project.MarkModified();

    run.progress.SetPosition(5);
    run.progress.SetText("All plug-in cards are restarted...");
    run.link.clock.WaitMs(4s);
    ReadBackCardStates(run, unit);
}

}  // namespace nexo
