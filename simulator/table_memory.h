// A card's configuration tables: the transfer in blocks, and the records that the card keeps.
#pragma once

#include <functional>

#include "simulator/card_state.h"

namespace nexo::sim {

// Polynomial 0x8005 without appended zero bits. A chain of blocks goes on from the CRC of the block before.
std::uint16_t TableCrc(ByteSpan bytes, std::uint16_t previous = 0);

class TableMemory {
public:
    Reply Answer(CardState& card, const Request& request);

    // A record's value begins with its index: none, an output or input, or both. Status records can be put
    // here too; the card then gives them in place of its own.
    void Put(int tag, const Bytes& value);
    std::optional<Bytes> Record(int tag, const Bytes& index = {}) const;

    std::vector<Bytes> written;  // Every table that was written, whole.

    // Changes each answer before it is cut into blocks, so that their CRCs are right.
    std::function<void(Bytes&)> spoilAnswer = [](Bytes&) {};

private:
    Bytes TakeBlock(CardState& card, int control, const Bytes& data);
    Bytes NextAnswerBlock();
    void Store(CardState& card, const Bytes& table);
    Bytes AnswerTable(CardState& card, const Bytes& request) const;

    std::map<std::pair<int, Bytes>, Bytes> records_;

    Bytes received_;
    Bytes answer_;
    std::size_t answered_ = 0;
    std::uint16_t receiveCrc_ = 0;
    std::uint16_t sendCrc_ = 0;
    Bytes lastRequest_;
    Bytes lastBlock_;
};

}  // namespace nexo::sim
