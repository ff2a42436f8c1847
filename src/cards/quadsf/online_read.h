// What the Quad-SF card's online routing page asks of the card: the services that its four inputs carry, and
// the packet counts of the data-rate measurement, read as every routing card reads them.
#pragma once

#include "cards/routing/online_stream_read.h"

namespace nexo::quadsf {

// Its streamInfoRead says whether a read has completed since the window opened.
using routing::OnlineReadState;

// Each input feeds the channel of the same number, and is named for it.
QString ChannelCaption(int input);
inline const routing::StreamFamily kQuadSfStream{.inputCaption = ChannelCaption, .retryLine = ChannelCaption};

// Reads the services of every input in use into the first page of the live readings, asking to retry those
// that don't come in time, then marks what is new against the read before and copies the first page into
// the others. False when an exchange failed: the inputs read so far keep what they got. The progress shows
// what is being read, and nothing once it ends.
bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state);

}  // namespace nexo::quadsf
