#include "core/exchange/groups/stream_ids.h"

#include "core/exchange/groups/group_frame.h"
#include "core/project/card_stream_record.h"

namespace nexo {

std::optional<StreamIdReports> QueryStreamIds(DeviceLink& link, SlotId slot) {
    constexpr Byte kReadStreamIds = 0x42;
    const Reply reply = groups::Send(link, slot, kReadStreamIds);
    return reply.Ok() ? std::optional(reply.As<StreamIdReports>()) : std::nullopt;
}

void StoreStreamIds(ProjectData& project, SlotId slot, int channel, const StreamIdReport& report) {
    if (channel >= kFirstExtensionChannel)
        report.StoreIn(project.Stream(slot).tuning[channel]);
    else if (kBothChannels[channel] == Channel::A || !HasMtpFunction(project.TypeOf(slot)))
        report.StoreIn(project.Card(slot)[kBothChannels[channel]]);
}

bool ReadStreamIds(DeviceLink& link, SlotId slot) {
    const auto reports = QueryStreamIds(link, slot);
    if (!reports)
        return false;
    for (const Channel channel : kBothChannels) {
        if (const StreamIdReport& report = (*reports)[IndexOf(channel)]; report.HasIds())
            StoreStreamIds(link.project, slot, IndexOf(channel), report);
    }
    return true;
}

}  // namespace nexo
