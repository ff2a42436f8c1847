// The commands that go to one card, through its base unit.
#pragma once

#include <functional>

#include "core/link/card_parameter_block.h"
#include "core/link/device_link.h"
#include "core/project/project_data.h"

namespace nexo {

// Into the slot's card record, type included; a card of another type leaves the record without the mark that
// it holds the card's levels. An empty slot gives NoCard() and changes nothing.
CommandResult ReadCardParameters(DeviceLink& link, SlotId slot);
// The same question, leaving the project alone.
Received<CardParameterBlock> ReadCardParametersToBuffer(DeviceLink& link, SlotId slot);
// From the slot's card record, whose LNC-power flag is first brought in line with the unit's.
CommandResult WriteCardParameters(DeviceLink& link, SlotId slot);

// Into the project's SlotInfo. An empty slot gives NoCard() and changes nothing.
CommandResult ReadCardIdentity(DeviceLink& link, SlotId slot);

// Only the bytes: what they mean depends on the card, and nothing is stored.
using CardStateBytes = std::array<Byte, kMaxCardChannels>;
Received<CardStateBytes> ReadCardStateBytes(DeviceLink& link, SlotId slot);

CommandResult RestartCard(DeviceLink& link, SlotId slot);

struct GroupReply {
    Byte count = 0;  // as the card announced it: the code and the data
    Byte code = 0;
    Bytes data;  // no more than the frame carried
};

// One parameter group. Without data it asks for the group.
Received<GroupReply> SendParameterGroup(DeviceLink& link, SlotId slot, Byte code, ByteView data = {});

// One block of a configuration table or XML document, from its first byte to its CRC, without a count. The
// reply has the same form; `isOwn` judges it in that form.
Received<Bytes> SendConfigTableBlock(DeviceLink& link, SlotId slot, ByteView block,
                                     const std::function<bool(ByteView block)>& isOwn = {});
Received<Bytes> SendXmlBlock(DeviceLink& link, SlotId slot, ByteView block);

}  // namespace nexo
