#include "core/exchange/groups/mtp_mode.h"

#include "core/exchange/groups/group_frame.h"
#include "core/exchange/tables/table_transfer.h"

namespace nexo {
namespace {

constexpr Byte kWriteMode = 0x79;

Byte ModeByte(const DeviceLink& link, MtpMode mode) {
    constexpr Byte kLocalAccess = 1;
    constexpr Byte kRemoteAccess = 2;
    if (mode == MtpMode::Off)
        return 0;
    return link.modemRemoteActive || link.Kobo4SessionOpen() ? kRemoteAccess : kLocalAccess;
}

bool SendMode(DeviceLink& link, SlotId slot, MtpMode mode) {
    constexpr Byte kRestartBit = 0x80;
    const Byte modeByte = ModeByte(link, mode);
    if (IsRouterCard(link.project.TypeOf(slot)))
        return WriteTable(link, slot, TableClass::Command, TableItem{TableTag::MtpMode, modeByte}).Ok();
    return groups::Write(link, slot, kWriteMode,
                         Bytes{mode == MtpMode::Restart ? LowByte(modeByte | kRestartBit) : modeByte});
}

}  // namespace

bool WriteMtpGroup79(DeviceLink& link, SlotId slot, MtpMode mode) {
    const CardTypeCode type = link.project.TypeOf(slot);
    if (!HasMtpFunction(type) && !IsRouterCard(type))
        return true;
    const bool on = mode != MtpMode::Off;
    if (mode != MtpMode::Restart && link.cardAccessState == on && link.cardAccessSentTo == slot)
        return true;

    link.cardAccessState = on;
    const bool sent = SendMode(link, slot, mode);
    // A refused switch forgets the card. Remembered, it would pass the next call with the same mode as sent,
    // and a card that refused to leave its access mode would be left in it unasked.
    link.cardAccessSentTo = sent ? std::optional(slot) : std::nullopt;
    return sent;
}

}  // namespace nexo
