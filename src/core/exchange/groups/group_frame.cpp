#include "core/exchange/groups/group_frame.h"

#include "core/project/live_readings.h"

namespace nexo::groups {

Reply Send(DeviceLink& link, SlotId slot, Byte code, ByteView data) {
    Received<GroupReply> reply = SendParameterGroup(link, slot, code, data);
    GroupReply& group = reply.value;
    if (reply.Failed() || group.count == 0)
        return {reply};
    group.data.resize(std::min<std::size_t>(group.data.size(), group.count - 1));
    return {reply, std::move(group.data)};
}

bool Write(DeviceLink& link, SlotId slot, Byte code, ByteView data) {
    return Send(link, slot, code, data).Ok();
}

bool Read(DeviceLink& link, SlotId slot, Byte code, ByteView request,
          const std::function<void(const Reply&)>& store) {
    const Reply reply = Send(link, slot, code, request);
    if (reply.Ok() && reply.data)
        store(reply);
    return reply.Ok();
}

bool RefuseReply(DeviceLink& link) {
    link.prompter.Warn("The received data are invalid!", "Communication error!");
    return false;
}

Bytes WithoutControls(ByteView text, std::size_t length) {
    Bytes bytes = ByteWriter().Padded(text, length).Take();
    std::ranges::replace_if(
        bytes, [](Byte character) { return character < ' '; }, 0);
    return bytes;
}

void AppendRdsCodes(ByteWriter& out, const RdsCodes& codes) {
    out.Be16(codes.piCode).Be16(codes.flags.Raw());
}

RdsCodes RdsCodesAt(const Reply& reply, std::size_t position) {
    const auto [piCode, flags] = reply.As<std::array<Be16, 2>>(position);
    RdsCodes codes{{}, Le16(piCode)};
    codes.flags.SetRaw(flags);
    return codes;
}

void StoreCardTime(DeviceLink& link, const Reply& reply) {
    struct Time {
        Be16 dayNumber;
        Byte second;
        Byte hour;
        Byte minute;
    };
    const auto time = reply.As<Time>(1);
    CardClock& clock = link.live.cardClock;
    clock = {clock.invalid, time.second, time.hour, time.minute, time.dayNumber};
}

}  // namespace nexo::groups
