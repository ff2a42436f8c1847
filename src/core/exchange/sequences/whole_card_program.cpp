/*
 * Programs a whole card with two step tables, first the settings and then the parameter block, and
 * calls EndWriteRun only if both succeed. The split lets the caller's bar position be set between
 * them.
 */
#include "core/exchange/sequences/steps.h"
#include "core/exchange/sequences/whole_card.h"
#include "core/link/device_command.h"

namespace nexo {
namespace {

using namespace steps;

constexpr CardTypeSet IsIdentifiedFirst{102, {104, 108}, 118, {128, 132}, 162, {209, 231}};

// The order counts: for a PAL twin, CheckCi has to pass before channel B is programmed, and by
// then channel A has been sent.
constexpr CardStep kProgramSteps[] = {
    {kEveryCard, Do<ReadLevelsUnlessKnown>},
    {HasTwinRds, ProgramTwinRds},
    {IsMultiProgramFmCard, ProgramFmPrograms},
    {IsAnalogTwinWithOptions, Exchange<WriteAnalogOptions>},
    {IsIdentifiedFirst, Identify},
    {HasSoundStandard, Do<ProgramSoundStandardBlock>},
    {HasChannelSettings, Do<ProgramPalChannel, A>},
    {IsEarlyPalTwin | IsDvbToPalTwin, InTurn<CheckCi, Do<ProgramPalChannel, B>>},
    {HasPalOptions, Do<ProgramPalOptionBlocks>},
    {kEveryCard, Exchange<WriteCaDescriptor>},
    {HasAccessMode, BeginAccess},
    {IsGroupModulator, ProgramModulator},
    {HasMtpFunction, Do<WriteMtpGroup49>},
    {IsConfiguredByTables, ProgramTables},
    {IsQuadTcCard, ProgramXml},
    {kEveryCard, Do<WriteCardGroupA5>},
};

// BeginAccess in the first table turns the access mode on, and it stays on while the parameter
// block is sent. EndAccess therefore comes last.
constexpr CardStep kParameterSteps[] = {
    {kEveryCard, Do<WriteCardParameters>},
    {HasAccessMode, EndAccess},
};

}  // namespace

bool ProgramWholeCard(DeviceLink& link, SlotId slot, Progress& progress, const Settings& settings,
                      std::optional<int> parametersAt) {
    const StepTarget target{link, slot, progress, settings};
    if (!RunCardSteps(kProgramSteps, target))
        return false;
    if (parametersAt)
        progress.SetPosition(*parametersAt);
    return RunCardSteps(kParameterSteps, target) && EndWriteRun(link).Ok();
}

}  // namespace nexo
