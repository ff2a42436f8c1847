// Keeps the output levels that the user chose in a level window over a read of the card's levels that comes
// before a programming.
#pragma once

#include <optional>

#include "core/project/project_data.h"

namespace nexo {

// While it lives, a read may take the card's levels into the slot's records; at its end the levels that the
// user chose are put back as they were, and stay chosen. The other levels keep what the read gave them.
class ChosenLevelsKept {
public:
    ChosenLevelsKept(ProjectData& project, SlotId slot);
    ~ChosenLevelsKept();

    ChosenLevelsKept(const ChosenLevelsKept&) = delete;
    ChosenLevelsKept& operator=(const ChosenLevelsKept&) = delete;

private:
    ProjectData& project_;
    const SlotId slot_;
    std::optional<LevelChoice> choice_;
    CardLevelBlock block_{};
    std::array<Byte, 2> extensionLevels_{};
};

// The card has given the level of one of its outputs, counted from 0, which so ends the user's choice of it.
void ForgetChosenLevelOfOutput(ProjectData& project, SlotId slot, int output);

}  // namespace nexo
