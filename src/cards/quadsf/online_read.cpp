#include "cards/quadsf/online_read.h"

#include "cards/quadsf/online_routing.h"
#include "cards/routing/online_stream_read.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/project_data.h"

namespace nexo::quadsf {

QString ChannelCaption(int input) {
    return "Channel " + ChannelName(input);
}

namespace {

void MarkReferencedPids(LiveServicePage& services, LivePidPage& pids) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        for (LivePidEntry& t : pids[input].pids) {
            ForEachComponentWithPid(
                services[input], t.pid,
                [&](const LiveServiceEntry&, const LivePidEntry&) { t.referenced = true; });
        }
    }
}

}  // namespace

bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state) {
    LiveReadings& live = link.live;
    if (state.streamInfoRead) {
        live.previousLivePidInfo = live.livePidInfo[0];
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
    }
    if (!routing::ReadInputServices(link, slot, progress, state, kQuadSfStream))
        return false;
    MarkReferencedPids(live.liveServiceInfo[0], live.livePidInfo[0]);
    if (state.streamInfoRead)
        routing::MarkNewStreamItems(live);
    for (int copy = 1; copy < kStreamOutputCount; ++copy)
        live.liveServiceInfo[copy] = live.liveServiceInfo[0];
    state.streamInfoRead = true;
    return true;
}

}  // namespace nexo::quadsf
