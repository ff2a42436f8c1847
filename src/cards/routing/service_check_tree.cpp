/*
 * Derives the boxes and looks of the service tree from the marks in the live information, without
 * touching a widget. PassesComponent is the one test for a component, so ChecksOf, ComponentLook
 * and IsPartlyPassed agree on it. MarkHeldBackEcm has to run before them, because it can change
 * what that test finds.
 */
#include "cards/routing/service_check_tree.h"

#include <algorithm>

#include "cards/routing/live_routing.h"
#include "core/project/stream_routing.h"

namespace nexo {

bool PassesComponent(const LivePidEntry& component) {
    return component.passed && !component.caDropped;
}

bool IsPartlyPassed(const LiveServiceEntry& service) {
    // For a passed service one dropped component is enough, for a dropped service one that still
    // passes. A remapped component counts in both cases, and a service without components is never
    // partly passed.
    return std::ranges::any_of(service.pids, [&](const LivePidEntry& component) {
        return PassesComponent(component) != service.passed || component.remapped;
    });
}

RoutingChecks ChecksOf(const LiveServiceInfoRecord& info) {
    RoutingChecks checks{.root = info.passed, .services = {}};
    for (const LiveServiceEntry& service : info.services) {
        ServiceChecks& shown = checks.services.emplace_back();
        shown.service = service.passed;
        for (const LivePidEntry& component : service.pids)
            shown.components.push_back(PassesComponent(component));
    }
    return checks;
}

void MarkHeldBackEcm(const CardStreamRecord& stream, int output, const LiveServiceEntry& service,
                     LivePidEntry& component) {
    if (service.passed && component.kind == kKindEcm)
        MarkCaBlocked(stream, output, output, component);
}

ItemLook RootLook(const LiveServiceInfoRecord& info) {
    return {.passed = info.passed, .underline = info.isNew};
}

ItemLook ServiceLook(const LiveServiceEntry& service) {
    return {.passed = service.passed,
            .underline = service.isNew || service.hasNewPids,
            .marked = IsPartlyPassed(service)};
}

ItemLook ComponentLook(const LivePidEntry& component) {
    return {.passed = PassesComponent(component), .underline = component.isNew};
}

}  // namespace nexo
