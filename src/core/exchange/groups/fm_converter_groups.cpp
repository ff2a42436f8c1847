#include "core/exchange/groups/fm_converter_groups.h"

#include "core/exchange/groups/group_frame.h"
#include "platform/code_page.h"

namespace nexo {
namespace {

constexpr Byte kReadRdsReception = 0x28;
constexpr Byte kReadFmReception = 0x46;

constexpr Byte kHasProgramName = 0x80;
constexpr std::size_t kNameStart = 2;     // after the input number and the flags
constexpr std::size_t kLongestName = 20;  // what a program name field holds
constexpr std::size_t kBytesPerInput = 6;

Byte ByteAt(ByteView data, std::size_t position) {
    return position < data.size() ? data[position] : 0;
}

}  // namespace

std::optional<RdsReception> ReadRdsReception(DeviceLink& link, SlotId slot, int input) {
    const Byte number = static_cast<Byte>(input + 1);
    const Reply reply = groups::Send(link, slot, kReadRdsReception, ByteView(&number, 1));
    if (!reply.Ok())
        return std::nullopt;
    const ByteView data = reply.data ? ByteView(*reply.data) : ByteView();
    if (!(ByteAt(data, 1) & kHasProgramName))
        return RdsReception{};

    ByteView name = data.size() > kNameStart ? data.subspan(kNameStart) : ByteView();
    name = name.first(std::min(name.size(), kLongestName));
    const auto end = std::ranges::find(name, Byte{0});
    const std::string text(name.begin(), end);
    return RdsReception{FromCp1252(text)};
}

FmReception DecodeFmReception(ByteView data) {
    FmReception reception;
    for (std::size_t input = 0; input < reception.size(); ++input) {
        const std::size_t at = input * kBytesPerInput;
        FmInputReception& values = reception[input];
        values.flags.SetRaw(ByteAt(data, at));
        values.level = ByteAt(data, at + 1);
        values.signalToNoise = ByteAt(data, at + 2);
        values.frequencyOffset = static_cast<std::int8_t>(ByteAt(data, at + 3));
        values.stereoBlend = ByteAt(data, at + 4);
        values.rdsErrors = ByteAt(data, at + 5);
    }
    return reception;
}

std::optional<FmReception> ReadFmReception(DeviceLink& link, SlotId slot) {
    const Reply reply = groups::Send(link, slot, kReadFmReception);
    if (!reply.Ok())
        return std::nullopt;
    return DecodeFmReception(reply.data ? ByteView(*reply.data) : ByteView());
}

}  // namespace nexo
