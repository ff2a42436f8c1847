// Between a routing card's routing records in the project and the live stream information: applying marks
// every service, component and PID of an output as its records say; storing rebuilds the records from the
// marks, and keeps what they say of services and PIDs that are not in the stream now.
#pragma once

#include "cards/common/live_routing.h"
#include "cards/common/offline_routing.h"

namespace nexo::routing {

// Which inputs an output's pass list has shown since their stream information was read. Storing leaves the
// service records of the others alone.
using ShownInputs = PerInput<bool>;

void ApplyRoutingToStreamInfo(const CardStreamRecord& stream, int output, LiveServicePage& services,
                              LivePidPage& pids);
// Outputs A and B, and C and D where the card has them; bypass doesn't matter here.
void ApplyRoutingToAllOutputs(const CardStreamRecord& stream, LiveReadings& live);

void StoreOnlineRouting(CardStreamRecord& stream, int output, const LiveServicePage& services,
                        const LivePidPage& pids, const ShownInputs& shown);

struct OnlineOutputs {
    PerOutput<ShownInputs> shown{};
    PerOutput<bool> pageCreated{true, true, false, false};
};

// Outputs A and B; C and D unless bypassed, and emptied where the card lacks them or their page was never
// created.
void StoreOnlineRoutingAll(CardStreamRecord& stream, const LiveReadings& live, const OnlineOutputs& outputs);

// Whether output C or D passes an input on unrouted; BypassedInput says which.
bool IsBypassed(const CardStreamRecord& stream, int output);

}  // namespace nexo::routing
