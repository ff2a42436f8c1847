// Between a routing card's routing records in the project and the live stream information: applying marks
// every service, component and PID of an output as its records say; storing rebuilds the records from the
// marks, and keeps what they say of services and PIDs that are not in the stream now.
#pragma once

#include "cards/routing/live_routing.h"
#include "cards/routing/offline_routing.h"

namespace nexo::routing {

// Which inputs an output's pass list has shown since their stream information was read. Storing leaves the
// service records of the others alone.
using ShownInputs = PerInput<bool>;

void ApplyRoutingToStreamInfo(const CardStreamRecord& stream, int output, LiveServicePage& services,
                              LivePidPage& pids);
// Outputs A and B, and C and D where the card has them; bypass doesn't matter here.
void ApplyRoutingToAllOutputs(const CardStreamRecord& stream, LiveReadings& live);

// What storing does with the entries of services and PIDs that are not in the stream now.
enum class AbsentEntries {
    Kept,
    // Kept, but for service ID FFFF, PID FFFF and remappings of old PID FFFF: the marks of dropped IDs.
    KeptButDropped,
};

void StoreOnlineRouting(CardStreamRecord& stream, int output, const LiveServicePage& services,
                        const LivePidPage& pids, const ShownInputs& shown,
                        AbsentEntries absent = AbsentEntries::Kept);

struct OnlineOutputs {
    PerOutput<ShownInputs> shown{};
    PerOutput<bool> pageCreated{true, true, false, false};
    // A card with outputs A and B only keeps the records of C and D as they came: no page of it edits them,
    // and storing its empty live pages there would wipe what a card read or a file brought.
    int routedOutputs = kStreamOutputCount;
    AbsentEntries absent = AbsentEntries::Kept;
};

// On the cards whose output takes services from its own input alone: the other inputs' service filters of
// the output pass nothing in Pass-Filter mode, and their service remappings are emptied.
void ClearOtherInputsFilters(CardStreamRecord& stream, int output, int inputs);
// What their SI/PSI configuration stores: as ClearOtherInputsFilters over all inputs, and the other inputs'
// PID filters pass nothing, their PID remappings are emptied and their CA selections name no system.
void ClearOtherInputsRouting(CardStreamRecord& stream, int output);

// Outputs A and B; C and D unless bypassed, and emptied where the card lacks them or their page was never
// created.
void StoreOnlineRoutingAll(CardStreamRecord& stream, const LiveReadings& live, const OnlineOutputs& outputs);

// The PID remappings that a card made by itself to resolve clashes, by output and input.
using DynamicRemaps = PerOutput<PerInput<PidRemapRecord>>;

// Whether the last read found that the card resolved PID clashes by itself.
bool CardResolvedClashes(const LiveReadings& live);

// The question that offers to take the card's own remappings over; nothing when there are none.
std::optional<QString> DescribeDynamicRemaps(const DynamicRemaps& remaps);

// A remapping of a PID that the project remaps already changes its new PID; another is added while there is
// room.
void MergeDynamicRemaps(CardStreamRecord& stream, const DynamicRemaps& remaps);

// Whether output C or D passes an input on unrouted; BypassedInput says which.
bool IsBypassed(const CardStreamRecord& stream, int output);

}  // namespace nexo::routing
