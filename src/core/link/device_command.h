// The one routine through which the program talks to devices. Use it through the typed commands.
#pragma once

#include "core/link/device_link.h"
#include "core/link/device_request.h"
#include "core/project/project_data.h"

namespace nexo {

// Sends the request over the transport in use, waits for the reply and checks it. A failed exchange is
// repeated, first by itself and then for as long as the user wishes.
Reply SendDeviceCommand(DeviceLink& link, const DeviceRequest& request);

// To the bus controller. The indexed form sends the index as the first data byte.
Reply SendToController(DeviceLink& link, DeviceCommand command, ByteView data = {},
                       ReplySize replySize = nullptr);
Reply SendToController(DeviceLink& link, DeviceCommand command, int index, ByteView data = {},
                       ReplySize replySize = nullptr);

// Where a reply that came unasked contradicts an answer taken for a frame, asks the user about it as the next
// frame to a device would, before a frame that goes out on its own (the network bus controller's): Yes sends
// the frames that it may answer again, No fails with what the device said.
CommandResult SettleContradiction(DeviceLink& link);

// The end of a write run (a card's programming, a unit's, the head-end's, an export): on a line that has
// shown copies, waits until the last answer's copy has come or can no longer come, and asks about a reply
// that contradicts an answer taken, as SettleContradiction does. Only then may the run report done.
[[nodiscard]] CommandResult EndWriteRun(DeviceLink& link);

// For a reply, or an index derived from one, that lies outside the project's tables: tells the user.
CommandResult RejectInvalidData(DeviceLink& link);

}  // namespace nexo
