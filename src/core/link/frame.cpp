#include "core/link/frame.h"

#include <numeric>

#include "core/project/slot_id.h"

namespace nexo::frame {
namespace {

constexpr std::size_t kLongUnit = 128;
constexpr Byte kLongMark = 0xF0;
constexpr Byte kBareLength = 3;

Byte SumFromLength(ByteView frame) {
    return LowByte(std::accumulate(frame.begin() + kLengthAt, frame.end(), 0u));
}

void AppendSum(Bytes& frame) {
    frame.push_back(LowByte(0u - SumFromLength(frame)));
}

Bytes BuildHeader(Byte length, Byte address, Byte command) {
    Bytes frame{kReplySync2, kReplySync1, length, address, command};
    AppendSum(frame);
    return frame;
}

bool IsFromAddressed(ByteView reply, ByteView request) {
    const Byte address = request[kAddressAt];
    const bool newAddress = request[kCommandAt] == kWriteAddressCommand && request.size() > kDataAt + 1 &&
                            reply[kAddressAt] == request[kDataAt];
    return address == kOnlyDeviceAddress || reply[kAddressAt] == address || newAddress;
}

// Frames that end before the group code carry none; the sum question or the data's length judge them.
bool IsOtherGroup(ByteView reply, ByteView request) {
    if (request[kCommandAt] != kGroupCommand || reply.size() <= kGroupCodeAt + 1 ||
        request.size() <= kGroupCodeAt + 1)
        return false;
    return reply[kGroupCodeAt] != kNotYetGroup && reply[kGroupCodeAt] != request[kGroupCodeAt];
}

}  // namespace

std::size_t BodySize(Byte length) {
    return length >= kFirstLongLength ? (length - kLongMark) * kLongUnit : length;
}

Bytes BuildBareRequest(Byte address, Byte command) {
    return BuildHeader(kBareLength, address, command);
}

Bytes BuildRequest(Byte address, Byte command, ByteView data) {
    const std::size_t body = kBareLength + data.size() + 1;
    const Byte length =
        LowByte(body < kFirstLongLength ? body : kLongMark + (body + kLongUnit - 1) / kLongUnit);

    Bytes frame = BuildHeader(length, address, command);
    frame.insert(frame.end(), data.begin(), data.end());
    frame.resize(kHeadSize + BodySize(length) - 1);
    AppendSum(frame);
    return frame;
}

bool HasValidSum(ByteView frame) {
    return frame.size() >= kHeadSize && SumFromLength(frame) == 0;
}

bool IsStrayReply(ByteView reply, ByteView request) {
    if (!HasValidSum(reply) || reply.size() <= kCommandAt || request.size() <= kCommandAt)
        return false;
    return reply[kCommandAt] != request[kCommandAt] || !IsFromAddressed(reply, request) ||
           IsOtherGroup(reply, request);
}

ByteView DataOf(ByteView frame) {
    return frame.size() > kDataAt ? frame.subspan(kDataAt, frame.size() - kDataAt - 1) : ByteView{};
}

}  // namespace nexo::frame
