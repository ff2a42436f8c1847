// What can go wrong on the way to a device and back, and the rules that say when.
#pragma once

#include <climits>

#include "simulator/frame_log.h"

namespace nexo::sim {

// A piece of a reply, due so long after the piece before it (the first: after the request).
struct Chunk {
    int delayMs = 0;
    Bytes bytes;
    bool disconnect = false;  // The line drops after these bytes.
    bool newFrame = false;    // Over USB the interface begins a new report with them.
};
using Chunks = std::vector<Chunk>;

enum class Fault {
    // The device does not carry the request out.
    Silence,
    Echo,        // The request comes back unchanged.
    Disconnect,  // The line drops.
    Chatter,     // AA 00 instead of a reply, every 100 ms or the rule's DelayMs(), for two minutes.
    Busy,        // Status 2.
    NotReady,    // Status 4.
    Refuse,      // Status 5, or the rule's Status(), after the rule's DelayMs() if it has one.
    GroupBusy,   // Status 0 with the group reply 01 FF.

    // The device carries it out, and its reply suffers.
    LostReply,
    Noise,          // Stray bytes, sync bytes among them, come first.
    TrailingNoise,  // Stray bytes follow.
    ShortReply,     // The last two bytes never come.
    SplitReply,     // In four pieces, 20 ms or the rule's DelayMs() apart.
    LateReply,      // After 8 s or the rule's DelayMs().
    StrayReply,     // A reply to another command, with other data, comes 20 ms or the rule's DelayMs() first.
    ForeignReply,   // The same from the device at the next address, to the same command.
    OtherGroup,     // The same to a parameter group of the next code, from the same device and card.
    BadSum,         // The frame sum is wrong.
    BadCrc,         // The last data byte, the CRC of a table or XML block, is wrong; the frame sum is right.
    OversizeLength,  // Padded with zeros to a length byte of 200.
    OversizeCount,   // A parameter group's count byte says 255.
    CutReply,        // Ends early, with the rule's Length() as its length byte, and a sum to match.

    // The line, whatever the device answers, and together with one of the faults above.
    DoubledReply,  // Each reply comes twice: the copy 20 ms or the rule's DelayMs() after it, as on a line
                   // that reflects, or behind a converter that echoes.
    NoisyCopy,     // The same, with AA 55 30 in front of the copy: a receiver that hunts for a frame takes it
                   // for the head of a long one, which swallows the copy.
};

// Those that spoil what the line carries rather than what the device answers.
constexpr bool IsLineFault(Fault fault) {
    return fault == Fault::DoubledReply || fault == Fault::NoisyCopy;
}

// Says which requests a fault or a scripted answer applies to.
class Rule {
public:
    Rule& On(Match match);
    Rule& Times(int count);
    Rule& Always() { return Times(INT_MAX); }
    Rule& After(int count);  // So many matching requests pass first.
    Rule& From(int nth) { return After(nth - 1).Always(); }

    Rule& Status(int status);
    Rule& DelayMs(int delayMs);
    Rule& Length(int lengthByte);

    int Hits() const { return hits_; }

private:
    friend class HeadEnd;

    bool Takes(const Request& request);

    Match match_;
    int times_ = 1;
    int after_ = 0;
    int hits_ = 0;
    int status_ = status::kRefused;
    std::optional<int> delayMs_;
    int length_ = 4;
};

// What spoils a reply, and how much.
struct Spoiling {
    Fault fault;
    std::optional<int> delayMs;
    int length = 4;
};

// The reply on the wire after one of the faults that spoil it.
Chunks Spoil(const Spoiling& spoiling, const Request& request, Reply reply);

// What a peer sends that never stops talking.
Chunks Chatter(std::optional<int> gapMs);

// The chunks, and a copy of all their bytes after them, `noise` in front of it.
Chunks Doubled(Chunks chunks, std::optional<int> delayMs, const Bytes& noise = {});

}  // namespace nexo::sim
