// Reading what a service-filter card receives on inputs A and B, as every routing card reads it. Output A
// works on the first page of the live service information, output B on a copy of it.
#pragma once

#include "cards/routing/online_stream_read.h"

namespace nexo {

using routing::OnlineReadState;

// Two inputs; a TS splitter feeds them even while they are not in use, and each attempt identifies the card.
inline const routing::StreamFamily kServiceFilterStream{.inputs = 2,
                                                        .splitterFeedsUnusedInputs = true,
                                                        .identifiesEachAttempt = true,
                                                        .inputCaption = routing::InputCaption,
                                                        .retryLine = routing::InputChannelLine};

// Waits for both inputs to report valid information, and offers to try again for those that didn't. False
// when an exchange failed: the information then holds what was read so far.
bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state);

}  // namespace nexo
