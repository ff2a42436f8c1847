#include "planning/runs/unit_reading.h"

#include "core/exchange/firmware_advice.h"
#include "core/exchange/sequences/whole_card.h"
#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "core/project/program_lookup.h"
#include "core/project/slot_backup.h"
#include "databases/satellites/program_lists.h"
#include "planning/overview/channel_proposal.h"
#include "planning/overview/program_assignment.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {
namespace {

// Names that the user typed, and that neither the card nor the satellite database could give back.
constexpr CardTypeSet KeepsProgramNames{
    {74, 77}, {82, 84}, 86,  88,  91,  92,  105, 106, {109, 111}, 122,        {144, 148}, {154, 156}, 160,
    161,      204,      205, 208, 212, 213, 215, 216, 218,        {222, 225}, 227,        231};
constexpr CardTypeSet MayHaveOtherInput{196, 248, 250, 252};
constexpr CardTypeSet KeepsStreamNames{88, {192, 195}, {248, 252}};

constexpr std::size_t kBytesClearedByReading = 1598;

void ClearForReading(ProjectData& project, SlotId slot) {
    CardRecord& card = project.Card(slot);
    const CardRecord before = card;
    const bool keepsNames =
        KeepsProgramNames(before.cardType) ||
        (MayHaveOtherInput(before.cardType) && HasNonSatelliteInput(project, slot, Channel::A));

    std::ranges::fill(WritableBytesOf(card).first(kBytesClearedByReading), 0);
    for (const Channel channel : kBothChannels) {
        if (keepsNames)
            card[channel].programName = before[channel].programName;
        if (KeepsStreamNames(before.cardType))
            card[channel].streamNames = before[channel].streamNames;
    }
}

// The card of a slot that the web interface has replaced is out of order: the bar steps over it.
bool IsToBeRead(const UnitRun& run, SlotId slot) {
    if (IsNeverAddressed(run.project.TypeOf(slot)))
        return false;
    if (run.project.Status(slot).replacement.failed) {
        run.progress.Step();
        return false;
    }
    return true;
}

// A slot whose read fails gets back what it held. Left as the failure found it, cleared and half filled,
// the record would be neither the plan nor the card, and would be saved and programmed as such.
CardReadResult ReadSlot(const UnitRun& run, SlotId slot) {
    const SlotBackup backup(run.project, slot);
    ClearForReading(run.project, slot);
    run.BeginSlot(slot);
    const CardReadResult result = ReadWholeCard(run.link, slot, run.progress, run.settings);
    run.EndSlot(slot);
    if (result != CardReadResult::Done && result != CardReadResult::NoCard) {
        backup.Restore();
        return result;
    }
    if (HasProgramLookup(run.project.TypeOf(slot)))
        FillStreamNamesFromSatPrograms(run.project, slot);
    TidySlotRecords(run.project, slot);
    return result;
}

}  // namespace

void ReadBaseUnit(UnitRun run, int unit) {
    run.progress.SetText("Reading all plug-in cards...");
    if (!run.Detect(unit, Detection::Interactive) ||
        !ProgramRemoteSupply(run.link, unit, SupplyTransfer::Read))
        return;
    LoadUnitSatellitePrograms(run.link.prompter, run.link.folder, run.project, unit);

    for (const SlotId slot : run.Slots()) {
        if (!IsToBeRead(run, slot))
            continue;
        const bool planned = run.project.TypeOf(slot) != kUnknownCard;
        const CardReadResult result = ReadSlot(run, slot);
        if (result == CardReadResult::Unreachable)
            return;
        if (result == CardReadResult::NoCard && planned && !run.AskNotAddressable(SlotLabel(slot)))
            break;
    }
    ShowFirmwareUpdateAdvice(run.project, run.link.prompter, unit);
    run.project.MarkModified();
}

void ReadAllCardTypes(UnitRun run, int unit) {
    run.progress.SetText("Reading types of all plug-in cards...");
    run.progress.SetPosition(2);
    if (!run.Identify(unit, Detection::Interactive))
        return;
    run.progress.SetStepSize(2 * run.SlotStep());
    run.progress.SetPosition(5);

    for (const SlotId slot : run.Slots()) {
        if (!IsToBeRead(run, slot))
            continue;
        run.EndSlot(slot);
        const Received<CardParameterBlock> installed = ReadCardParametersToBuffer(run.link, slot);
        if (installed.Failed() && !installed.NoCard())
            return;

        // A type that changed gets the settings that the slot's type list gives a new one, as if chosen
        // there.
        const bool changed = run.project.TypeOf(slot) != installed.value.cardType;
        ApplySlotCardType(run.project, slot,
                          {.code = installed.value.cardType, .subCode = installed.value.subCode});
        if (changed)
            SettleOutputChannels(run.project, run.link.prompter, slot, ListedChannel::Retuned);
        if (installed.NoCard() && !run.AskNotAddressable(SlotLabel(slot)))
            return;
    }
}

void ReadSystem(const UnitRun& run, const std::function<void(int unit)>& turnTo) {
    if (run.project.UnitCount() < 2 &&
        !run.link.prompter.AskYesNo(
            "Are all bus addresses of the connected\nBase-units in the design deposited?\n\n"
            "(see 'Design --> Edit the bus addresses')",
            "Information"))
        return;
    for (int unit = 0; unit < run.project.UnitCount(); ++unit) {
        if (run.project.baseUnits[unit].IsExternal())
            continue;
        turnTo(unit);
        ReadBaseUnit(run, unit);
    }
}

}  // namespace nexo
