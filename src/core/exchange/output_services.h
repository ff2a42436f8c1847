// The head-end's digital outputs, and the DVB descriptors with which the cards' NIT announces them.
#pragma once

#include "core/byte_writer.h"
#include "core/project/project_data.h"

namespace nexo {

// Rebuilds project.outputServices, in the order of the static NIT. Outputs that are on but unnamed get
// their default name first.
const std::vector<OutputServiceEntry>& BuildOutputServiceList(ProjectData& project);

// Cards without a satellite database to take a name from call an unnamed channel e.g. "TP_3_1_A".
void SetDefaultTransponderName(ProgramName& name, const ProjectData& project, SlotId slot, Channel channel);
// Does so for outputs A and B of the slot's card that are on.
void NameUnnamedOutputs(ProjectData& project, SlotId slot);

// The cards get the list of outputs from us only for a static cable NIT.
bool UsesStaticNit(const ProjectDataRecord& projectData);

enum class NitEntryForm {
    Full,   // the 19 bytes of a NIT's transport stream loop: identifiers and a
            // cable_delivery_system_descriptor
    Short,  // as a spare card gets it: without the ON-ID, the loop length and the frequency's last 50 kHz
};
void AppendNitTransportEntry(ByteWriter& out, const OutputServiceEntry& service,
                             NitEntryForm form = NitEntryForm::Full);

Bytes BuildNetworkNameDescriptor(const ProjectDataRecord& projectData);

}  // namespace nexo
