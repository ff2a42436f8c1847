// The routing of services and PIDs from a transport-stream card's inputs to its outputs, as kept in the
// project: for each output and input a filter mode, the listed services and PIDs, and the remapped service
// IDs and PIDs.
// A Pass-Filter passes what is listed, a Drop-Filter all but what is listed.
#pragma once

#include "core/project/card_stream_record.h"
#include "core/prompter.h"

namespace nexo {

// What the offline routing edits of one output and input: whole services only.
struct OfflineRoute {
    bool drop = false;
    std::vector<std::uint16_t> serviceIds;  // ascending
    std::vector<std::uint16_t> pids;        // ascending, without the marker bit
    std::vector<RemapPair> serviceRemaps;
    std::vector<RemapPair> pidRemaps;

    bool operator==(const OfflineRoute& other) const;
};

bool IsInputInUse(const CardStreamRecord& stream, int input);
// The input that a routing page shows: the chosen one while it is in use, else the first in use, else A.
int ShownRoutingInput(const CardStreamRecord& stream, int chosen);
// The input (0 to 3) whose stream output C or D passes on unrouted; nothing for outputs A and B.
std::optional<int> BypassedInput(const CardStreamRecord& stream, int output);

OfflineRoute ReadOfflineRoute(const CardStreamRecord& stream, int output, int input);

// The services that the online routing selected in part stay behind the listed ones while the filter
// keeps its mode, unless they are now listed whole; so they do when no service is listed.
void StoreOfflineRoute(CardStreamRecord& stream, int output, int input, const OfflineRoute& route);

// The whole services of a list that shows them, in its order, then the services that the online routing
// selected in part and that the list doesn't name, as long as the filter's mode byte is as `before` had it.
// What doesn't fit the record gives way, the kept ones first.
void StoreListedServices(ServiceFilterRecord& filter, const ServiceFilterRecord& before,
                         std::span<const std::uint16_t> serviceIds);

// An input that is not in use contributes nothing: an empty Pass-Filter, no remappings.
void ClearRoutesOfUnusedInputs(CardStreamRecord& stream, int output);

// Whether any of the first `outputs` outputs filters or remaps something of this input.
bool HasRoutingEntries(const CardStreamRecord& stream, int input, int outputs = kStreamOutputCount);
// Empties the lists of this input on the first `outputs` outputs and makes them Pass-Filters.
void ClearRoutesOfInput(CardStreamRecord& stream, int input, int outputs = kStreamOutputCount);

// What one output would carry more than once: the first twice-passed service ID, and every pair of PIDs.
struct RoutingDuplicates {
    std::optional<std::uint16_t> serviceId;
    std::vector<std::uint16_t> pids;  // a PID three times is here three times
};
RoutingDuplicates FindRoutingDuplicates(const CardStreamRecord& stream, int output);

// The secondary PIDs of an output's data-rate limitation; the card's own values stay as they are.
void StoreSecondaryPids(DataRateLimitRecord& limit, std::span<const Le16> pids);

// Warns of each duplicate on the first `outputs` outputs that route. False when the user cancelled the
// warnings.
bool CheckOfflineDuplicates(Prompter& prompter, const CardStreamRecord& stream,
                            int outputs = kStreamOutputCount);

}  // namespace nexo
