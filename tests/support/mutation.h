// Damage for the readers of outside bytes. It is seeded, so every run and every machine sees the same.
#pragma once

#include <functional>
#include <random>
#include <string>

#include "platform/bytes.h"

namespace nexo {

class Mutator {
public:
    // For a longer search than the usual one, set $NEXO_DAMAGE_FACTOR to, say, 100.
    static int Rounds(int usual);

    std::size_t Below(std::size_t limit) { return random_() % limit; }

    // Mostly small numbers, which get past the checks of indexes and counts, and the ends of ranges.
    Bytes Noise(std::size_t size);

    // These keep the length.
    void Scramble(std::span<Byte> bytes);
    void Overwrite(std::span<Byte> bytes, std::size_t places);

    // Cut short, overwritten in places, or with a piece lost, repeated or put in.
    Bytes Damaged(ByteView intact);

private:
    Byte NoiseByte();

    std::mt19937 random_{1};
};

// Hands `read` so many damaged copies, an empty one first. Stops at the first round that fails.
void ForEachDamaged(std::string_view intact, int rounds, const std::function<void(const std::string&)>& read);

}  // namespace nexo
