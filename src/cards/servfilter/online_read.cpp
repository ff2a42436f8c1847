/*
 * Reads the services of both inputs, compares them with the previous successful read and copies
 * the result for output B.
 */
#include "cards/servfilter/online_read.h"

#include "cards/servfilter/online_routing.h"

namespace nexo {

bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state) {
    LiveReadings& live = link.live;
    // Saved before the read replaces it; the first read has nothing to compare with, so it skips
    // the marking.
    if (state.streamInfoRead) {
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
        live.previousLivePidInfo = live.livePidInfo[0];
    }
    if (!routing::ReadInputServices(link, slot, progress, state, kServiceFilterStream))
        return false;
    if (state.streamInfoRead)
        routing::MarkNewStreamItems(live);
    live.liveServiceInfo[1] = live.liveServiceInfo[0];
    live.livePidInfo[1] = live.livePidInfo[0];
    state.streamInfoRead = true;
    return true;
}

}  // namespace nexo
