/*
 * Folds the raw status bytes of a slot into the codes that the input and output pages show. An
 * empty result means that the entry was not read, and the output page then leaves its status line
 * as it is.
 */
#include "cards/quadr/quad_r_status.h"

namespace nexo {
namespace {

constexpr Byte kChannelBits = 0x22;  // no input signal, device fault
constexpr Byte kHardwareFault = 0x01;
constexpr Byte kWrongStream = 0x02;
constexpr Byte kChannelFilterMissing = 0x10;

bool AnySet(const std::array<Byte, 2>& info) {
    return info[0] != 0 || info[1] != 0;
}

}  // namespace

std::optional<Byte> QuadRChannelStatusCode(const SlotStatus& status, int channel) {
    if (!status.statusRead[channel])
        return std::nullopt;
    const Byte second = status.tsAuxState[channel];
    // Channel status 0x02 with a second byte of 0x03 gives 0x02 | 0x20 | 0x08 = 0x2A.
    return LowByte((status.channelStatus[channel] & kChannelBits) |
                   ((second & kHardwareFault) != 0 ? 0x20 : 0) | ((second & kWrongStream) != 0 ? 0x08 : 0));
}

std::optional<Byte> QuadROutputStatusCode(const SlotStatus& status, int output) {
    if (!status.statusRead[output])
        return std::nullopt;
    const Byte state = status.tsOutputState[output];
    // A state of 0x11 gives 0x01 | 0x80 = 0x81.
    return LowByte(((state & kChannelFilterMissing) != 0 ? 0x01 : 0) |
                   ((state & kHardwareFault) != 0 ? 0x80 : 0));
}

bool HasInputErrorInfo(const SlotStatus& status) {
    return status.statusRead[0] && AnySet(status.errorInfo);
}

bool HasOutputErrorInfo(const SlotStatus& status) {
    return status.statusRead[0] && AnySet(status.errorInfoExtra);
}

}  // namespace nexo
