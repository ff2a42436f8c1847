// The level block of the cards that exchange it as a parameter group: one half for each channel.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

struct TwinLevelsView {
    struct Half {
        int RfOffset() const { return static_cast<std::int16_t>(MakeWord(fine[0], fine[1])); }
        void SetRfOffset(int offset) { fine = {HighByte(offset), LowByte(offset)}; }

        Byte level;
        std::array<Byte, 2> fine;  // the T1 and T2 levels, the IF level, or the RF offset
        Reserved<2> spare;
    };

    Reserved<offsetof(CardRecord, levels)> common;
    std::array<Half, 2> channel;
};

static_assert(sizeof(TwinLevelsView::Half) * 2 == sizeof(CardLevelBlock));

}  // namespace nexo
