// The frames that go to the network bus controller itself, not through it to a device.
#pragma once

#include "core/link/device_link.h"
#include "core/link/device_request.h"

namespace nexo {

enum class Kobo4Command : Byte {
    Status = 214,
    Login = 215,
    OpenFileTransfer = 217,
    RequestImportBlock = 218,
    ExportBlock = 219,
};

// One exchange on the open socket, without retries or questions. Fails with ControllerTimeout,
// LoginRefused or FileRefused.
Reply SendKobo4Command(DeviceLink& link, Kobo4Command command, ByteView data = {});

}  // namespace nexo
