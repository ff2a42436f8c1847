// What the twin and twin-4 modulators keep in the symbol-rate, code-rate and modulation bytes of a channel.
#pragma once

#include "core/project/card_record.h"

namespace nexo::twin {

enum class SearchMode : Byte { DvbS = 0x00, Auto = 0x80, DvbS2 = 0xFF };

// Each holds the position of its choice in the window's list.
enum class TerrestrialField : Byte {
    GuardInterval = 0x07,
    Bandwidth = 0x30,
    FftMode = 0xC0,
    Unused = 0x08,  // written as 0: the byte is stored whole
};

enum class CableField : Byte {
    Modulation = 0x07,
    Unused = 0xF8,  // written as 0: the byte is stored whole
};

enum class OutputField : Byte {
    GridClass = 0x03,  // channel A only: B lies 2, 4, 6 or 8 MHz above
    AdaptiveSymbolRate = 0x08,
    Options = 0x0F,  // all that is not the modulation
};

struct ChannelBytes {
    Reserved<1> common;
    Flags<TerrestrialField> terrestrial;
    union {
        SearchMode searchMode;
        Flags<CableField> cable;
    };
    Flags<OutputField> output;
};

struct ChannelView {
    Reserved<40> common0;
    ChannelBytes a;
    Reserved<798> common44;
    ChannelBytes b;

    ChannelBytes& operator[](Channel channel) { return channel == Channel::A ? a : b; }
};

NEXO_FIELD_AT(ChannelView, a.output, offsetof(CardRecord, modulationA));
NEXO_FIELD_AT(ChannelView, b.output, offsetof(CardRecord, modulationB));

}  // namespace nexo::twin
