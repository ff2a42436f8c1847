/*
 * Carries the routing of each output between the stored filter and remapping lists and the live
 * records that the pages edit. Applying sets the filter's default, then the service entries, then
 * the PID list, and finally brings the PIDs into line with the components. Storing goes the other
 * way: it rebuilds the lists from the live flags, writes just what differs from the default, and
 * puts back old entries whose service or PID is not in the live record. Services are stored before
 * PIDs, because the PID list takes its mode from the service filter. The rest handles bypassed
 * outputs, the card's own PID remappings and the clearing of inputs.
 */
#include "cards/routing/online_routing.h"

namespace nexo::routing {
namespace {

// The output takes no service of the input: its service filter passes nothing in Pass-Filter mode, and its
// service remappings are emptied.
void ClearServiceSelection(CardStreamRecord& stream, int output, int input) {
    ServiceFilterRecord& services = stream.serviceFilter[output][input];
    // Clearing the flag matters as much as emptying the list: an empty list with Drop set would
    // pass every service.
    services.flags.Clear(FilterFlag::Drop);
    services.count = 0;
    stream.serviceRemap[output][input].count = 0;
}

// With Drop set, the entries name what is held back and the rest passes; without it, they name
// what passes and the rest is held back.
bool IsDropFilter(const ServiceFilterRecord& filter) {
    return filter.flags.Has(FilterFlag::Drop);
}

// A full table stays as it is and the value is left out, so whatever is appended first has
// priority.
template <typename Table, typename Value>
bool Append(Table& table, Byte& count, const Value& value) {
    if (count >= table.size())
        return false;
    table[count++] = value;
    return true;
}

// Returns null when no pair starts from this ID or PID; if several do, the first one counts.
template <typename Pair>
const Pair* FindPair(const auto& pairs, std::uint16_t from) {
    const auto found = std::ranges::find_if(pairs, [&](const Pair& pair) { return pair.from == from; });
    return found == pairs.end() ? nullptr : &*found;
}

// The first entry of a list kept from before that matches.
void MarkSeen(const auto& kept, std::vector<bool>& seen, const auto& matches) {
    // The list and the marks share their positions, so the marks must be at least as long as the
    // entries in use.
    if (const auto found = std::ranges::find_if(kept, matches); found != kept.end())
        seen[found - kept.begin()] = true;
}

// Returns the first component of this kind, or null. The pointer goes into the service's own list
// and lasts until that list changes.
LivePidEntry* FindKind(LiveServiceEntry& service, std::uint16_t kind) {
    const auto found = std::ranges::find(service.pids, kind, &LivePidEntry::kind);
    return found == service.pids.end() ? nullptr : &*found;
}

void PassAll(LiveServiceEntry& service, bool passed) {
    service.passed = passed;
    for (LivePidEntry& component : service.pids)
        component.passed = passed;
}

// Expects a service that already has the filter's default from PassAll, and changes just what the
// entry names.
void ApplyServiceEntry(const ServiceFilterEntry& entry, bool dropFilter, LiveServiceEntry& service) {
    const bool named = !dropFilter;
    if (entry.IsWholeService())
        return PassAll(service, named);
    // A drop entry that lists components leaves the service itself passed: if it names one audio
    // component, that component is held back and the others stay.
    if (!dropFilter)
        service.passed = named;
    for (LivePidEntry& component : service.pids) {
        // Kind and ordinal together identify a component, so the entry still fits when the PIDs of
        // the service change.
        const bool listed = std::ranges::any_of(entry.InUse(), [&](const ComponentSelector& selector) {
            return selector.kind == component.kind && selector.ordinal == component.ordinal;
        });
        if (listed)
            component.passed = named;
    }
    // Mend: the PMT and the PCR are found by their kind, not as the service's first and second entries: a
    // service without a PCR entry has its video second, which the PCR bit would then pass or drop.
    if (LivePidEntry* pmt = FindKind(service, kKindPmt); pmt && !entry.InUse().empty())
        pmt->passed = true;
    // The PCR is a bit of the selection, not one of the component selectors; EntryFor stores it
    // the same way.
    if (LivePidEntry* pcr = FindKind(service, kKindPcr); pcr && entry.selection.Has(ComponentSelection::Pcr))
        pcr->passed = named;
}

// Later steps overrule earlier ones: the default comes first, then the service entries, then the
// PID list. The remappings do not touch the passed flags.
void ApplyInput(const CardStreamRecord& stream, int output, int input, LiveServiceInfoRecord& services,
                LivePidInfoRecord& pids) {
    const ServiceFilterRecord& filter = stream.serviceFilter[output][input];
    const bool dropFilter = IsDropFilter(filter);
    // Here the flag stands for the filter's mode, not for a single service. StoreServices reads it
    // back as the Drop flag.
    services.passed = dropFilter;
    for (LiveServiceEntry& service : services.services) {
        PassAll(service, dropFilter);
        service.remapped = false;
        if (const auto* pair =
                FindPair<RemapPair>(stream.serviceRemap[output][input].InUse(), service.serviceId)) {
            service.remapped = true;
            service.newServiceId = pair->to;
        }
        for (const ServiceFilterEntry& entry : filter.InUse()) {
            if (entry.serviceId == service.serviceId)
                ApplyServiceEntry(entry, dropFilter, service);
        }
    }
    const auto pidList = stream.pidFilter[output][input].InUse();
    for (LivePidEntry& t : pids.pids) {
        // The SI configuration decides on these tables, so their passed and remapped flags both
        // stay as they were.
        if (IsTableLeftToSiConfig(stream, output, t.pid))
            continue;
        t.passed = dropFilter;
        // A listed PID also switches the components on it, in whichever service of this input they
        // are. Otherwise the later sync, which brings the PIDs into line with the components,
        // could undo the list.
        if (std::ranges::any_of(pidList, [&](std::uint16_t pid) { return pid == t.pid; })) {
            t.passed = !dropFilter;
            ForEachComponentWithPid(services, t.pid,
                                    [&](LiveServiceEntry&, LivePidEntry& c) { c.passed = !dropFilter; });
        }
        t.remapped = false;
        if (const auto* pair = FindPair<RemapPair>(stream.pidRemap[output][input].InUse(), t.pid)) {
            t.remapped = true;
            t.newPid = pair->to;
        }
    }
}

// A service entry that names what differs from the filter's default.
ServiceFilterEntry EntryFor(const LiveServiceEntry& service, bool dropFilter, bool partial) {
    ServiceFilterEntry entry{};
    entry.serviceId = service.serviceId;
    // An entry with nothing but the ID stands for the whole service.
    if (!partial)
        return entry;
    int pairs = 0;
    for (const LivePidEntry& component : service.pids) {
        // Drop mode names what is held back, pass mode what goes through. A component dropped by
        // its CA system is not named as passed.
        const bool named = dropFilter ? !component.passed : component.passed && !component.caDropped;
        // The PMT needs no selector: ApplyServiceEntry passes it as soon as the entry lists
        // components.
        if (!named || component.kind == kKindPmt)
            continue;
        if (component.kind == kKindPcr) {
            // The PCR takes no slot. Video, one audio and the PCR give two selectors, a count of 2
            // and the PCR bit; components beyond the last slot are left out.
            entry.selection.Set(ComponentSelection::Pcr);
        } else if (pairs < std::ssize(entry.component)) {
            entry.component[pairs++] = {.kind = component.kind, .ordinal = component.ordinal};
        }
    }
    entry.selection.SetField(ComponentSelection::Count, pairs);
    return entry;
}

// Old entries with this ID that the live record does not show are written back only when absent
// entries are to be kept.
constexpr std::uint16_t kDroppedId = 0xFFFF;

void StoreServices(CardStreamRecord& stream, int output, int input, const LiveServiceInfoRecord& services,
                   AbsentEntries absent) {
    ServiceFilterRecord& filter = stream.serviceFilter[output][input];
    ServiceRemapRecord& remaps = stream.serviceRemap[output][input];
    // The list is rebuilt in place, so the old entries must be copied before the count is reset
    // and the first ones are overwritten.
    const ServiceFilterRecord before = filter;
    std::vector<bool> seen(before.count, false);

    // The mode comes from the live record. It is stored here, where StorePids looks for it
    // afterwards.
    const bool dropFilter = services.passed;
    filter.flags.Set(FilterFlag::Drop, dropFilter);
    filter.tsId = services.tsId;
    filter.onId = services.onId;
    filter.count = 0;
    remaps.count = 0;
    for (const LiveServiceEntry& service : services.services) {
        if (service.remapped)
            Append(remaps.entry, remaps.count, RemapPair{service.serviceId, service.newServiceId});
        MarkSeen(before.InUse(), seen,
                 [&](const ServiceFilterEntry& e) { return e.serviceId == service.serviceId; });
        // Partial means a passed service with at least one component held back; a service that is
        // not passed never counts as partial.
        const bool partial = service.passed && std::ranges::any_of(service.pids, [](const LivePidEntry& c) {
                                 return !c.passed;
                             });
        // In drop mode a fully passed service needs no entry and one held back gets one; in pass
        // mode it is the other way round. A partial service gets an entry in both.
        if (service.passed != dropFilter || partial)
            Append(filter.entry, filter.count, EntryFor(service, dropFilter, partial));
    }
    const bool keepsDropped = absent == AbsentEntries::Kept;
    // Old entries of services missing from the live record come last, so when the table runs full,
    // the live ones have their place first.
    for (std::size_t k = 0; k < seen.size(); ++k) {
        if (!seen[k] && (keepsDropped || before.entry[k].serviceId != kDroppedId))
            Append(filter.entry, filter.count, ServiceFilterEntry{.serviceId = before.entry[k].serviceId});
    }
}

// True if at least one service with a component on this PID has the same passed state as the PID;
// false when no component uses it.
bool ServiceAgreesWithPid(const LiveServiceInfoRecord& services, const LivePidEntry& t) {
    bool agrees = false;
    ForEachComponentWithPid(services, t.pid, [&](const LiveServiceEntry& service, const LivePidEntry&) {
        agrees |= service.passed == t.passed;
    });
    return agrees;
}

// A negative source names no input.
bool CatFromCard(const CardStreamRecord& stream, int output) {
    return SourceInput(stream.siConfig[output].cat.source) < 0;
}

// Must follow StoreServices for the same input, as the mode is read from the stored service
// filter. A PID gets an entry only if nothing else already decides about it.
void StorePids(CardStreamRecord& stream, int output, int input, const LiveServiceInfoRecord& services,
               const LivePidInfoRecord& pids, AbsentEntries absent) {
    PidFilterRecord& filter = stream.pidFilter[output][input];
    PidRemapRecord& remaps = stream.pidRemap[output][input];
    const PidFilterRecord filterBefore = filter;
    const PidRemapRecord remapsBefore = remaps;
    std::vector<bool> filterSeen(filterBefore.count, false);
    std::vector<bool> remapSeen(remapsBefore.count, false);

    const bool dropFilter = IsDropFilter(stream.serviceFilter[output][input]);
    filter.flags = stream.serviceFilter[output][input].flags;
    filter.count = 0;
    remaps.count = 0;
    for (const LivePidEntry& t : pids.pids) {
        // Both old lists are marked before the remapped PIDs are skipped. Otherwise a PID that was
        // filtered and is now remapped would look absent, and its old filter entry would come back
        // below.
        MarkSeen(filterBefore.InUse(), filterSeen, [&](std::uint16_t pid) { return pid == t.pid; });
        MarkSeen(remapsBefore.InUse(), remapSeen, [&](const RemapPair& pair) { return pair.from == t.pid; });

        // A remapping is enough to send the PID, so it needs no filter entry as well.
        if (t.remapped) {
            Append(remaps.entry, remaps.count, RemapPair{t.pid, t.newPid});
            continue;
        }
        const bool named = dropFilter ? !t.passed : t.passed;
        if (t.caDropped || !named)
            continue;
        // Three cases need no entry of their own: the PID follows a service in the same state, it
        // is an EMM while the CAT comes from no input, or it is a table that the SI configuration
        // decides on.
        if ((t.referenced && ServiceAgreesWithPid(services, t)) ||
            (t.kind == kKindEmm && CatFromCard(stream, output)) ||
            IsTableLeftToSiConfig(stream, output, t.pid))
            continue;
        Append(filter.entry, filter.count, Le16(t.pid));
    }
    // Unlike the service list, both the filter and the remapping list get back their entries for
    // PIDs that the live record lacks, after the live ones.
    const bool keepsDropped = absent == AbsentEntries::Kept;
    for (std::size_t k = 0; k < filterSeen.size(); ++k) {
        if (!filterSeen[k] && (keepsDropped || filterBefore.entry[k] != kDroppedId))
            Append(filter.entry, filter.count, filterBefore.entry[k]);
    }
    for (std::size_t k = 0; k < remapSeen.size(); ++k) {
        if (!remapSeen[k] && (keepsDropped || remapsBefore.entry[k].from != kDroppedId))
            Append(remaps.entry, remaps.count, remapsBefore.entry[k]);
    }
}

// Resets the four lists for each input; the selection of CA systems is not touched.
void ClearOutput(CardStreamRecord& stream, int output) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        stream.serviceFilter[output][input] = {};
        stream.serviceRemap[output][input] = {};
        stream.pidFilter[output][input] = {};
        stream.pidRemap[output][input] = {};
    }
}

}  // namespace

// Returns 0 for outputs 0 and 1, which have no bypass, and for an output that is not bypassed.
// Output 2 reads bypassC, later ones bypassD.
int BypassValue(const CardStreamRecord& stream, int output) {
    if (output < 2)
        return 0;
    return (output == 2 ? stream.mode.bypassC : stream.mode.bypassD).Field(BypassField::Input);
}

bool IsBypassed(const CardStreamRecord& stream, int output) {
    return BypassValue(stream, output) != 0;
}

void ApplyRoutingToStreamInfo(const CardStreamRecord& stream, int output, LiveServicePage& services,
                              LivePidPage& pids) {
    for (int input = 0; input < kStreamInputCount; ++input)
        ApplyInput(stream, output, input, services[input], pids[input]);
    // Runs once after the loop, when the service and PID lists of all inputs have been applied to
    // the components that the PIDs follow.
    SyncRoutingTables(RoutingSync::PidsToComponents, services, pids);
}

void ApplyRoutingToAllOutputs(const CardStreamRecord& stream, LiveReadings& live) {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (stream.mode.HasOutput(output))
            ApplyRoutingToStreamInfo(stream, output, live.liveServiceInfo[output], live.livePidInfo[output]);
    }
}

// Two loops with different conditions: services are stored for inputs that were shown, PIDs for
// inputs that have live ones. An input without live PIDs keeps its stored PID lists unchanged.
void StoreOnlineRouting(CardStreamRecord& stream, int output, const LiveServicePage& services,
                        const LivePidPage& pids, const ShownInputs& shown, AbsentEntries absent) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (shown[input])
            StoreServices(stream, output, input, services[input], absent);
    }
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (!pids[input].pids.empty())
            StorePids(stream, output, input, services[input], pids[input], absent);
    }
}

void StoreOnlineRoutingAll(CardStreamRecord& stream, const LiveReadings& live, const OnlineOutputs& outputs) {
    // The number of routed outputs is limited to the size of the arrays.
    for (int output = 0; output < std::min(outputs.routedOutputs, kStreamOutputCount); ++output) {
        // An output that the mode lacks, or whose page was never created, is emptied. A bypassed
        // one with a page keeps its stored routing. The first test also catches a bypassed output
        // without a page.
        if (!stream.mode.HasOutput(output) || !outputs.pageCreated[output]) {
            ClearOutput(stream, output);
        } else if (!IsBypassed(stream, output)) {
            StoreOnlineRouting(stream, output, live.liveServiceInfo[output], live.livePidInfo[output],
                               outputs.shown[output], outputs.absent);
        }
    }
}

// The flag is looked for in the records of output 0, and one input with it is enough.
bool CardResolvedClashes(const LiveReadings& live) {
    return std::ranges::any_of(live.livePidInfo[0], [](const LivePidInfoRecord& pids) {
        return pids.flags.Has(StreamInfoFlag::ClashesResolved);
    });
}

// Returns nothing when there is no pair, so the caller has no question to ask.
std::optional<QString> DescribeDynamicRemaps(const DynamicRemaps& remaps) {
    constexpr int kListedPairs = 40;
    constexpr qsizetype kLongestText = 2000;
    int pairs = 0;
    QString lines;
    for (int output = 0; output < kFirstExtensionChannel; ++output) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            for (const RemapPair& pair : remaps[output][input].InUse()) {
                // The counter runs on past the limit while the lines stop: 43 pairs give 40 lines
                // and "and 3 further".
                if (++pairs <= kListedPairs)
                    lines += QString::asprintf("Output %c [Input %c]: 0x%.4X ==> 0x%.4X\n", 'A' + output,
                                               'A' + input, unsigned{pair.from}, unsigned{pair.to});
            }
        }
    }
    if (pairs == 0)
        return std::nullopt;
    if (pairs > kListedPairs)
        lines += QString::asprintf("and %d further PID-Remappings.\n", pairs - kListedPairs);
    const QString heading =
        pairs == 1
            ? QString("The plug-in card has solved 1 PID-Conflict dynamically:\n\n")
            : QString::asprintf("The plug-in card has solved %d PID-Conflicts dynamically:\n\n", pairs);
    // With four-digit PIDs a line has 38 characters, so 40 of them make 1520; with the heading and
    // the question the text stays below the limit.
    return (heading + lines + "\nDo take over the dynamic PID-Remappings in the Online-Routing?")
        .left(kLongestText);
}

// The card's pairs win over stored ones: if 0x0100 is stored as going to 0x0200 and the card sends
// it to 0x0300, the stored pair becomes 0x0300. New pairs are added while there is room.
void MergeDynamicRemaps(CardStreamRecord& stream, const DynamicRemaps& remaps) {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            PidRemapRecord& list = stream.pidRemap[output][input];
            for (const RemapPair& pair : remaps[output][input].InUse()) {
                // Taken anew for each pair, so that one added just before is found too. The limit
                // keeps the search inside the table even if the stored count is larger.
                const auto inUse =
                    std::span(list.entry).first(std::min<std::size_t>(list.count, list.entry.size()));
                const auto known = std::ranges::find_if(
                    inUse, [&](const RemapPair& stored) { return stored.from == pair.from; });
                if (known != inUse.end())
                    known->to = pair.to;
                else if (list.count < list.entry.size())
                    list.entry[list.count++] = pair;
            }
        }
    }
}

// Clears just the services, for the first inputs given by the count. The input with the output's
// own number keeps its selection, and the PID lists stay as they are.
void ClearOtherInputsFilters(CardStreamRecord& stream, int output, int inputs) {
    for (int input = 0; input < inputs; ++input) {
        if (input != output)
            ClearServiceSelection(stream, output, input);
    }
}

// Goes further than ClearOtherInputsFilters: it covers every input but the output's own and also
// empties the PID lists and the CA selection. Output 1 keeps just the routing of input 1.
void ClearOtherInputsRouting(CardStreamRecord& stream, int output) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (input == output)
            continue;
        ClearServiceSelection(stream, output, input);
        PidFilterRecord& pids = stream.pidFilter[output][input];
        // As with the services, an empty list passes nothing only while Drop is off.
        pids.flags.Clear(FilterFlag::Drop);
        pids.count = 0;
        stream.pidRemap[output][input].count = 0;
        CaSystemIdSelectRecord& caSystems = stream.caSystemIds[output][input];
        // The flag is cleared along with the list, since emptying the list alone would leave it
        // set.
        caSystems.flags.Clear(CaSelectFlag::AllSystems);
        caSystems.count = 0;
    }
}

}  // namespace nexo::routing
