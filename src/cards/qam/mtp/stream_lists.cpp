#include "cards/qam/mtp/stream_lists.h"

namespace nexo::mtp {
namespace {

template <int kRoom, typename Entry>
void Merge(CountedList<Le16, kRoom>& filter, const std::vector<Entry>& entries, std::uint16_t Entry::*id) {
    const auto previous = std::exchange(filter, {});
    for (const Entry& entry : entries) {
        if (entry.ticked)
            filter.Add(entry.*id);
    }
    for (const std::uint16_t kept : previous.InUse()) {
        if (std::ranges::find(entries, kept, id) == entries.end())
            filter.Add(kept);
    }
}

void MergeRemaps(MtpLists& barker, const PidList& entries) {
    const auto previous = std::exchange(barker.remaps, {});
    for (const StreamPidEntry& entry : entries) {
        if (entry.newPid)
            barker.remaps.Add({entry.pid, *entry.newPid});
    }
    for (const RemapPair& kept : previous.InUse()) {
        if (std::ranges::find(entries, std::uint16_t{kept.from}, &StreamPidEntry::pid) == entries.end())
            barker.remaps.Add(kept);
    }
}

bool HasComponent(const StreamServiceEntry& service, const StreamComponentEntry& wanted) {
    return std::ranges::any_of(service.components, [&](const StreamComponentEntry& component) {
        return component.pid == wanted.pid && component.streamType == wanted.streamType;
    });
}

}  // namespace

void StreamLists::TakeTicks(const MtpView& filters) {
    for (StreamServiceEntry& service : services)
        service.ticked = filters.useful.serviceIds.Contains(service.serviceId);
    for (StreamPidEntry& entry : usefulPids)
        entry.ticked = filters.useful.pids.Contains(entry.pid);
    for (StreamPidEntry& entry : barkerPids) {
        entry.newPid.reset();
        for (const RemapPair& pair : filters.barker.remaps.InUse()) {
            if (pair.from == entry.pid)
                entry.newPid = std::uint16_t{pair.to};
        }
        entry.ticked = entry.newPid || filters.barker.pids.Contains(entry.pid);
    }
}

void StreamLists::StoreTicks(MtpView& filters) const {
    Merge(filters.useful.serviceIds, services, &StreamServiceEntry::serviceId);
    Merge(filters.useful.pids, usefulPids, &StreamPidEntry::pid);
    Merge(filters.barker.pids, barkerPids, &StreamPidEntry::pid);
    MergeRemaps(filters.barker, barkerPids);
}

void MarkNewServices(ServiceList& services, const ServiceList& previous) {
    if (previous.empty())
        return;
    for (StreamServiceEntry& service : services) {
        const auto known = std::ranges::find(previous, service.serviceId, &StreamServiceEntry::serviceId);
        service.isNew = known == previous.end();
        for (StreamComponentEntry& component : service.components) {
            component.isNew = service.isNew || !HasComponent(*known, component);
            if (component.isNew && !service.isNew)
                service.hasNewComponents = true;
        }
    }
}

}  // namespace nexo::mtp
