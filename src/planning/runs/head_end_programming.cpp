#include "planning/runs/head_end_programming.h"

#include <set>

#include "core/exchange/network_handshake.h"
#include "core/exchange/output_services.h"
#include "core/exchange/sequences/steps.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/link/base_unit.h"
#include "core/link/device_command.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {
namespace {

using namespace steps;

constexpr CardTypeSet MayTakePartInNit{{112, 255}};
constexpr CardTypeSet IsNitCard{98,         110,        112,        114, 115, 118,
                                {120, 123}, {144, 156}, {192, 195}, 208, 242, {244, 250}};
constexpr CardTypeSet IsOutsideNit{{0, 96}, 102,        {104, 108}, {128, 132}, 162,
                                   196,     {198, 206}, {209, 231}, 251,        252};
constexpr CardTypeSet HasStateCommand{98, {112, 255}};

// The end of the slot's share of the bar, which the run set as its limit.
bool BarToSlotMark(const StepTarget& run) {
    run.progress.SetPosition(run.progress.Limit() + 1);
    return true;
}

// From this minor version on, a card runs software made for one customer.
constexpr Byte kFirstSpecialFirmware = 0x50;

// The tables written here carry the output levels too. Without reading those that the project has from the
// card again first, a level trimmed on the device would be overwritten before programming reads it.
constexpr CardStep kPrepareSteps[] = {
    {kEveryCard, Do<RequestNetworkInformation>},
    {HasAccessMode, BeginAccess},
    {HasLevelsInOutputRecords, WithBar<RereadKnownTableLevels>},
    {IsConfiguredByTables, WithBar<WriteTsCardTables>},
};

// Levels that the project has from the card are read again first, so that a level trimmed on the device since
// then stays on the card and comes into the project. The group read does nothing for the cards with levels
// in their output records, and their tables read levels only while the project has none, so without the
// second row the tables would write the project's old level over the trim. Levels that the user chose in a
// level window since they were last read go out as chosen.
//
// Mend: the group levels are read also while the project has none. Read only once known, those of a card that
// the project never read were the plan's zeros, which the group write at the end put over the trim set on the
// card; programming the unit reads them first, and the tables of the other cards read such levels too.
constexpr CardStep kProgramSteps[] = {
    {kEveryCard, Do<ReadLevelsKeepingChosen>},
    {HasLevelsInOutputRecords, WithBar<RereadKnownTableLevels>},
    {HasTwinRds, ProgramTwinRds},
    {IsMultiProgramFmCard, ProgramFmPrograms},
    {IsAnalogTwinWithOptions, Exchange<WriteAnalogOptions>},
    {CardTypeSet{118} | IsDvbToPalTwin, Identify},
    {HasChannelSettings, Do<ProgramPalChannel, A>},
    {IsDvbToPalTwin, InTurn<CheckCi, Do<ProgramPalChannel, B>>},
    {HasSoundStandard, Do<ProgramSoundStandardBlock>},
    {HasPalOptions, Do<ProgramPalOptionBlocks>},
    {kEveryCard, Exchange<WriteCaDescriptor>},
    {IsGroupModulator, ProgramModulator},
    {{102, {104, 108}, {128, 132}, 162, {209, 231}}, Identify},
    {HasMtpFunction, Do<WriteMtpGroup49>},
    {kEveryCard, BarToSlotMark},
    {IsConfiguredByTables, ProgramTables},
    {IsQuadTcCard, ProgramXml},
    {kEveryCard, InTurn<Do<WriteCardGroupA5>, Do<WriteCardParameters>>},
};

QString CardLabel(SlotId slot) {
    return QString("%1. Unit / ").arg(slot.UnitNumber()) + SlotLabel(slot);
}

class HeadEndRun {
public:
    explicit HeadEndRun(const UnitRun& run)
        : run_(run), project_(run.project), prompter_(run.link.prompter), contradictions_(run.link) {}

    bool Run(const std::function<std::optional<ProgramScope>()>& chooseScope) {
        const std::vector<SlotId> planned = PlannedSlots();
        if (!run_.CheckPlan(planned))
            return false;
        if (std::ranges::any_of(planned,
                                [this](SlotId slot) { return MayTakePartInNit(project_.TypeOf(slot)); })) {
            const std::optional<ProgramScope> scope = chooseScope();
            if (!scope)
                return false;
            scope_ = *scope;
        }
        if (!(ForEachUnit(&HeadEndRun::IdentifyCards) && ConfirmNitSources() &&
              ForEachUnit(&HeadEndRun::PrepareNitReading) && ForEachUnit(&HeadEndRun::ReadNit) &&
              ConfirmSpecialMode() && ForEachUnit(&HeadEndRun::ProgramCards) && AwaitRestart() &&
              ForEachUnit(&HeadEndRun::ReadBack)))
            return false;
        run_.progress.SetPosition(0);
        run_.progress.SetText("");
        return !lostCard_;
    }

private:
    std::vector<SlotId> PlannedSlots() const {
        std::vector<SlotId> planned = project_.AllSlots();
        std::erase_if(planned, [this](SlotId slot) { return project_.baseUnits[slot.unit].IsExternal(); });
        return planned;
    }

    bool ForEachUnit(bool (HeadEndRun::*phase)(int unit)) {
        for (int unit = 0; unit < project_.UnitCount(); ++unit) {
            if (!project_.baseUnits[unit].IsExternal() && !(this->*phase)(unit))
                return false;
        }
        return true;
    }

    // Which slots move the bar to their marks.
    enum class Marks { EverySlot, SelectedSlots, None };

    bool ForEachSelected(int unit, Marks marks, const std::function<bool(SlotId)>& work) {
        return std::ranges::all_of(project_.SlotsOf(unit), [&](SlotId slot) {
            const bool selected = selected_.contains(slot);
            run_.BeginSlot(slot);
            const bool goOn = !selected || work(slot);
            if (marks == Marks::EverySlot || (marks == Marks::SelectedSlots && selected))
                run_.EndSlot(slot);
            return goOn;
        });
    }

    // The later phases begin a unit at 2, and identify it without moving the bar.
    bool BeginUnit(int unit) {
        run_.progress.SetPosition(2);
        return run_.Identify(unit, Detection::Silent);
    }

    void Say(const char* text, int unit) const { run_.progress.SetText(QString(text).arg(unit + 1)); }
    StepTarget Target(SlotId slot) const { return {run_.link, slot, run_.progress, run_.settings}; }
    bool HasSpecialFirmware(SlotId slot) const {
        return project_.SlotInfo(slot).firmwareMinor >= kFirstSpecialFirmware;
    }

    bool ReadsNit(SlotId slot) const {
        return IsNitCard(project_.TypeOf(slot)) && UsesStaticNit(project_.projectData) &&
               !HasSpecialFirmware(slot);
    }

    bool IdentifyCards(int unit) {
        // Unlike the other runs, this one comes to 5 before it looks for the unit, not after.
        run_.progress.SetPosition(2);
        run_.progress.SetStepSize(1);
        Say("Checking the installed plug-in cards of the %1. Unit...", unit);
        run_.progress.SetPosition(5);
        if (!run_.Identify(unit, Detection::Silent) ||
            !ProgramRemoteSupply(run_.link, unit, SupplyTransfer::Write))
            return false;
        return std::ranges::all_of(run_.Slots(), [this](SlotId slot) { return IdentifyCard(slot); });
    }

    bool IdentifyCard(SlotId slot) {
        const CardTypeCode type = project_.TypeOf(slot);
        if (!IsProgrammable(type) || (scope_ == ProgramScope::NitOnly && !IsNitCard(type)))
            return true;
        if (const Verdict verdict = run_.CheckInstalledCard(slot, CardLabel(slot)); verdict != Verdict::Take)
            return verdict == Verdict::LeaveOut;

        selected_.insert(slot);
        if (!IsNitCard(type)) {
            nitReadingUnsupported_ |= !IsOutsideNit(type);
            return true;
        }
        if (ReadCardIdentity(run_.link, slot).Failed())
            return false;
        specialFirmwareSeen_ |= HasSpecialFirmware(slot);
        return true;
    }

    bool ConfirmNitSources() const {
        if (!UsesStaticNit(project_.projectData))
            return true;
        if (specialFirmwareSeen_ &&
            !prompter_.AskYesNo(
                "There were plug-in cards with a special\nsoftware version detected!\n\nDoes the system "
                "configuration and the satellite-\ndatabase match this software version?",
                "Information to the card software!"))
            return false;
        return !nitReadingUnsupported_ ||
               prompter_.AskYesNo(
                   "Some of the installed plug-in cards do not\nsupport the reading of network "
                   "information!\nFor these plug-in cards, the network information\nof the satellite "
                   "database will be taken!\n\nIs the satellite database up to date?",
                   "Updating of the network information!");
    }

    // All cards are tuned first, so that they lock side by side.
    bool PrepareNitReading(int unit) {
        run_.progress.SetPosition(2);
        return ForEachSelected(unit, Marks::EverySlot, [&](SlotId slot) {
            if (!ReadsNit(slot))
                return true;
            Say("Preparation for reading the network information of the %1. Base-unit...", unit);
            if (!RunCardSteps(kPrepareSteps, Target(slot)))
                return false;
            const CommandResult result = WriteCardParameters(run_.link, slot);
            return result.NoCard() ? AskAboutLostCard(slot) : result.Ok();
        });
    }

    bool ReadNit(int unit) {
        return BeginUnit(unit) && ForEachSelected(unit, Marks::None, [&](SlotId slot) {
                   if (!ReadsNit(slot))
                       return true;
                   Say("Reading the network information of the %1. Base-unit...", unit);
                   const NetworkReadResult result = ReadNetworkInformation(run_.link, slot, run_.progress);
                   specialModeReported_ |= result.specialMode;
                   return result.goOn && !contradictions_.Declined();
               });
    }

    bool ConfirmSpecialMode() const {
        return !specialModeReported_ || prompter_.AskYesNo(
                                            "The network information of the database will be taken.\nPlease "
                                            "ensure, that the database is up to date!\n\nDo continue ?",
                                            "Special software mode recognized!");
    }

    bool ProgramCards(int unit) {
        Say("Programming all plug-in cards of the %1. Base-unit...", unit);
        project_.MarkModified();
        return BeginUnit(unit) &&
               ForEachSelected(unit, Marks::SelectedSlots,
                               [this](SlotId slot) { return RunCardSteps(kProgramSteps, Target(slot)); }) &&
               EndWriteRun(run_.link).Ok();
    }

    // With several units, the first has restarted by the time the last is programmed.
    bool AwaitRestart() const {
        if (project_.UnitCount() == 1) {
            run_.progress.SetPosition(5);
            run_.progress.SetText("The plug-in cards are restarted...");
            run_.link.clock.WaitMs(4s);
        }
        return true;
    }

    bool ReadBack(int unit) {
        Say("Reading the status information of the %1. Base-unit...", unit);
        return BeginUnit(unit) && ForEachSelected(unit, Marks::SelectedSlots, [this](SlotId slot) {
                   const CommandResult result = run_.ReadBackStatusByte(slot);
                   if (result.NoCard())
                       return AskAboutLostCard(slot);
                   if (result.Ok() && run_.ReadBackState(slot, HasStateCommand))
                       EndAccess(Target(slot));
                   TidySlotRecords(project_, slot);
                   return !contradictions_.Declined();
               });
    }

    // A card that was identified and then no longer answers is left out of the rest of the run, asked about,
    // and fails the run; it keeps its planned type. Taking the empty slot's type 0 over the plan, or passing
    // the card over in silence, would lose the planned card and call a run a success that never programmed or
    // read it back.
    bool AskAboutLostCard(SlotId slot) {
        selected_.erase(slot);
        lostCard_ = true;
        return run_.AskNotAddressable(CardLabel(slot));
    }

    UnitRun run_;
    ProjectData& project_;
    Prompter& prompter_;
    // The reading of the network information and the read-back pass over a card whose exchange failed, but
    // not over the user's No to a reply that contradicted an answer taken in the run: that fails the run.
    const ContradictionWatch contradictions_;
    ProgramScope scope_ = ProgramScope::Everything;
    std::set<SlotId> selected_;
    bool specialFirmwareSeen_ = false;
    bool nitReadingUnsupported_ = false;
    bool specialModeReported_ = false;
    bool lostCard_ = false;
};

}  // namespace

bool ProgramHeadEnd(const UnitRun& run, const std::function<std::optional<ProgramScope>()>& chooseScope) {
    return HeadEndRun(run).Run(chooseScope);
}

}  // namespace nexo
