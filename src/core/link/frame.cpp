/*
 * Builds the request frames and decides, from the bytes alone, whether a received frame can belong
 * to a given request. Both builders go through BuildHeader; where data follow, a second sum closes
 * them. The reply tests compare command, address, slot and group code, and treat what a frame
 * doesn't carry as no contradiction. Their helpers read the address and command bytes unchecked,
 * so IsStrayReply and MayTakeRepliesOf test the lengths first. No state is kept between calls.
 */
#include "core/link/frame.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "core/project/slot_id.h"

namespace nexo::frame {
namespace {

constexpr std::size_t kLongUnit = 128;
constexpr Byte kLongMark = 0xF0;
constexpr Byte kBareLength = 3;

Byte SumFromLength(ByteView frame) {
    return LowByte(std::accumulate(frame.begin() + kLengthAt, frame.end(), 0u));
}

// LEN 3, address 0 and command 40 (hex) add up to 43, so BD is appended and the low byte becomes
// zero.
void AppendSum(Bytes& frame) {
    frame.push_back(LowByte(0u - SumFromLength(frame)));
}

Bytes BuildHeader(Byte length, Byte address, Byte command) {
    Bytes frame{kReplySync2, kReplySync1, length, address, command};
    AppendSum(frame);
    return frame;
}

// Whether the frame holds byte `at` before its CHK.
bool Carries(ByteView frame, std::size_t at) {
    // A reply with only a status is 7 bytes long and has its CHK at kDataAt; without the extra
    // byte, that CHK would be taken for a slot.
    return frame.size() > at + 1;
}

// The one that a device given a new bus address may answer from.
std::optional<Byte> NewAddressIn(ByteView request) {
    if (request[kCommandAt] != kWriteAddressCommand || !Carries(request, kDataAt))
        return std::nullopt;
    return request[kDataAt];
}

bool IsFromAddressed(ByteView reply, ByteView request) {
    const Byte address = request[kAddressAt];
    // For other commands NewAddressIn is empty, and an empty optional equals no address.
    return address == kOnlyDeviceAddress || reply[kAddressAt] == address ||
           reply[kAddressAt] == NewAddressIn(request);
}

// The commands whose data begin with the slot, in request and reply alike. To a splitter or the bus
// controller the same command bytes mean other things.
bool IsCardCommand(ByteView request) {
    constexpr std::array<Byte, 8> kCardCommands = {0x00, 0x03, 0x04, 0x05, 0xE6, kGroupCommand, 0xE8, 0xEA};
    const Byte address = request[kAddressAt];
    const bool toCard =
        address != kControllerAddress && (address < kFirstSplitterAddress || address > kLastSplitterAddress);
    // Requiring a data byte here lets callers read the request's slot without a length test of
    // their own.
    return toCard && Carries(request, kDataAt) && std::ranges::count(kCardCommands, request[kCommandAt]) > 0;
}

bool IsOtherSlot(ByteView reply, ByteView request) {
    return IsCardCommand(request) && Carries(reply, kDataAt) && reply[kDataAt] != request[kDataAt];
}

bool IsGroup(ByteView frame) {
    return IsCardCommand(frame) && frame[kCommandAt] == kGroupCommand && Carries(frame, kGroupCodeAt);
}

bool IsOtherGroup(ByteView reply, ByteView request) {
    if (!IsGroup(request) || !Carries(reply, kGroupCodeAt))
        return false;
    return reply[kGroupCodeAt] != kNotYetGroup && reply[kGroupCodeAt] != request[kGroupCodeAt];
}

// The addresses that a reply to the request may come from; nothing for any.
std::vector<Byte> AnswersFrom(ByteView request) {
    if (request[kAddressAt] == kOnlyDeviceAddress)
        return {};
    std::vector<Byte> addresses{request[kAddressAt]};
    if (const std::optional<Byte> newAddress = NewAddressIn(request))
        addresses.push_back(*newAddress);
    return addresses;
}

bool ShareAnAddress(ByteView request, ByteView other) {
    const std::vector<Byte> ours = AnswersFrom(request);
    const std::vector<Byte> theirs = AnswersFrom(other);
    // An address change from 5 to 9 may be answered from either, so it shares 9 with one sent to
    // 9.
    return ours.empty() || theirs.empty() ||
           std::ranges::any_of(ours, [&](Byte address) { return std::ranges::count(theirs, address) > 0; });
}

}  // namespace

std::size_t BodySize(Byte length) {
    // F0 is still a short frame of 240 bytes; F1 gives 128 and F8 gives 8 * 128 = 1024.
    return length >= kFirstLongLength ? (length - kLongMark) * kLongUnit : length;
}

Bytes BuildBareRequest(Byte address, Byte command) {
    return BuildHeader(kBareLength, address, command);
}

Bytes BuildRequest(Byte address, Byte command, ByteView data) {
    // Counts ADDR, CMD, HCHK and the final CHK besides the data. 237 data bytes make 241, which
    // rounds up to two units: LEN F2, 256 bytes. The low nibble ends at 15 units, so data must not
    // exceed 1916 bytes.
    const std::size_t body = kBareLength + data.size() + 1;
    const Byte length =
        LowByte(body < kFirstLongLength ? body : kLongMark + (body + kLongUnit - 1) / kLongUnit);

    Bytes frame = BuildHeader(length, address, command);
    frame.insert(frame.end(), data.begin(), data.end());
    // Leaves room for CHK. A short frame already has this size; a long one gets its zeros here,
    // before the sum is taken.
    frame.resize(kHeadSize + BodySize(length) - 1);
    AppendSum(frame);
    return frame;
}

bool HasValidSum(ByteView frame) {
    return frame.size() >= kHeadSize && SumFromLength(frame) == 0;
}

bool IsStrayReply(ByteView reply, ByteView request) {
    // A damaged frame isn't called stray, since its address and command can't be relied on.
    if (!HasValidSum(reply) || reply.size() <= kCommandAt || request.size() <= kCommandAt)
        return false;
    return reply[kCommandAt] != request[kCommandAt] || !IsFromAddressed(reply, request) ||
           IsOtherSlot(reply, request) || IsOtherGroup(reply, request);
}

bool MayTakeRepliesOf(ByteView request, ByteView other) {
    if (request.size() <= kCommandAt || other.size() <= kCommandAt ||
        request[kCommandAt] != other[kCommandAt] || !ShareAnAddress(request, other))
        return false;
    // Slots are compared only where both requests carry one; otherwise the answer stays yes, the
    // cautious one.
    if (IsCardCommand(request) && IsCardCommand(other) && request[kDataAt] != other[kDataAt])
        return false;
    return !IsGroup(request) || !IsGroup(other) || request[kGroupCodeAt] == other[kGroupCodeAt];
}

ByteView DataOf(ByteView frame) {
    // The length test also keeps the unsigned subtraction from wrapping on a frame without data.
    return frame.size() > kDataAt ? frame.subspan(kDataAt, frame.size() - kDataAt - 1) : ByteView{};
}

}  // namespace nexo::frame
