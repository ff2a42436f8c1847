// Rules that every transport-stream card with online routing shares: which tables an output makes itself,
// which CA systems it lets through, and how the marks of service components and of an input's PIDs follow
// each other.
#pragma once

#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"
#include "core/project/mtp_lists.h"

namespace nexo {

// The live records of one output: each input's services and its transport stream's PIDs.
using LiveServicePage = PerInput<LiveServiceInfoRecord>;
using LivePidPage = PerInput<LivePidInfoRecord>;

// kPatPid, kCatPid and kSdtPid come with the MTP lists.
inline constexpr std::uint16_t kTdtPid = 0x0014;

// The tables that an output's SI configuration supplies, which are never routed through its PID lists: PAT,
// CAT and SDT while it buffers the SI/PSI tables, the EIT while it buffers the EIT, the NIT while output A
// buffers the NIT, and the TDT/TOT always.
bool IsTableLeftToSiConfig(const CardStreamRecord& stream, int output, std::uint16_t pid);

// Whether the output's CAT configuration holds back an ECM or EMM of this CA system from the input.
bool IsCaBlocked(const CardStreamRecord& stream, int output, int input, std::uint16_t caSystemId);
inline void MarkCaBlocked(const CardStreamRecord& stream, int output, int input, LivePidEntry& entry) {
    entry.caDropped = IsCaBlocked(stream, output, input, entry.caSystemId);
}

enum class RoutingSync {
    // Each PID takes the pass and CA marks of a component with its PID; a passing one wins.
    ComponentsToPids,
    // Each component takes the remapping of its input's PID.
    PidsToComponents,
};

// Over the input given, or over all four.
void SyncRoutingTables(RoutingSync direction, LiveServicePage& services, LivePidPage& pids,
                       std::optional<int> input = std::nullopt);

// Every component of the input's services that has this PID.
template <typename Record, typename Visit>
void ForEachComponentWithPid(Record& services, std::uint16_t pid, Visit visit) {
    for (auto& service : services.services) {
        for (auto& component : service.pids) {
            if (component.pid == pid)
                visit(service, component);
        }
    }
}

// The PIDs to count of each input: the SI tables (PAT, CAT, NIT, SDT, EIT, TDT) and every component of every
// service, ascending, at most as many as the card counts. True when a list changed; a changed list has no
// counts yet, and has to be sent to the card.
bool CollectMeasurementPids(std::span<const LiveServiceInfoRecord> inputs,
                            PerInput<RateMeasurementList>& lists);

// What the component that says a service is not running does to the count of its service's rate: the
// Quad-SF, service-filter and Quad-R cards count nothing from it on, the router passes over it alone.
enum class NotRunningMarker { EndsTheService, PassedOver };

// Writes the rates of the input's services and their components from the counts of its list. A service
// counts each PID once and never the null PID; the marker of a service not running gets no rate. Every
// family's rate display goes through this one rule.
void AssignServiceRates(LiveServiceInfoRecord& input, const RateMeasurementList& list,
                        NotRunningMarker marker = NotRunningMarker::EndsTheService);

// The rate of a PID in the list, in bit/s; 0 for a PID the list lacks or has no count for yet.
std::uint32_t MeasuredRateOf(const RateMeasurementList& list, std::uint16_t pid);

// Writes the rates of components, services and inputs from the counts, and gives the rate of the SI tables
// of `input`. A service counts each PID once and never the null PID, and nothing from the component on that
// says it is not running.
std::uint32_t ApplyMeasuredDataRates(std::span<LiveServiceInfoRecord> inputs,
                                     const PerInput<RateMeasurementList>& lists, int input);

// Bit/s as the views show them: Mbit/s with three decimals.
QString MegabitText(std::uint32_t bitsPerSecond);

}  // namespace nexo
