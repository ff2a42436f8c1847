// What the four-channel FM converter reports of its inputs: the RDS program name that each receives, and
// the reception of all four. Nothing is stored; a failed exchange has been reported when these return.
#pragma once

#include <optional>

#include "core/link/device_link.h"
#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

constexpr int kFmConverterInputs = 4;

// Input 0 to 3. Without a received name, nothing; with an announced but empty one, an empty text.
struct RdsReception {
    std::optional<QString> programName;
};
std::optional<RdsReception> ReadRdsReception(DeviceLink& link, SlotId slot, int input);

enum class FmReceptionFlag : Byte {
    Locked = 0x01,
    Pilot = 0x02,
    SoftMute = 0x04,
    Rds = 0x08,
};

struct FmInputReception {
    Flags<FmReceptionFlag> flags;
    Byte level = 0;                   // dBµV
    Byte signalToNoise = 0;           // dB
    std::int8_t frequencyOffset = 0;  // kHz
    Byte stereoBlend = 0;             // %
    Byte rdsErrors = 0;               // %
};
using FmReception = std::array<FmInputReception, kFmConverterInputs>;

// Values that a short reply lacks read as zero.
FmReception DecodeFmReception(ByteView data);
std::optional<FmReception> ReadFmReception(DeviceLink& link, SlotId slot);

}  // namespace nexo
