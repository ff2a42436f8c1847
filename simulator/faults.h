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
    Busy,        // Status 2.
    NotReady,    // Status 4.
    Refuse,      // Status 5, or the rule's Status().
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
};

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
};

// The reply on the wire after one of the faults that spoil it.
Chunks Spoil(Fault fault, const Request& request, Reply reply, std::optional<int> delayMs);

}  // namespace nexo::sim
