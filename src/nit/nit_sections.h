// The NIT that the bus controller has on air: its sections (ISO/IEC 13818-1, EN 300 468) and what they say.
#pragma once

#include "core/link/device_link.h"
#include "core/project/network_records.h"

namespace nexo {

struct NitContents {
    int version = 0;
    int sectionCount = 0;  // as the first section announces it
    int networkId = 0;
    std::optional<QString> networkName;
    std::vector<OutputServiceEntry> streams;  // one for each cable_delivery_system_descriptor
};

// Each from its table_id to its CRC. Nothing after a failure, of which the user has been told.
std::optional<std::vector<Bytes>> ReadNitSections(DeviceLink& link);

// A loop or descriptor that reaches beyond what encloses it is passed over.
NitContents ParseNit(std::span<const Bytes> sections);

}  // namespace nexo
