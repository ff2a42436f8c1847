// The network information that the bus controller generates. Lists travel in numbered blocks, from and to
// the project; a block outside its table fails.
#pragma once

#include "core/link/device_link.h"
#include "core/project/project_data.h"

namespace nexo {

constexpr int kStaticEntriesPerBlock = 8;
constexpr int kLcnEntriesPerBlock = 10;
constexpr int kExternalQamChannelsPerBlock = 10;

// The NIT switches and identifiers, and the lengths of the three lists. Reading resizes `lcnTable` (to 255
// entries for a controller that was never programmed) and `externalQamChannels`.
CommandResult ReadNitHeader(DeviceLink& link);
CommandResult WriteNitHeader(DeviceLink& link);

CommandResult ReadNitStaticEntries(DeviceLink& link, int block);
CommandResult WriteNitStaticEntries(DeviceLink& link, int block);

// An entry's type does not travel.
CommandResult ReadNitLcnEntries(DeviceLink& link, int block);
CommandResult WriteNitLcnEntries(DeviceLink& link, int block);

CommandResult WriteExternalQamList(DeviceLink& link, int block);

// Sixteen bytes of the network name descriptor. Writing takes the whole descriptor and picks the block.
using NetworkNameBlock = std::array<Byte, 16>;
Received<NetworkNameBlock> ReadNetworkName(DeviceLink& link, int block);
CommandResult WriteNetworkName(DeviceLink& link, int block, ByteView descriptor);

// A piece of the NIT on air: the reply's data as they came.
Received<Bytes> ReadNitSection(DeviceLink& link, int section, int offset);

}  // namespace nexo
