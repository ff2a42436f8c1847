/*
 * Derives broken inputs from an intact one by random draws that start from a fixed seed.
 * ForEachDamaged damages the original afresh in each round, but the generator's state carries over
 * from round to round. An added or reordered draw therefore changes the inputs that follow it.
 */
#include "support/mutation.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace nexo {
namespace {

constexpr Byte kRangeEnds[] = {0x00, 0x7F, 0x80, 0xFE, 0xFF};
// What the text formats give a meaning to.
constexpr std::string_view kPunctuation = "<>/\\&=\"'-9e.,#;[]% \r\n";
constexpr std::size_t kLongestRun = 300;

}  // namespace

// An unset or non-numeric factor reads as 0 and counts as 1. With a factor of 100, 200 rounds
// become 20000.
int Mutator::Rounds(int usual) {
    return usual * std::max(1, qEnvironmentVariableIntValue("NEXO_DAMAGE_FACTOR"));
}

// A quarter are range ends, a quarter any byte, and half lie from 0 to 4.
Byte Mutator::NoiseByte() {
    switch (Below(4)) {
    case 0: return kRangeEnds[Below(std::size(kRangeEnds))];
    case 1: return Below(256);
    default: return Below(5);
    }
}

Bytes Mutator::Noise(std::size_t size) {
    Bytes noise(size);
    for (Byte& byte : noise)
        byte = Below(8) == 0 ? NoiseByte() : 1 + Below(2);
    return noise;
}

void Mutator::Scramble(std::span<Byte> bytes) {
    // Without zeros no text ends within its field.
    const bool withoutZeros = Below(3) == 0;
    for (Byte& byte : bytes)
        byte = withoutZeros ? 1 + Below(255) : NoiseByte();
}

void Mutator::Overwrite(std::span<Byte> bytes, std::size_t places) {
    // The same place may be drawn twice, so fewer bytes may change than asked. The check for an
    // empty span also keeps Below from dividing by zero.
    for (; places > 0 && !bytes.empty(); --places) {
        const Byte value = Below(4) == 0 ? kPunctuation[Below(kPunctuation.size())] : NoiseByte();
        bytes[Below(bytes.size())] = value;
    }
}

Bytes Mutator::Damaged(ByteView intact) {
    Bytes bytes = ToBytes(intact);
    if (bytes.empty())
        return Noise(Below(kLongestRun));
    const auto at = bytes.begin() + Below(bytes.size());
    const std::size_t run = 1 + Below(Below(4) == 0 ? kLongestRun : 12);
    // Taken from `intact`, not from `bytes`, so that inserting it below doesn't read from the
    // vector that is being changed. It ends with the input: at 7 of 10 bytes, a run of 12 gives a
    // piece of 3.
    const ByteView piece = intact.last(bytes.end() - at).first(std::min<std::size_t>(run, bytes.end() - at));
    switch (Below(8)) {
    case 0: bytes.erase(at, bytes.end()); break;
    case 1: bytes.erase(at, at + piece.size()); break;
    case 2: bytes.insert(at, piece.begin(), piece.end()); break;
    case 3: bytes.insert(at, run, kPunctuation[Below(kPunctuation.size())]); break;
    case 4: Scramble({at, piece.size()}); break;
    default: Overwrite(bytes, 1 + Below(4));
    }
    return bytes;
}

void ForEachDamaged(std::string_view intact, int rounds,
                    const std::function<void(const std::string&)>& read) {
    Mutator mutator;
    for (int round = 0; round < Mutator::Rounds(rounds) && !testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        read(round == 0 ? std::string() : std::string(AsChars(mutator.Damaged(AsBytes(intact)))));
    }
}

}  // namespace nexo
