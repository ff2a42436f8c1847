// The frames on the wire.
//   request: 55 AA LEN ADDR CMD HCHK [data CHK]
//   reply:   AA 55 LEN ADDR CMD STATUS data CHK
// LEN counts the bytes after it; HCHK and CHK bring the sum from LEN on to zero.
#pragma once

#include "platform/bytes.h"

namespace nexo::frame {

constexpr Byte kReplySync1 = 0xAA;
constexpr Byte kReplySync2 = 0x55;

constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kHeadSize = 3;  // up to and including LEN
constexpr std::size_t kAddressAt = 3;
constexpr std::size_t kCommandAt = 4;
constexpr std::size_t kStatusAt = 5;
constexpr std::size_t kDataAt = 6;

// Parameter groups: after the slot number come the group's count and its code, in request and reply alike.
constexpr Byte kGroupCommand = 0xE7;
constexpr std::size_t kGroupCountAt = 7;
constexpr std::size_t kGroupCodeAt = 8;
// A card answers any group with this code while it is busy (the code alone) or has no information yet.
constexpr Byte kNotYetGroup = 0xFF;

// The command that gives a device a new bus address, which it takes at once.
constexpr Byte kWriteAddressCommand = 0x11;

// No device announces more; a larger LEN is read as this.
constexpr Byte kLongestReply = 147;

// The network bus controller's long frames: from this LEN on, the low nibble counts 128-byte units.
constexpr Byte kFirstLongLength = 0xF1;
constexpr std::size_t kMostShortData = kFirstLongLength - 5;

// The number of bytes after LEN, for short and long frames.
std::size_t BodySize(Byte length);

// LEN 3: neither data nor CHK.
Bytes BuildBareRequest(Byte address, Byte command);
// Data beyond kMostShortData make a long frame, which is filled up with zeros.
Bytes BuildRequest(Byte address, Byte command, ByteView data);

bool HasValidSum(ByteView frame);
// Whether a reply whose sum is right came from another exchange: its CMD, its ADDR, the slot of a card
// command or the code of the parameter group that it carries is not the request's. A device that is asked at
// address 0, as the only one on the bus, may answer with its own address; one that is given a new address may
// answer from that one. A card answers a group with the code FF while it is busy or has nothing to tell yet,
// which is its answer all the same. A reply that ends before the slot or the code carries none, and is judged
// by its sum, its status and its length.
bool IsStrayReply(ByteView reply, ByteView request);
// Whether a reply to one request could pass for the answer to the other: the same command, to the same
// device, and for a card the same slot and group code. Only such a request waits for a late reply to the
// other (see OwedReplies).
bool MayTakeRepliesOf(ByteView request, ByteView other);
// A frame's data, without CHK.
ByteView DataOf(ByteView frame);

}  // namespace nexo::frame
