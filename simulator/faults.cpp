/*
 * Turns a reply into the timed chunks that go back to the PC, damaged as a fault demands. Spoil
 * works in two steps: SpoilData and the cut change the data before EncodeReply, so the sums still
 * match, and the switch then changes the finished frame or what surrounds it. Rule::Takes decides
 * for each request whether a rule applies and counts its uses. Doubled works on finished chunks,
 * whatever made them.
 */
#include "simulator/faults.h"

namespace nexo::sim {
namespace {

// Each delay counts from the piece before, so a gap of 20 ms brings the last piece 60 ms after the
// first.
Chunks Split(const Bytes& frame, int gapMs) {
    // The cuts fall between the sync bytes, after the length, and before the sum.
    return {{0, From(frame, 0, 1)},
            {gapMs, From(frame, 1, 2)},
            {gapMs, From(frame, 3, frame.size() - 4)},
            {gapMs, {frame.back()}}};
}

void SpoilData(Fault fault, Bytes& data) {
    if (fault == Fault::BadCrc && !data.empty())
        data.back() ^= 0x5A;
    if (fault == Fault::OversizeCount && data.size() > 1)
        data[1] = 255;
    // 196 data bytes and the 4 others that the length byte counts make 200.
    if (fault == Fault::OversizeLength)
        data.resize(200 - 4);
}

// What an earlier exchange left on the line: a whole frame of its own, whose data are not the reply's.
Chunks AfterStray(Request stray, Reply reply, const Bytes& frame, int gapMs) {
    // The true frame was encoded before this call, so only the stray one changes.
    for (auto& byte : reply.data)
        byte = ~byte;
    return {{.bytes = EncodeReply(stray, reply)}, {.delayMs = gapMs, .bytes = frame, .newFrame = true}};
}

// The answer to a group that was asked before: slot and count as in the reply, the code and data not.
Chunks AfterOtherGroup(const Request& request, Reply reply, const Bytes& frame, int gapMs) {
    for (std::size_t i = 2; i < reply.data.size(); ++i)
        reply.data[i] = static_cast<std::uint8_t>(i == 2 ? reply.data[i] + 1 : ~reply.data[i]);
    return {{.bytes = EncodeReply(request, reply)}, {.delayMs = gapMs, .bytes = frame, .newFrame = true}};
}

}  // namespace

Rule& Rule::On(Match match) {
    match_ = std::move(match);
    return *this;
}

Rule& Rule::Times(int count) {
    times_ = count;
    return *this;
}

Rule& Rule::After(int count) {
    after_ = count;
    return *this;
}

Rule& Rule::Status(int status) {
    status_ = status;
    return *this;
}

Rule& Rule::DelayMs(int delayMs) {
    delayMs_ = delayMs;
    return *this;
}

Rule& Rule::Length(int lengthByte) {
    length_ = lengthByte;
    return *this;
}

bool Rule::Takes(const Request& request) {
    if (hits_ >= times_ || !match_.Accepts(request))
        return false;
    // With After(2) and the default single use, two matching requests pass and bring after_ to 0,
    // the third is taken, and the fourth fails the test of hits_ above.
    if (after_ > 0) {
        --after_;
        return false;
    }
    ++hits_;
    return true;
}

Chunks Spoil(const Spoiling& spoiling, const Request& request, Reply reply) {
    const auto [fault, delayMs, length] = spoiling;
    SpoilData(fault, reply.data);
    // A length of 10 keeps 6 data bytes, anything below 4 keeps none, and the cut never lengthens
    // the data.
    if (fault == Fault::CutReply)
        reply.data.resize(std::min<std::size_t>(reply.data.size(), std::max(length, 4) - 4));
    Bytes frame = EncodeReply(request, reply);
    Request stray = request;
    switch (fault) {
    case Fault::StrayReply:
        stray.command = (request.command + 1) & 0xFF;
        return AfterStray(stray, reply, frame, delayMs.value_or(20));
    case Fault::ForeignReply:
        stray.address = (request.address + 1) & 0xFF;
        return AfterStray(stray, reply, frame, delayMs.value_or(20));
    case Fault::OtherGroup: return AfterOtherGroup(request, reply, frame, delayMs.value_or(20));
    case Fault::LostReply: return {};
    case Fault::SplitReply: return Split(frame, delayMs.value_or(20));
    case Fault::LateReply: return {{delayMs.value_or(8000), frame}};
    case Fault::Noise: frame = Packer().Add(FromHex("13 55 AA 07 FF AA")).Add(frame).Done(); break;
    case Fault::TrailingNoise: frame = Packer().Add(frame).Add(FromHex("13 AA 07")).Done(); break;
    case Fault::ShortReply: frame = From(frame, 0, frame.size() - 2); break;
    case Fault::BadSum: ++frame.back(); break;
    default: break;
    }
    return {{0, frame}};
}

Chunks Chatter(std::optional<int> gapMs) {
    constexpr int kTalkingMs = 120000;
    // A gap of zero would keep the loop below from ever ending.
    const int gap = std::max(gapMs.value_or(100), 1);
    Chunks chunks;
    for (int elapsed = 0; elapsed < kTalkingMs; elapsed += gap)
        chunks.push_back({elapsed == 0 ? 0 : gap, FromHex("AA 00")});
    return chunks;
}

Chunks Doubled(Chunks chunks, std::optional<int> delayMs, const Bytes& noise) {
    Packer copy;
    copy.Add(noise);
    for (const Chunk& chunk : chunks) {
        if (chunk.disconnect)
            return chunks;
        copy.Add(chunk.bytes);
    }
    // A lost reply has no bytes to copy, and then the noise does not go out alone either.
    if (copy.Done().size() > noise.size())
        chunks.push_back({.delayMs = delayMs.value_or(20), .bytes = copy.Done(), .newFrame = true});
    return chunks;
}

}  // namespace nexo::sim
