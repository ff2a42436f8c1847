// Asks an MTP card what it receives and how much of it, and exchanges its filters. A routine that fails has
// told the user why, unless it says otherwise.
#pragma once

#include "cards/qam/mtp/stream_lists.h"
#include "core/link/device_link.h"
#include "core/progress.h"

namespace nexo::mtp {

// With `newInformation` announced by the card, the Barker channel is neither waited for nor warned about.
bool WaitForStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, bool newInformation);

// Notes the useful channel's stream identifiers; true when the card has new service information.
bool PollStreamStatus(DeviceLink& link, SlotId slot);
// Makes the card forget that it has.
bool AcknowledgeNewServices(DeviceLink& link, SlotId slot);

std::optional<ServiceList> ReadServiceList(DeviceLink& link, SlotId slot, Progress& progress);
std::optional<PidList> ReadTsPidList(DeviceLink& link, SlotId slot, Progress& progress, Channel channel);

// All lists and the processing flags; a read that fails leaves the record as it was.
bool ReadFilters(DeviceLink& link, SlotId slot);
// All lists but the service IDs, then the processing flags.
bool WritePidLists(DeviceLink& link, SlotId slot);

// Of 1024 packets of the input.
struct PacketCounters {
    int total = 0;
    int measuredPid = 0;
};

struct FifoStatus {
    int fillBytes = 0;
    int outputPackets = 0;
    int stuffingPackets = 0;
};

// These two fail without a message while the card isn't ready.
std::optional<PacketCounters> ReadPacketCounters(DeviceLink& link, SlotId slot, Channel channel);
std::optional<FifoStatus> ReadFifoStatus(DeviceLink& link, SlotId slot);

bool SetMeasuredPid(DeviceLink& link, SlotId slot, Channel channel, std::uint16_t pid);

}  // namespace nexo::mtp
