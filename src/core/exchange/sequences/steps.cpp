/*
 * Defines the steps that card tables share, mostly by joining smaller ones with InTurn, which
 * stops at the first failure. ProgramModulator runs a table of its own through RunCardSteps
 * instead, so that each entry can be limited to certain card types.
 */
#include "core/exchange/sequences/steps.h"

namespace nexo::steps {
namespace {

// Twin-4 cards filter by MTP lists or by PID, so they take no program filter.
constexpr CardTypeSet HasProgramFilter = IsGroupModulator - IsTwin4Card;

// Channel A comes first, then B, each followed by a step of the bar. Type 98 gets a program filter
// for A only. Cards with a PID filter are done after the second bar step, as the network
// information is not for them.
constexpr CardStep kModulatorSteps[] = {
    {HasMtpFunction, WriteUsefulLists},
    {HasPidFilter, Exchange<WritePidFilter, A>},
    {HasProgramFilter, Exchange<WriteProgramFilter, A>},
    {HasRemapLists, Do<WriteMtpGroup6D, A>},
    {kEveryCard, StepBar},

    {HasMtpFunction, WriteBarkerLists},
    {HasPidFilter, Exchange<WritePidFilter, B>},
    {HasProgramFilter - HasOnlyFilterA, Exchange<WriteProgramFilter, B>},
    {HasRemapLists, Do<WriteMtpGroup6D, B>},
    {kEveryCard, StepBar},

    {kEveryCard - HasPidFilter, InTurn<Identify, StepBar, WithBar<ProgramNetworkInformation>>},
};

}  // namespace

bool StepBar(const StepTarget& run) {
    run.progress.StepProgressBelow();
    return true;
}

bool Identify(const StepTarget& run) {
    return Do<ReadCardIdentity>(run);
}

bool BeginAccess(const StepTarget& run) {
    return Do<WriteMtpGroup79, MtpMode::On>(run);
}

bool EndAccess(const StepTarget& run) {
    return Do<WriteMtpGroup79, MtpMode::Off>(run);
}

bool ReadUsefulLists(const StepTarget& run) {
    return InTurn<Do<ReadMtpGroup68, A>, Do<ReadMtpGroup6A, A>, Do<ReadMtpGroup74, A>, Do<ReadMtpGroup76>>(
        run);
}

bool ReadBarkerLists(const StepTarget& run) {
    return InTurn<Do<ReadMtpGroup6A, B>, Do<ReadMtpGroup6C, B>>(run);
}

// The check comes first, so if it fails none of the lists is sent.
bool WriteUsefulLists(const StepTarget& run) {
    return CheckPidFilter(run.link, run.slot) &&
           InTurn<Do<WriteMtpGroup6B, A>, Do<WriteMtpGroup69, A>, Do<WriteCardGroup73>,
                  Do<WriteMtpGroup75, A>, Do<WriteMtpGroup77>>(run);
}

bool WriteBarkerLists(const StepTarget& run) {
    return InTurn<Do<WriteMtpGroup6B, B>, Do<WriteMtpGroup6D, B>>(run);
}

bool CheckCi(const StepTarget& run) {
    return CheckCiExtension(run.link, run.slot, run.settings.allowCiExpansionInType0);
}

// The half second of waiting follows only when both channels were written; a failure returns
// without it.
bool ProgramTwinRds(const StepTarget& run) {
    return InTurn<Identify, Exchange<WriteRds, A>, Exchange<WriteRds, B>, Wait<500>>(run);
}

bool ProgramFmPrograms(const StepTarget& run) {
    return InTurn<Identify, WithoutBar<WriteProgramGroup27>, Do<WriteFmCardGroup01>,
                  WithoutBar<WriteProgramNames>, WithoutBar<WriteProgramGroup23>,
                  WithoutBar<WriteCardGroupA3>>(run);
}

bool ProgramModulator(const StepTarget& run) {
    return RunCardSteps(kModulatorSteps, run);
}

bool ProgramTables(const StepTarget& run) {
    return InTurn<Identify, Do<CheckCardHardwareConfig>, WithBar<WriteTsCardTables>>(run);
}

bool ProgramXml(const StepTarget& run) {
    return InTurn<Identify, Do<CheckAc3Support, Ac3Check::BeforeProgramming>,
                  WithBar<WriteXmlCardConfiguration>>(run);
}

}  // namespace nexo::steps
