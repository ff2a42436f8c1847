#include "cards/router/router_status.h"

#include "core/exchange/tables/table_transfer.h"
#include "core/project/card_status_text.h"

namespace nexo {
namespace {

constexpr Byte kHardwareFault = 0x01;
constexpr Byte kWrongStream = 0x02;
constexpr Byte kChannelFilterMissing = 0x10;
constexpr Byte kFirstCodedStatus = 16;

// One name a bit, of the first byte's bits and then the second's.
const QStringList kInputFaults = {"Tuner 1",       "Tuner 2",       "Tuner 3", "Tuner 4",
                                  "Demodulator 1", "Demodulator 2", "Expander"};
const QStringList kOutputFaults = {
    "SRAM Interface 1",     "SRAM Interface 2", "Processor-TSP Interface", "TSP Software version",
    "TSP Software",         "TSP Hardware",     "Temperature sensor",      "Prozessor-Flash Interface",
    "Oszillator frequency", "Copy protection",  "I2C-Bus Expander A",      "I2C-Bus Expander B",
    "RF-Converter A",       "RF-Converter B"};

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

void ShowRouterErrorInfo(DeviceLink& link, SlotId slot, RouterSide side) {
    if (ReadStatusTable(link, slot).Failed())
        return;
    const std::array<Byte, 2>& info = ErrorInfoOf(link.project.Status(slot), side);
    const QStringList& names = side == RouterSide::Input ? kInputFaults : kOutputFaults;
    const int bits = info[0] | info[1] << 8;
    QStringList lines;
    for (int bit = 0; bit < names.size(); ++bit) {
        if (bits & 1 << bit)
            lines << names[bit];
    }
    link.prompter.Inform(lines.join('\n'), QString::asprintf("Error info (0x%.2X/0x%.2X)", info[0], info[1]));
}

}  // namespace nexo
