// The words in which the tables of card_sequence.h are written:
//
//     {HasMtpFunction, Do<ReadMtpGroup6A, B>},
//     {HasRds, InTurn<Identify, Exchange<WriteRds, A>, Exchange<WriteRds, B>, Wait<500>>},
#pragma once

#include "core/exchange/card_checks.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/groups/fm_groups.h"
#include "core/exchange/groups/level_groups.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/exchange/groups/network_groups.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/exchange/sequences/card_sequence.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/fm_views.h"

namespace nexo::steps {

using enum Channel;
using enum ParameterGroup;

inline constexpr CardTypeSet IsConfiguredByTables = IsStreamCard - IsQuadTcCard;
// The others can only be asked for their parameter block.
inline constexpr CardTypeSet ReportsState{{80, 88}, 91, 92, 98, {112, 255}};
inline constexpr CardTypeSet HasAccessMode = HasMtpFunction | IsRouterCard;

// Modulators that are configured by parameter groups. They filter by program, by PID, or with MTP lists.
inline constexpr CardTypeSet IsGroupModulator =
    CardTypeSet{98, 112, 114, 115, {120, 123}, {144, 148}, 208, 242, 245, 246} | IsTwin4Card;
inline constexpr CardTypeSet HasPidFilter = IsTwin4Card - HasMtpFunction;
inline constexpr CardTypeSet MakesNit = IsGroupModulator - HasPidFilter;
inline constexpr CardTypeSet HasOnlyFilterA{98};
inline constexpr CardTypeSet HasRemapLists{121, 123};

// Converters and analogue twins
inline constexpr CardTypeSet IsAnalogTwinWithOptions{80, 85, 87};
inline constexpr CardTypeSet HasTwinRds = CardTypeSet{81} | IsDvbFmTwinCard;
inline constexpr CardTypeSet IsDvbToPalTwin{{209, 216}, {224, 231}};
inline constexpr CardTypeSet IsEarlyPalTwin{91, 92};
inline constexpr CardTypeSet HasChannelSettings = IsEarlyPalTwin | IsDvbtPalCard | IsDvbToPalTwin;
inline constexpr CardTypeSet HasPalOptions = IsDvbtPalCard | IsDvbToPalTwin | IsDvbFmTwinCard;
inline constexpr CardTypeSet HasSoundStandard{91, 92, 211, 216, {224, 229}, 231};

constexpr bool Succeeded(bool result) {
    return result;
}

constexpr bool Succeeded(CommandResult result) {
    return result.Ok();
}

// A routine that takes the link, the slot and these arguments.
template <auto kRoutine, auto... kArguments>
bool Do(const StepTarget& run) {
    return Succeeded(kRoutine(run.link, run.slot, kArguments...));
}

// One that takes a progress bar: the run's, or none.
template <auto kRoutine>
bool WithBar(const StepTarget& run) {
    return Succeeded(kRoutine(run.link, run.slot, run.progress));
}

template <auto kRoutine>
bool WithoutBar(const StepTarget& run) {
    Progress hidden;
    return Succeeded(kRoutine(run.link, run.slot, hidden));
}

template <ParameterGroup kGroup, Channel kChannel = A>
bool Exchange(const StepTarget& run) {
    return ExchangeParameterGroup(run.link, run.slot, kGroup, kChannel);
}

template <bool (*... kSteps)(const StepTarget&)>
bool InTurn(const StepTarget& run) {
    return (kSteps(run) && ...);
}

template <int kMilliseconds>
bool Wait(const StepTarget& run) {
    run.link.clock.WaitMs(Milliseconds(kMilliseconds));
    return true;
}

template <int kPosition>
bool BarTo(const StepTarget& run) {
    run.progress.SetPosition(kPosition);
    return true;
}

// Up to the bar's limit.
bool StepBar(const StepTarget& run);

// Many groups go by the firmware version that this stores.
bool Identify(const StepTarget& run);

bool BeginAccess(const StepTarget& run);
bool EndAccess(const StepTarget& run);

// The lists of the useful channel (A) and of the Barker channel (B). The first write begins with their check.
bool ReadUsefulLists(const StepTarget& run);
bool ReadBarkerLists(const StepTarget& run);
bool WriteUsefulLists(const StepTarget& run);
bool WriteBarkerLists(const StepTarget& run);

bool CheckCi(const StepTarget& run);

// What programming a unit and programming the head-end do alike.
bool ProgramTwinRds(const StepTarget& run);
bool ProgramFmPrograms(const StepTarget& run);
// The filters of both channels, then the network information.
bool ProgramModulator(const StepTarget& run);
bool ProgramTables(const StepTarget& run);
bool ProgramXml(const StepTarget& run);

}  // namespace nexo::steps
