// A card's parameter groups: the settings that it keeps, and the groups that report its state.
#pragma once

#include "simulator/card_state.h"

namespace nexo::sim {

class GroupMemory {
public:
    Reply Answer(CardState& card, const Request& request);

    // Both go by the code with which a group is written. The data are those after the code; for a group that
    // is kept per channel, program or page they begin with that index.
    void Put(int code, Bytes data) { writes_.emplace_back(code, std::move(data)); }
    std::optional<Bytes> Written(int code, const Bytes& index = {}) const;

private:
    std::optional<Bytes> ReadBack(const CardState& card, int code, const Bytes& request) const;
    Bytes ProgramName(const CardState& card, const Bytes& program) const;
    Bytes ProgramSelection(int writeCode) const;
    Bytes Clock(const CardState& card) const;

    std::vector<std::pair<int, Bytes>> writes_;
};

}  // namespace nexo::sim
