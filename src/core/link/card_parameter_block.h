// The parameter block that every card reads and is programmed with, and where a card record keeps it.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

// A block as the card reports it, for those who only look at it.
struct CardParameterBlock {
    CardTypeCode cardType;
    Bcd4 inputFrequency;
    Flags<ChannelFlag> flags;
    Reserved<8> familyBytes;
    Byte version;
    Byte subCode;  // on most cards their status
    // Analogue twins: channel B. Digital cards: the six bytes from the input symbol rate on, once more.
    std::array<Byte, 13> tail;
};

static_assert(sizeof(CardParameterBlock) == 27);
NEXO_FIELD_AT(CardParameterBlock, version, 12);

// 14 bytes, or 27 for the twins.
std::size_t CardParameterBlockSize(CardTypeCode type);

Bytes EncodeCardParameters(const CardRecord& card);

// The block's own first byte says which type's layout it has. Missing bytes count as zero.
void DecodeCardParameters(ByteView block, CardRecord& card);
CardParameterBlock InspectCardParameters(ByteView block, CardTypeCode plannedType);

}  // namespace nexo
