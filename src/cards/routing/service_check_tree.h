// The check-box tree of an input's services and their components, as the Quad-SF and service-filter cards
// show it in their online routing: the root passes or drops the input, each service and each component has
// its box. What a changed box does is each card's own rule (`quadsf::ApplyServiceSelection`,
// `ToggleOnlineFilter`); what the boxes show and how the items look is said here.
#pragma once

#include <vector>

#include "core/project/card_stream_record.h"
#include "core/project/live_stream_info.h"

namespace nexo {

// The check boxes of a service tree: the root, each service, each of its components, by position.
struct ServiceChecks {
    bool service = false;
    std::vector<bool> components;
};

struct RoutingChecks {
    bool root = false;
    std::vector<ServiceChecks> services;
};

// A component is shown checked, and sent, when it passes and its CA system is not held back.
bool PassesComponent(const LivePidEntry& component);

// A service whose components don't all show its own mark, or that has a remapped component.
bool IsPartlyPassed(const LiveServiceEntry& service);

// What the tree shows for the marks in `info`.
RoutingChecks ChecksOf(const LiveServiceInfoRecord& info);

// Marks an ECM of a passed service that the output's CA selection holds back.
void MarkHeldBackEcm(const CardStreamRecord& stream, int output, const LiveServiceEntry& service,
                     LivePidEntry& component);

// How an item of the tree looks.
struct ItemLook {
    bool passed = false;
    bool underline = false;
    bool marked = false;  // a passed service whose components differ from it, or are remapped
};

ItemLook RootLook(const LiveServiceInfoRecord& info);
ItemLook ServiceLook(const LiveServiceEntry& service);
ItemLook ComponentLook(const LivePidEntry& component);

}  // namespace nexo
