// How a service-filter card is read online: what it receives on inputs A and B, read as every routing card
// reads it. Output A works on the first page of the live service information, output B on a copy of it.
#pragma once

#include "cards/routing/online_stream_read.h"

namespace nexo {

// Two inputs; a TS splitter feeds them even while they are not in use, and each attempt identifies the card.
inline const routing::StreamFamily kServiceFilterStream{.inputs = 2,
                                                        .outputs = 2,
                                                        .splitterFeedsUnusedInputs = true,
                                                        .identifiesEachAttempt = true,
                                                        .inputCaption = routing::InputCaption,
                                                        .retryLine = routing::InputChannelLine};

}  // namespace nexo
