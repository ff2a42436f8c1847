#include "cards/servfilter/cam_routing.h"

namespace nexo {
namespace {

constexpr std::size_t kCamNameLength = 32;

bool IsRealComponent(const LivePidEntry& component) {
    return component.kind != kKindPmt && component.kind != kKindPcr && component.kind != kKindEcm;
}

bool Matches(const CamComponentEntry& entry, const LivePidEntry& component) {
    return entry.streamType == component.kind && entry.ordinal == component.ordinal &&
           entry.language == component.language;
}

const CamServiceEntry* FindNext(std::span<const CamServiceEntry> entries, std::uint16_t serviceId,
                                std::size_t& from) {
    for (; from < entries.size(); ++from) {
        if (entries[from].serviceId == serviceId)
            return &entries[from++];
    }
    return nullptr;
}

template <typename Visit>
void ForEachEntryOf(std::span<const CamServiceEntry> entries, std::uint16_t serviceId, Visit visit) {
    std::size_t from = 0;
    while (const CamServiceEntry* entry = FindNext(entries, serviceId, from))
        visit(*entry);
}

void AddCamInfo(const LiveServiceInfoRecord& info, const LiveServiceEntry& service, int cam,
                CardStreamRecord& stream, int& infoCount) {
    if (infoCount >= std::ssize(stream.camInfo))
        return;
    CamInfoEntry& entry = stream.camInfo[infoCount++];
    entry = {};
    entry.output = LowByte(cam);
    entry.input = LowByte(cam);
    entry.tsId = info.tsId;
    entry.onId = info.onId;
    entry.serviceId = service.serviceId;
    entry.serviceName.SetBytes(std::string_view(service.name).substr(0, kCamNameLength));
}

void ListCamComponents(const LiveServiceEntry& service, CamServiceEntry& entry) {
    int listed = 0;
    for (const LivePidEntry& component : service.pids) {
        if (!IsRealComponent(component) || !component.camSelected || listed == std::ssize(entry.component))
            continue;
        CamComponentEntry& out = entry.component[listed++];
        out = {};
        out.streamType = component.kind;
        out.pid = component.pid;
        out.ordinal = component.ordinal;
        out.language = component.language;
    }
    entry.selection.SetField(ComponentSelection::Count, listed);
}

}  // namespace

CamRoutingRecord& CamRoutingOf(CardStreamRecord& stream, int cam) {
    return stream.camRouting[cam][cam];
}

const CamRoutingRecord& CamRoutingOf(const CardStreamRecord& stream, int cam) {
    return stream.camRouting[cam][cam];
}

bool BuildCamRouting(int which, int cam, const CamStreamCopy& copy, CardStreamRecord& stream,
                     int& infoCount) {
    const LiveServiceInfoRecord& info = copy[which];
    if (!info.IsFilled())
        return false;
    CamRoutingRecord& routing = CamRoutingOf(stream, cam);
    routing.count = 0;
    for (const LiveServiceEntry& service : info.services) {
        bool some = false;
        bool all = true;
        for (const LivePidEntry& component : service.pids) {
            if (IsRealComponent(component)) {
                some |= component.camSelected;
                all &= component.camSelected;
            }
        }
        all &= some;
        // The record has room for 32 services.
        if (!some || routing.count == routing.entry.size())
            continue;
        routing.tsId = info.tsId;
        routing.onId = info.onId;
        CamServiceEntry& entry = routing.entry[routing.count++];
        entry = {};
        entry.serviceId = service.serviceId;
        AddCamInfo(info, service, cam, stream, infoCount);
        if (!all)
            ListCamComponents(service, entry);
    }
    return true;
}

void KeepCamInfo(const CamInfoRecord& before, int cam, CardStreamRecord& stream, int& infoCount) {
    for (const CamInfoEntry& entry : before) {
        if (entry.serviceId == 0 || infoCount >= std::ssize(stream.camInfo))
            return;
        if (entry.output == cam)
            stream.camInfo[infoCount++] = entry;
    }
}

bool ApplyCamRouting(int which, int cam, const CardStreamRecord& stream, CamStreamCopy& copy) {
    LiveServiceInfoRecord& info = copy[which];
    if (!info.IsFilled())
        return false;
    const auto entries = CamRoutingOf(stream, cam).InUse();
    for (LiveServiceEntry& service : info.services) {
        service.camSelected = false;
        for (LivePidEntry& component : service.pids)
            component.camSelected = false;
        ForEachEntryOf(entries, service.serviceId, [&](const CamServiceEntry& entry) {
            const bool whole = entry.InUse().empty();
            service.camSelected |= whole;
            for (LivePidEntry& component : service.pids) {
                component.camSelected |=
                    whole || std::ranges::any_of(entry.InUse(), [&](const CamComponentEntry& listed) {
                        return Matches(listed, component);
                    });
            }
        });
    }
    return true;
}

void MarkCamState(const CamRoutingRecord& state, LiveServiceInfoRecord& info) {
    for (LiveServiceEntry& service : info.services) {
        for (LivePidEntry& component : service.pids)
            component.camScrambled = false;
        ForEachEntryOf(state.InUse(), service.serviceId, [&](const CamServiceEntry& reported) {
            for (LivePidEntry& component : service.pids) {
                component.camScrambled |=
                    std::ranges::any_of(reported.InUse(), [&](const CamComponentEntry& entry) {
                        return Matches(entry, component) &&
                               (entry.pid & CamComponentEntry::kScrambledMarker) != 0;
                    });
            }
        });
    }
}

bool ShowsCamService(const LiveServiceEntry& service) {
    return service.passed;
}

bool ShowsCamComponent(const LivePidEntry& component) {
    return component.passed && IsRealComponent(component);
}

RoutingChecks CamChecksOf(const LiveServiceInfoRecord& info) {
    RoutingChecks checks;
    for (const LiveServiceEntry& service : info.services) {
        ServiceChecks& shown = checks.services.emplace_back();
        shown.service = service.camSelected;
        for (const LivePidEntry& component : service.pids)
            shown.components.push_back(component.camSelected);
    }
    return checks;
}

void UpdateCamSelection(RoutingChecks& checks, LiveServiceInfoRecord& info) {
    if (!info.IsFilled())
        return;
    checks.services.resize(info.services.size());
    for (std::size_t s = 0; s < info.services.size(); ++s) {
        LiveServiceEntry& service = info.services[s];
        ServiceChecks& shown = checks.services[s];
        if (!ShowsCamService(service))
            continue;
        shown.components.resize(service.pids.size());
        const bool changed = shown.service != service.camSelected;
        bool any = false;
        for (std::size_t k = 0; k < service.pids.size(); ++k) {
            LivePidEntry& component = service.pids[k];
            if (!ShowsCamComponent(component))
                continue;
            component.camSelected = changed ? shown.service : bool(shown.components[k]);
            shown.components[k] = component.camSelected;
            any |= component.camSelected;
        }
        service.camSelected = any;
        shown.service = any;
    }
}

CamCounts CountCamSelection(const LiveServiceInfoRecord& info) {
    CamCounts counts;
    for (const LiveServiceEntry& service : info.services) {
        if (!service.passed)
            continue;
        counts.services += service.camSelected;
        counts.pids += std::ranges::count_if(service.pids, [](const LivePidEntry& component) {
            return component.camSelected && IsRealComponent(component) &&
                   component.kind != kKindServiceNotRunning;
        });
    }
    return counts;
}

CamCopies PrepareCamCopies(Flags<HardwareOption> options,
                           const PerOutput<PerInput<LiveServiceInfoRecord>>& liveServiceInfo) {
    CamCopies copies{.first = {liveServiceInfo[0][0], liveServiceInfo[0][1]},
                     .second = {liveServiceInfo[1][0], liveServiceInfo[1][1]},
                     .secondInput = 1};
    LiveServiceInfoRecord& firstA = copies.first[0];
    if (options.Has(HardwareOption::TsSplitter)) {
        // Input A feeds both outputs: the first CAM sees what either passes.
        const auto& fromB = copies.second[1].services;
        for (std::size_t s = 0; s < std::min(fromB.size(), firstA.services.size()); ++s) {
            if (fromB[s].passed && !firstA.services[s].passed)
                firstA.services[s] = fromB[s];
        }
        copies.second[1] = firstA;
    }
    if (options.Has(HardwareOption::CamCascade)) {
        copies.second[0] = firstA;
        copies.secondInput = 0;
    }
    return copies;
}

CamTitles DescribeCamTitles(CardTypeCode type, Flags<HardwareOption> options) {
    const bool streams = IsAsiServiceFilterCard(type);
    CamTitles titles;
    if (options.Has(HardwareOption::TsSplitter))
        titles.mode = "TS-Splitter: Input A";
    else if (options.Has(HardwareOption::CamCascade))
        titles.mode = streams ? "CAM-Cascade: Transport stream A" : "CAM-Cascade: Output A";
    const bool byCam = options.Has(HardwareOption::TsSplitter) || options.Has(HardwareOption::CamCascade);
    for (int n = 0; n < kCamCount; ++n) {
        const QChar letter('A' + n);
        titles.tabs[n] = byCam ? QString("CAM %1").arg(n + 1)
                               : (streams ? "Transport stream " : "Output ") + QString(letter);
    }
    return titles;
}

}  // namespace nexo
