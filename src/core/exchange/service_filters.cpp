/*
 * Collects the services that the project's cards drop into one list of TS-ID, ON-ID and service
 * id. ProjectServiceFilters walks the slots and picks the source by card type: the service filters
 * of the stream record, or the list in the MTP view of the card record. CountProjectServiceFilters
 * builds on it and gives up when the list is too long.
 */
#include "core/exchange/service_filters.h"

#include "core/project/card_stream_record.h"
#include "core/project/mtp_lists.h"

namespace nexo {
namespace {

// Two single types, not a range, which would need braces of its own. 193 and 194 belong to the set
// below.
constexpr CardTypeSet FiltersFourOutputs{192, 195};
constexpr CardTypeSet FiltersTwoOutputs{193, 194, {248, 250}};

void AddDroppedServices(const CardStreamRecord& stream, int outputs, ProjectServiceFilterList& list) {
    for (const auto& filtersOfOutput : FirstEntries(stream.serviceFilter, outputs)) {
        for (const ServiceFilterRecord& filter : filtersOfOutput) {
            if (!filter.flags.Has(FilterFlag::Drop))
                continue;
            for (const ServiceFilterEntry& entry : filter.InUse()) {
                // An entry for less than a whole service is left out, as the service itself stays
                // in the stream.
                if (entry.IsWholeService())
                    list.push_back({filter.tsId, filter.onId, entry.serviceId});
            }
        }
    }
}

void AddDroppedServices(const CardRecord& card, ProjectServiceFilterList& list) {
    const auto& mtp = card.As<MtpView>();
    if (mtp.flags.Has(MtpFlag::SiProcessingOff))
        return;
    // This list holds bare service ids, so each is completed with the identifiers of channel A.
    for (const Le16 serviceId : mtp.useful.serviceIds.InUse())
        list.push_back({card.tsIdA, card.onIdA, serviceId});
}

}  // namespace

ProjectServiceFilterList ProjectServiceFilters(const ProjectData& project, SlotId except) {
    ProjectServiceFilterList list;
    for (const SlotId slot : kEverySlot) {
        const CardTypeCode type = project.TypeOf(slot);
        // The card that is asked about is skipped, so its own filters are not in the list.
        if (slot == except)
            continue;
        if (FiltersFourOutputs(type))
            AddDroppedServices(project.Stream(slot), 4, list);
        else if (FiltersTwoOutputs(type))
            AddDroppedServices(project.Stream(slot), 2, list);
        else if (HasMtpFunction(type))
            AddDroppedServices(project.Card(slot), list);
    }
    return list;
}

std::optional<ProjectServiceFilterList> CountProjectServiceFilters(const ProjectData& project,
                                                                   Prompter& prompter, SlotId except) {
    ProjectServiceFilterList list = ProjectServiceFilters(project, except);
    // An empty list is a valid result and not the same as nullopt, so callers must test the
    // optional and not the size.
    if (list.size() <= kMaxProjectServiceFilters)
        return list;
    prompter.Warn("Max. 128 Service-Filters are possible!\n\nPlease delete Service-Filters!", "Warning!");
    return std::nullopt;
}

bool CardPassesNitPid(const CardRecord& card) {
    // The type is not checked here; the record must belong to a card with the MTP function for
    // this view to fit.
    return card.As<MtpView>().barker.Supplies(kNitPid);
}

}  // namespace nexo
