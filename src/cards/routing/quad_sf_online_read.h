// How the Quad-SF card is read online: four inputs, each feeding the output channel of the same number and
// named for it, read and measured as every routing card's.
#pragma once

#include "cards/routing/online_stream_read.h"

namespace nexo::quadsf {

QString ChannelCaption(int input);
inline const routing::StreamFamily kQuadSfStream{.inputCaption = ChannelCaption, .retryLine = ChannelCaption};

}  // namespace nexo::quadsf
