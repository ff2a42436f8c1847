#include "cards/router/router_status.h"

#include "core/project/card_status_text.h"

namespace nexo {
namespace {

constexpr Byte kHardwareFault = 0x01;
constexpr Byte kWrongStream = 0x02;
constexpr Byte kChannelFilterMissing = 0x10;
constexpr Byte kFirstCodedStatus = 16;

const std::array<Byte, 2>& ErrorInfoOf(const SlotStatus& status, RouterSide side) {
    return side == RouterSide::Input ? status.errorInfo : status.errorInfoExtra;
}

}  // namespace

std::optional<Byte> RouterInputStatusCode(const SlotStatus& status, int input) {
    if (!status.statusRead[input])
        return std::nullopt;
    const Byte errors = status.tsAuxState[input];
    return LowByte((status.channelStatus[input] & kNoInputSignal) | (errors & kHardwareFault) << 5 |
                   (errors & kWrongStream) << 2);
}

std::optional<Byte> RouterOutputStatusCode(const SlotStatus& status, int output) {
    if (!status.statusRead[output])
        return std::nullopt;
    const Byte state = status.tsOutputState[output];
    return LowByte((state & kChannelFilterMissing) >> 4 | (state & kHardwareFault) << 7);
}

RouterStatusLine DescribeRouterStatus(const ProjectData& project, SlotId slot, Byte code, Byte errorInfo,
                                      int input) {
    const CardStatusTexts texts = DescribeCardErrorFlags(project, slot, code, errorInfo, input);
    if (code < kFirstCodedStatus)
        return {texts.message, code != 0};
    return {" (0x" + texts.errorCode + ") -> " + texts.message, true};
}

bool HasErrorInfo(const SlotStatus& status, RouterSide side) {
    const std::array<Byte, 2>& info = ErrorInfoOf(status, side);
    return status.statusRead[0] && (info[0] != 0 || info[1] != 0);
}

}  // namespace nexo
