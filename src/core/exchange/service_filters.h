// The services that cards drop. Every filtering card is told those of all the others, so that it can take
// them out of the tables that describe the other transport streams.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

constexpr std::size_t kMaxProjectServiceFilters = 512;

struct ProjectServiceFilterEntry {
    std::uint16_t tsId = 0;
    std::uint16_t onId = 0;
    std::uint16_t serviceId = 0;

    bool operator==(const ProjectServiceFilterEntry&) const = default;
};

using ProjectServiceFilterList = std::vector<ProjectServiceFilterEntry>;

// Those of all cards but one, however many there are.
ProjectServiceFilterList ProjectServiceFilters(const ProjectData& project, SlotId except);

// The same for programming a card: nothing, after a warning, when they are more than it can take.
std::optional<ProjectServiceFilterList> CountProjectServiceFilters(const ProjectData& project,
                                                                   Prompter& prompter, SlotId except);

// Whether a card with the MTP function takes its NIT from channel B.
bool CardPassesNitPid(const CardRecord& card);

}  // namespace nexo
