// The lists of the network information that are gathered from the cards of a project.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

// A receiving channel whose NIT can be taken over.
struct TransponderRecord {
    FixedText<21> name;
    NitTransponder source;
};

// Every named input of the tuner cards, sorted by name.
std::vector<TransponderRecord> BuildTransponderList(const ProjectData& project);

// Rebuilds project.externalQamChannels and returns their number.
int BuildExternalQamList(ProjectData& project);

// Makes these outputs, in this order, the static NIT. Those that it has no room for are left out.
void StoreStaticNit(ProjectDataRecord& projectData, std::span<const OutputServiceEntry> services);

}  // namespace nexo
