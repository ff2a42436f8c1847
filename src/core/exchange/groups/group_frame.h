// What the routines that exchange parameter groups have in common.
#pragma once

#include <functional>

#include "core/byte_writer.h"
#include "core/link/card_commands.h"
#include "core/link/device_command.h"
#include "core/project/fm_views.h"

namespace nexo::groups {

// In a group code or an index byte.
constexpr Byte kChannelBBit = 0x80;

constexpr Byte ChannelBit(Channel channel) {
    return channel == Channel::B ? kChannelBBit : 0;
}

// The reply holds the data after the group code.
Reply Send(DeviceLink& link, SlotId slot, Byte code, ByteView data = {});

bool Write(DeviceLink& link, SlotId slot, Byte code, ByteView data);

// `store` isn't called when the exchange failed, nor when the user
// skipped it in single-step mode.
bool Read(DeviceLink& link, SlotId slot, Byte code, ByteView request,
          const std::function<void(const Reply&)>& store);

// For a reply that arrived intact but makes no sense. Returns false.
bool RefuseReply(DeviceLink& link);

// The first bytes of a text field, in which control characters have become NULs.
Bytes WithoutControls(ByteView text, std::size_t length);

void AppendRdsCodes(ByteWriter& out, const RdsCodes& codes);
RdsCodes RdsCodesAt(const Reply& reply, std::size_t position);

// The day and time that follow the first byte of the clock group.
void StoreCardTime(DeviceLink& link, const Reply& reply);

}  // namespace nexo::groups
