// A static cable NIT names every transport stream, so before it is written each card is tuned and then asked,
// again and again, what it receives. A channel that never tells keeps the identifiers from the database.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/slot_id.h"

namespace nexo {

// The whole handshake of a twin or twin-4 card's window: request, parameter block, polls, and a message when
// identifiers are missing. Only a failed exchange makes it fail.
bool RunNetworkHandshake(DeviceLink& link, SlotId slot, Progress& progress);

// Programming the head-end does it in two rounds. First every card gets this request and its parameters.
bool RequestNetworkInformation(DeviceLink& link, SlotId slot);

struct NetworkReadResult {
    bool goOn = true;  // false: identifiers are missing, and the user chose to stop
    bool specialMode = false;
};

// Then every card is polled. One that doesn't answer is passed over.
NetworkReadResult ReadNetworkInformation(DeviceLink& link, SlotId slot, Progress& progress);

}  // namespace nexo
