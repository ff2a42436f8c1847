// The XML side of a transcoder card: the transfer in blocks, and the sections that the card keeps.
#pragma once

#include <functional>

#include "simulator/card_state.h"

namespace nexo::sim {

std::uint32_t XmlCrc(ByteSpan bytes);  // CRC-32 of IEEE 802.3.

class XmlMemory {
public:
    Reply Answer(const CardState& card, const Request& request);

    // The text between a section's tags, by element name and num (0 for a section without one). A status
    // section that is put here is given in place of the card's own.
    std::map<std::pair<std::string, int>, std::string> sections;

    std::vector<std::string> documents;  // Every document received, read requests too.

    // Changes each answer before it is cut into blocks, so that their CRCs are right.
    std::function<void(Bytes&)> spoilAnswer = [](Bytes&) {};

private:
    Bytes TakeBlock(const CardState& card, const Bytes& block);
    Bytes NextPiece();
    std::string AnswerDocument(const CardState& card, const std::string& request) const;

    std::string received_;
    Bytes answer_;
    Bytes piece_;
};

}  // namespace nexo::sim
