// Which services of a service-filter card go through its two CAMs. The CAM pages tick services and
// components in copies of the live stream information; these rules turn the ticks into the card's CAM
// routing records and back, keep the list of descrambled services, and lay the CAMs' reports onto the ticks.
//
// A component is known by its stream type, its position among the components of that type and its
// language, never by its PID, so that a routing survives a change of PIDs in the broadcast.
#pragma once

#include "cards/routing/service_filter_online_routing.h"

namespace nexo {

inline constexpr int kCamCount = 2;

// Input A, then input B.
using CamStreamCopy = std::array<LiveServiceInfoRecord, 2>;

// CAM n uses routing record (n, n).
CamRoutingRecord& CamRoutingOf(CardStreamRecord& stream, int cam);
const CamRoutingRecord& CamRoutingOf(const CardStreamRecord& stream, int cam);

// Rebuilds the routing of `cam` from the ticks in record `which` of the copy and adds its services to the
// list of descrambled services, of which `infoCount` are filled. Without information the routing stays as
// it is; the result is then false.
bool BuildCamRouting(int which, int cam, const CamStreamCopy& copy, CardStreamRecord& stream, int& infoCount);

// Adds the entries of `cam` from a list of descrambled services made before, in their order: for a CAM whose
// routing stays as it is.
void KeepCamInfo(const CamInfoRecord& before, int cam, CardStreamRecord& stream, int& infoCount);

// Ticks record `which` of the copy as the routing of `cam` says. False without information.
bool ApplyCamRouting(int which, int cam, const CardStreamRecord& stream, CamStreamCopy& copy);

// Marks the components that the CAM reports scrambled.
void MarkCamState(const CamRoutingRecord& state, LiveServiceInfoRecord& info);

// Whether the CAM pages show a service or component at all.
bool ShowsCamService(const LiveServiceEntry& service);
bool ShowsCamComponent(const LivePidEntry& component);

// The ticks that the tree shows for the marks.
RoutingChecks CamChecksOf(const LiveServiceInfoRecord& info);

// Takes the tree's ticks into the marks: a service ticks or unticks all its components, and is ticked while
// any of them is. `checks` comes back as the tree is to show it.
void UpdateCamSelection(RoutingChecks& checks, LiveServiceInfoRecord& info);

struct CamCounts {
    int services = 0;
    int pids = 0;
};

CamCounts CountCamSelection(const LiveServiceInfoRecord& info);

// What the two CAM pages work on, from the copies of the online routing's outputs A and B. Returns the
// record of its copy that the second CAM page shows.
struct CamCopies {
    CamStreamCopy first;
    CamStreamCopy second;
    int secondInput = 1;
};

CamCopies PrepareCamCopies(Flags<HardwareOption> options,
                           const PerOutput<PerInput<LiveServiceInfoRecord>>& liveServiceInfo);

// The heading over the CAM pages, empty when none is shown, and the titles of their tabs.
struct CamTitles {
    QString mode;
    std::array<QString, kCamCount> tabs;
};

CamTitles DescribeCamTitles(CardTypeCode type, Flags<HardwareOption> options);

}  // namespace nexo
