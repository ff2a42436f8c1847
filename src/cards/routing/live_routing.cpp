/*
 * Works out the marks and data rates of the online routing views. CollectMeasurementPids builds
 * each input's list of PIDs to count, the counts stand in the list's rates by position, and
 * ApplyMeasuredDataRates turns them into rates of components, services and inputs.
 * SyncRoutingTables carries marks between an input's PIDs and its service components, while
 * IsTableLeftToSiConfig and IsCaBlocked only read the stream record.
 */
#include "cards/routing/live_routing.h"

#include <set>

namespace nexo {
namespace {

// The PAT, the CAT, the NIT, the SDT, the EIT and the TDT.
constexpr std::array<std::uint16_t, 6> kSiPids{0, 1, 16, 17, 18, 20};
// The highest of kSiPids. ApplyMeasuredDataRates takes every listed PID up to it as an SI table,
// even one that is listed because a service component has it.
constexpr std::uint16_t kLastSiPid = 20;
constexpr std::uint32_t kBitsPerCount = RateMeasurementList::kBitsPerSecondPerUnit;

template <typename Counted>
std::uint32_t SumRates(const RateMeasurementList& list, Counted counted) {
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < std::min(list.pids.size(), list.rates.size()); ++k) {
        if (counted(list.pids[k]))
            sum += list.rates[k] * kBitsPerCount;
    }
    return sum;
}

}  // namespace

std::uint32_t MeasuredRateOf(const RateMeasurementList& list, std::uint16_t pid) {
    const auto found = std::ranges::find(list.pids, pid);
    const auto position = static_cast<std::size_t>(found - list.pids.begin());
    if (found == list.pids.end() || position >= list.rates.size())
        return 0;
    return list.rates[position] * kBitsPerCount;
}

bool IsTableLeftToSiConfig(const CardStreamRecord& stream, int output, std::uint16_t pid) {
    const Flags<SiSwitch> switches = stream.siConfig[output].switches;
    switch (pid) {
    case kPatPid:
    case kCatPid:
    case kSdtPid: return switches.Has(SiSwitch::SiBuffering);
    case kEitPid: return switches.Has(SiSwitch::EitBuffering);
    case kNitPid: return stream.siConfig[0].switches.Has(SiSwitch::NitBuffering);
    case kTdtPid: return true;
    default: return false;
    }
}

bool IsCaBlocked(const CardStreamRecord& stream, int output, int input, std::uint16_t caSystemId) {
    const CaSystemIdSelectRecord& select = stream.caSystemIds[output][input];
    if (!stream.siConfig[output].switches.Has(SiSwitch::CatConfiguration) ||
        select.flags.Has(CaSelectFlag::AllSystems))
        return false;
    // Without AllSystems an empty selection matches nothing, so it blocks every CA system.
    return std::ranges::none_of(select.InUse(), [&](std::uint16_t id) { return id == caSystemId; });
}

void SyncRoutingTables(RoutingSync direction, LiveServicePage& services, LivePidPage& pids,
                       std::optional<int> input) {
    const int first = input.value_or(0);
    const int last = input ? *input : kStreamInputCount - 1;
    for (int i = first; i <= last; ++i) {
        for (LivePidEntry& t : pids[i].pids) {
            // Until a passing component turns up, each one overwrites the PID's marks; the first
            // passing one settles them. Not passed, passed, not passed thus leaves the PID passed.
            // A PID without a component keeps the marks it had.
            bool passing = false;
            ForEachComponentWithPid(services[i], t.pid, [&](LiveServiceEntry&, LivePidEntry& c) {
                if (direction == RoutingSync::PidsToComponents) {
                    c.remapped = t.remapped;
                    c.newPid = t.newPid;
                } else if (!passing) {
                    t.passed = c.passed;
                    t.caDropped = c.caDropped;
                    passing = t.passed;
                }
            });
        }
    }
}

bool CollectMeasurementPids(std::span<const LiveServiceInfoRecord> inputs,
                            PerInput<RateMeasurementList>& lists) {
    bool changed = false;
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        std::set<std::uint16_t> pids(kSiPids.begin(), kSiPids.end());
        for (const LiveServiceEntry& service : inputs[input].services) {
            for (const LivePidEntry& component : service.pids)
                pids.insert(component.pid);
        }
        std::vector<std::uint16_t> list(pids.begin(), pids.end());
        // The list is ascending, so a cut drops the highest PIDs first and the SI tables last.
        list.resize(std::min(list.size(), RateMeasurementList::kMaxRates));
        // An unchanged list keeps its rates. A changed one loses them, since a rate belongs to a
        // PID by position alone.
        if (list == lists[input].pids)
            continue;
        lists[input] = {.pids = std::move(list), .rates = {}};
        changed = true;
    }
    return changed;
}

void AssignServiceRates(LiveServiceInfoRecord& input, const RateMeasurementList& list,
                        NotRunningMarker marker) {
    for (LiveServiceEntry& service : input.services) {
        service.rate = 0;
        std::set<std::uint16_t> counted;
        // All components are cleared first because the loop below may break at the marker and
        // leave the rest untouched.
        for (LivePidEntry& component : service.pids)
            component.rate = 0;
        // Mend: null packets count for no service, not even as its first component.
        for (LivePidEntry& component : service.pids) {
            if (component.kind == kKindServiceNotRunning) {
                if (marker == NotRunningMarker::EndsTheService)
                    break;
                continue;
            }
            component.rate = MeasuredRateOf(list, component.pid);
            // Each component still shows its own rate, but PIDs 256 at 3 Mbit/s, 257 at 1 Mbit/s
            // and 256 again make a service of 4 Mbit/s.
            if (component.pid != kNullPid && counted.insert(component.pid).second)
                service.rate += component.rate;
        }
    }
}

std::uint32_t ApplyMeasuredDataRates(std::span<LiveServiceInfoRecord> inputs,
                                     const PerInput<RateMeasurementList>& lists, int input) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        AssignServiceRates(inputs[i], lists[i]);
        // Summed over the list and not over the services, so a PID shared by two services counts
        // once and the SI tables are included.
        inputs[i].rate = SumRates(lists[i], [](std::uint16_t pid) { return pid != kNullPid; });
    }
    return SumRates(lists[input], [](std::uint16_t pid) { return pid <= kLastSiPid; });
}

QString MegabitText(std::uint32_t bitsPerSecond) {
    return QString::number(static_cast<float>(bitsPerSecond) / 1'000'000.0f, 'f', 3);
}

}  // namespace nexo
