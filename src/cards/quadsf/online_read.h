// What the Quad-SF card's online routing page asks of the card: the services that its four inputs carry, and
// the packet counts of the data-rate measurement. The routines stop at the first failed exchange, which the
// link has reported.
#pragma once

#include "cards/routing/online_stream_read.h"

namespace nexo::quadsf {

// Its streamInfoRead says whether a read has completed since the window opened.
using routing::OnlineReadState;

// Reads the services of every input in use into the first page of the live readings, asking to retry those
// that don't come in time, then marks what is new against the read before and copies the first page into
// the others. False when an exchange failed: the inputs read so far keep what they got. The progress shows
// what is being read, and nothing once it ends.
bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state);

// Tells the card which PIDs of each input to count, as one table.
bool WriteMeasurementLists(DeviceLink& link, SlotId slot);

enum class RateReading { FailedAtOnce, FailedLater, Done };
// The counts of the four inputs, into the live lists.
RateReading ReadMeasuredRates(DeviceLink& link, SlotId slot);

}  // namespace nexo::quadsf
