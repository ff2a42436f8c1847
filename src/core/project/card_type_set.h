// Card type codes, and named sets of them. A set is defined once, beside the rule it serves, and reads
// like a question:
//
//     constexpr CardTypeSet HasSoundGroup{80, 85, {209, 216}};
//     if (HasSoundGroup(card.cardType)) ...
#pragma once

#include <array>
#include <initializer_list>

#include "platform/bytes.h"

namespace nexo {

using CardTypeCode = Byte;
constexpr CardTypeCode kUnknownCard = 0;  // not read yet, or an empty slot
constexpr CardTypeCode kCardWithoutParameters = 1;

class CardTypeSet {
public:
    // One code, or {first, last}.
    struct Range {
        constexpr Range(int code) : first(code), last(code) {}
        constexpr Range(int first, int last) : first(first), last(last) {}
        int first;
        int last;
    };

    constexpr CardTypeSet(std::initializer_list<Range> ranges) {
        for (const Range range : ranges) {
            for (int code = range.first; code <= range.last; ++code)
                words_.at(code / 64) |= std::uint64_t{1} << code % 64;
        }
    }

    constexpr bool operator()(CardTypeCode type) const { return words_[type / 64] >> type % 64 & 1; }

    friend constexpr CardTypeSet operator|(CardTypeSet a, const CardTypeSet& b) {
        for (std::size_t i = 0; i < a.words_.size(); ++i)
            a.words_[i] |= b.words_[i];
        return a;
    }

    friend constexpr CardTypeSet operator-(CardTypeSet a, const CardTypeSet& b) {
        for (std::size_t i = 0; i < a.words_.size(); ++i)
            a.words_[i] &= ~b.words_[i];
        return a;
    }

private:
    std::array<std::uint64_t, 4> words_{};
};

}  // namespace nexo
