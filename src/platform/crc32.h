// The CRC-32 of IEEE 802.3.
#pragma once

#include "platform/bytes.h"

namespace nexo {

std::uint32_t Crc32(ByteView bytes);

}  // namespace nexo
