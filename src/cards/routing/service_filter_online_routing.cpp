/*
 * Carries one output's selection between three forms: the stored filter records, the passed and
 * remapped marks in the live service information, and the check boxes of the tree.
 * ApplyRoutingToStreamInfo turns records into marks, ToggleOnlineFilter turns boxes into marks,
 * and StoreOnlineRouting turns marks back into records. Filter and remap records are indexed
 * [output][output], since an output takes the input of its own number. The filter's Drop flag
 * decides how marks and entries translate; the code here only reads it, so it has to be set before
 * either direction runs.
 */
#include "cards/routing/service_filter_online_routing.h"

#include <set>

#include "cards/routing/live_routing.h"
#include "cards/routing/online_routing.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

// Counts bytes of the std::string, not characters.
constexpr std::size_t kProgramNameLength = 20;

bool Lists(std::span<const Le16> list, std::uint16_t value) {
    return std::ranges::any_of(list, [&](std::uint16_t listed) { return listed == value; });
}

bool IsDropped(const LivePidEntry& component) {
    return !component.passed;
}

// Null when the service has no component of that kind; of several, the first in list order.
LivePidEntry* FirstOfKind(LiveServiceEntry& service, std::uint16_t kind) {
    const auto found = std::ranges::find(service.pids, kind, &LivePidEntry::kind);
    return found == service.pids.end() ? nullptr : &*found;
}

// Lists the exceptions to the mode: passed components in pass mode, dropped ones in drop mode.
// Take a service with a PMT, a PCR and three more components, one of those three off: pass mode
// stores Count 2 with Pcr set, drop mode Count 1 without it. The PMT is left out because
// ApplyFilterEntry passes it with any partial service.
void ListComponents(const LiveServiceEntry& service, bool drop, ServiceFilterEntry& entry) {
    int listed = 0;
    bool pcr = false;
    for (const LivePidEntry& component : service.pids) {
        if (component.passed == drop || component.kind == kKindPmt)
            continue;
        if (component.kind == kKindPcr) {
            pcr = true;
            continue;
        }
        // A service has room for 32; the card takes no more.
        if (listed == std::ssize(entry.component))
            continue;
        entry.component[listed++] = {.kind = component.kind, .ordinal = component.ordinal, .spare = {}};
    }
    entry.selection.SetField(ComponentSelection::Count, listed);
    entry.selection.Set(ComponentSelection::Pcr, pcr);
}

// Expects the caller to have set every mark to the mode's default, and turns only what the entry
// names to the opposite; the PMT is the exception.
void ApplyFilterEntry(const ServiceFilterEntry& entry, bool drop, LiveServiceEntry& service) {
    const bool listed = !drop;
    if (entry.IsWholeService()) {
        service.passed = listed;
        for (LivePidEntry& component : service.pids)
            component.passed = listed;
        return;
    }
    // In drop mode the service passes already and a partial entry leaves it so; in pass mode the
    // entry is what makes it pass.
    if (!drop)
        service.passed = listed;
    for (LivePidEntry& component : service.pids) {
        for (const ComponentSelector& selector : entry.InUse()) {
            if (selector.kind == component.kind && selector.ordinal == component.ordinal)
                component.passed = listed;
        }
    }
    // The PMT goes with a service that passes in part, also when only its PCR is listed: without it the
    // service would pass but could not be found in the output stream.
    if (LivePidEntry* pmt = FirstOfKind(service, kKindPmt))
        pmt->passed = true;
    if (entry.selection.Has(ComponentSelection::Pcr)) {
        if (LivePidEntry* pcr = FirstOfKind(service, kKindPcr))
            pcr->passed = listed;
    }
}

}  // namespace

bool IsDropFilter(const CardStreamRecord& stream, int output) {
    return stream.serviceFilter[output][output].flags.Has(FilterFlag::Drop);
}

QString FilterModeCaption(bool drop) {
    return drop ? "Service selection (Drop-Filter-Mode)" : "Service selection (Pass-Filter-Mode)";
}

// An entry is written only for a service that departs from the mode. With service 1 fully passed,
// 2 off and 3 partly passed, drop mode stores 2 and 3, pass mode 1 and 3.
void StoreOnlineRouting(int output, LiveServiceInfoRecord& info, CardStreamRecord& stream, CardRecord& card) {
    routing::ClearOtherInputsFilters(stream, output, kOnlineOutputCount);
    if (!info.IsFilled() || info.services.empty())
        return;

    ServiceFilterRecord& filter = stream.serviceFilter[output][output];
    const bool drop = filter.flags.Has(FilterFlag::Drop);
    info.passed = drop;
    filter.tsId = info.tsId;
    filter.onId = info.onId;
    filter.count = 0;
    std::vector<int> named;
    for (int index = 0; index < std::ssize(info.services); ++index) {
        const LiveServiceEntry& service = info.services[index];
        const bool partial = service.passed && std::ranges::any_of(service.pids, IsDropped);
        if (!partial && service.passed == drop)
            continue;
        // A full filter ends the loop, so later services get neither an entry nor a program name.
        if (filter.count == filter.entry.size())
            break;
        ServiceFilterEntry& entry = filter.entry[filter.count++];
        // Setting count to 0 left the old entries in the array, so the slot is cleared before use;
        // a whole service gets nothing more than its ID.
        entry = {};
        entry.serviceId = service.serviceId;
        if (service.passed)
            named.push_back(index);
        if (partial)
            ListComponents(service, drop, entry);
    }
    WriteProgramNames(info, named, card[ChannelAt(output)].streamNames);
}

void WriteProgramNames(const LiveServiceInfoRecord& info, const std::vector<int>& services,
                       StreamNames& names) {
    std::size_t written = 0;
    for (const int index : services) {
        const std::string& name = info.services[index].name;
        if (name.empty() || written == names.size())
            continue;
        // The old names go only once a first new name is at hand, which is how a list without
        // names leaves them alone.
        if (written == 0)
            names = {};
        names[written++].SetBytes(std::string_view(name).substr(0, kProgramNameLength));
    }
}

// Sets every mark to the mode's default, then applies the exceptions in order. The PID filter
// comes last and so has the final word, even over a PMT that ApplyFilterEntry passed.
void ApplyRoutingToStreamInfo(int output, const CardStreamRecord& stream, LiveServiceInfoRecord& info) {
    const bool drop = IsDropFilter(stream, output);
    const ServiceFilterRecord& filter = stream.serviceFilter[output][output];
    const auto pidRemaps = stream.pidRemap[output][output].InUse();
    const auto serviceRemaps = stream.serviceRemap[output][output].InUse();
    const auto filteredPids = stream.pidFilter[output][output].InUse();
    info.passed = drop;
    for (LiveServiceEntry& service : info.services) {
        service.passed = drop;
        for (LivePidEntry& component : service.pids) {
            component.remapped = false;
            component.passed = drop;
            // With two pairs for one PID the later wins, as the loop does not stop; for a service
            // ID the first pair wins.
            for (const RemapPair& pair : pidRemaps) {
                if (pair.from == component.pid) {
                    component.remapped = true;
                    component.newPid = pair.to;
                }
            }
        }
        service.remapped = false;
        const auto remap = std::ranges::find_if(
            serviceRemaps, [&](const RemapPair& pair) { return pair.from == service.serviceId; });
        if (remap != serviceRemaps.end()) {
            service.remapped = true;
            service.newServiceId = remap->to;
        }
        for (const ServiceFilterEntry& entry : filter.InUse()) {
            if (entry.serviceId == service.serviceId)
                ApplyFilterEntry(entry, drop, service);
        }
        for (LivePidEntry& component : service.pids) {
            // Listed PIDs are exceptions too, and the mark changes in each service that shares the
            // PID.
            if (Lists(filteredPids, component.pid))
                component.passed = !drop;
        }
    }
}

// Changes are found by comparing the boxes with the marks still held in `info`, so each mark is
// compared before it is overwritten. The highest level that changed wins: a new root state sets
// all services, a new service state all its components, and only otherwise do single component
// boxes count.
void ToggleOnlineFilter(int output, RoutingChecks& checks, LiveServiceInfoRecord& info,
                        LivePidInfoRecord& pids, CardStreamRecord& stream, Prompter& prompter) {
    const bool root = checks.root;
    OutputIdOverrideRecord& ids = stream.idOverride[output];
    // While the output's own IDs are switched off, they follow those of the input.
    if (ids.on == 0) {
        ids.tsId = info.tsId;
        ids.onId = info.onId;
    }
    const bool rootChanged = info.passed != root;
    info.passed = root;
    checks.services.resize(info.services.size());

    for (std::size_t s = 0; s < info.services.size(); ++s) {
        LiveServiceEntry& service = info.services[s];
        ServiceChecks& shown = checks.services[s];
        shown.components.resize(service.pids.size());
        bool pass = root;
        if (rootChanged) {
            shown.service = root;
        } else {
            pass = shown.service;
            const bool remapsPids = std::ranges::any_of(service.pids, &LivePidEntry::remapped);
            // This has to run before the component loop, which clears the remapped marks that are
            // looked up here. Answering no keeps the remappings in the PID list.
            if (service.passed && !pass && remapsPids &&
                prompter.AskYesNo("Delete PID-Remappings set for this service?", "PID-Remapping")) {
                for (LivePidEntry& entry : pids.pids) {
                    entry.remapped &= !std::ranges::any_of(service.pids, [&](const LivePidEntry& component) {
                        return component.remapped && component.pid == entry.pid;
                    });
                }
            }
        }
        const bool serviceChanged = service.passed != pass;
        service.passed = pass;
        if (!pass)
            service.remapped = false;

        for (std::size_t k = 0; k < service.pids.size(); ++k) {
            LivePidEntry& component = service.pids[k];
            // An element of vector<bool> is reached through a proxy, so assigning to `check`
            // writes into `checks`.
            std::vector<bool>::reference check = shown.components[k];
            if (rootChanged || serviceChanged) {
                component.passed = pass;
            } else if (component.kind == kKindPmt) {
                if (pass && !check)
                    prompter.Inform("It is not possible to drop a PMT of a service!", "Information");
                component.passed = pass;
            } else if (component.kind == kKindEcm) {
                if (pass && check != PassesComponent(component))
                    prompter.Inform(
                        "It is not possible to pass or drop a ECM-PID of a service manually!\n\n"
                        "Please use the CAT-Configuration for this!",
                        "Information");
                else
                    component.passed = pass;
            } else {
                component.passed = check;
            }
            MarkHeldBackEcm(stream, output, service, component);
            // Written back after MarkHeldBackEcm, so that the tree shows the resulting state and
            // not a refused click.
            check = PassesComponent(component);
            if (!component.passed)
                component.remapped = false;
        }
    }
    // Only a root change reaches the passed marks of the flat PID list.
    if (rootChanged) {
        for (LivePidEntry& entry : pids.pids)
            entry.passed = root;
    }
}

std::vector<OutputService> OutputServiceTable(const LiveServiceInfoRecord& info) {
    std::vector<OutputService> carried;
    for (int index = 0; index < std::ssize(info.services); ++index) {
        const LiveServiceEntry& service = info.services[index];
        if (service.passed)
            carried.push_back({index, service.remapped ? service.newServiceId : service.serviceId});
    }
    // Needs a second pass, since a duplicate may come later in the list. The count includes the
    // entry itself, hence more than 1: if service 5 is remapped to 7 and service 7 passes too,
    // both are marked.
    for (OutputService& entry : carried) {
        entry.conflict = std::ranges::count(carried, entry.shownId, &OutputService::shownId) > 1;
    }
    return carried;
}

}  // namespace nexo
