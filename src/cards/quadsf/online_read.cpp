/*
 * Builds the caption that kQuadSfStream uses for inputs and retry lines.
 */
#include "cards/quadsf/online_read.h"

#include "cards/quadsf/online_routing.h"

namespace nexo::quadsf {

QString ChannelCaption(int input) {
    return "Channel " + ChannelName(input);
}

}  // namespace nexo::quadsf
