/*
 * Builds and takes apart frames whose sums make the bytes after the two sync bytes add up to zero
 * modulo 256. Make and EncodeReply write a header, and Close adds the data and the last sum. Feed
 * cuts a stream into frames for Decode, which also reads those that Make has just built. BodySize
 * and LengthByte hold the same size rule in both directions and must change together.
 */
#include "simulator/frame.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace nexo::sim {
namespace {

constexpr std::array<std::uint8_t, 2> kRequestSync = {0x55, 0xAA};
constexpr std::array<std::uint8_t, 2> kReplySync = {0xAA, 0x55};
constexpr std::size_t kLeadSize = 3;    // Sync and length.
constexpr std::size_t kHeaderSize = 6;  // With address, command and header sum or status.

// Length bytes above this one count units of 128 bytes in their low nibble.
constexpr std::size_t kLongFrame = 0xF0;
constexpr std::size_t kLongFrameUnit = 128;

std::size_t BodySize(std::size_t lengthByte) {
    return lengthByte > kLongFrame ? (lengthByte - kLongFrame) * kLongFrameUnit : lengthByte;
}

// 300 data bytes and 4 others give a body of 304, rounded up to 3 units: the length byte is 0xF3
// and the body 384.
std::size_t LengthByte(std::size_t dataSize) {
    const std::size_t body = dataSize + 4;
    return body > kLongFrame ? kLongFrame + (body + kLongFrameUnit - 1) / kLongFrameUnit : body;
}

std::uint8_t SumAfterSync(ByteSpan frame) {
    return std::accumulate(frame.begin() + 2, frame.end(), 0);
}

Bytes Close(Packer& frame, const Bytes& data) {
    frame.Add(Slice(data, 0, BodySize(LengthByte(data.size())) - 4));
    return frame.Byte(-SumAfterSync(frame.Done())).Done();
}

Request Decode(const Bytes& frame) {
    Request request{.address = At(frame, 3), .command = At(frame, 4), .bytes = frame};
    // The size test comes first because a frame with a small length byte can end before its header
    // sum.
    request.intact = frame.size() >= kHeaderSize && SumAfterSync(Slice(frame, 0, kHeaderSize)) == 0 &&
                     SumAfterSync(frame) == 0;
    if (frame.size() > kHeaderSize)
        request.data = Slice(frame, kHeaderSize, frame.size() - kHeaderSize - 1);
    return request;
}

}  // namespace

Request Request::Make(int address, int command, const Bytes& data) {
    Packer frame;
    // Without data, length 3 covers address, command and header sum, and no second sum follows: 03
    // + 01 + 42 is 46, so the sum is BA.
    frame.Add(kRequestSync).Byte(data.empty() ? 3 : LengthByte(data.size())).Byte(address).Byte(command);
    frame.Byte(-SumAfterSync(frame.Done()));
    return Decode(data.empty() ? frame.Done() : Close(frame, data));
}

std::optional<int> Request::Slot() const {
    using namespace command;
    constexpr std::array kCardCommands = {kReadParameters,   kWriteParameters, kTableBlock,    kXmlBlock,
                                          kReadCardIdentity, kParameterGroup,  kReadCardState, kRestartCard};
    // At the controller 0xE6 and 0xE7 read and write a pattern, so the address decides whether the
    // first data byte is a slot.
    const bool toSplitter = address >= 31 && address <= 50;
    if (address == kControllerAddress || toSplitter || data.empty() ||
        std::ranges::count(kCardCommands, command) == 0)
        return std::nullopt;
    return data[0] - 1;
}

std::optional<int> Request::Group() const {
    if (command != command::kParameterGroup || !Slot())
        return std::nullopt;
    return At(data, 2);
}

Bytes Request::GroupData() const {
    return From(data, 3);
}

Reply Reply::Group(const Request& request, const Bytes& data) {
    // The count includes the code, so a group reply without data has count 1.
    return Data(
        Packer().Byte(At(request.data, 0)).Byte(data.size() + 1).Byte(At(request.data, 2)).Add(data).Done());
}

Bytes EncodeReply(const Request& request, const Reply& reply) {
    Packer frame;
    frame.Add(kReplySync).Byte(LengthByte(reply.data.size()));
    frame.Byte(reply.from.value_or(request.address)).Byte(request.command).Byte(reply.status);
    return Close(frame, reply.data);
}

std::vector<Request> FrameAssembler::Feed(ByteSpan bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Request> requests;
    while (pending_.size() >= kLeadSize) {
        // Where no frame starts, one byte is dropped and the search goes on at the next.
        std::size_t used = 1;
        if (std::ranges::equal(Slice(pending_, 0, 2), kRequestSync)) {
            used = kLeadSize + BodySize(pending_[2]);
            // An unfinished frame stays in pending_ for the next call.
            if (pending_.size() < used)
                break;
            requests.push_back(Decode(Slice(pending_, 0, used)));
        }
        pending_.erase(pending_.begin(), pending_.begin() + used);
    }
    return requests;
}

}  // namespace nexo::sim
