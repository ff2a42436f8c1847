#include "cards/routing/quad_sf_online_read.h"

#include "cards/routing/quad_sf_online_routing.h"

namespace nexo::quadsf {

QString ChannelCaption(int input) {
    return "Channel " + ChannelName(input);
}

}  // namespace nexo::quadsf
