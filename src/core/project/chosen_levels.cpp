#include "core/project/chosen_levels.h"

#include "core/project/card_stream_record.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

Byte& ExtensionLevel(ProjectData& project, SlotId slot, std::size_t output) {
    return project.Stream(slot).extensionOutput[kFirstExtensionChannel + output].level;
}

}  // namespace

void ForgetChosenLevelOfOutput(ProjectData& project, SlotId slot, int output) {
    const LevelChoice* chosen = project.ChosenLevels(slot);
    if (!chosen || output < 0 || output >= kStreamOutputCount)
        return;
    LevelChoice choice = *chosen;
    if (IsExtensionChannel(output)) {
        choice.extensionOutputs.reset(static_cast<std::size_t>(output - kFirstExtensionChannel));
    } else {
        // The level of an output of the card record is a byte of its level block.
        CardRecord& card = project.Card(slot);
        const Byte& level = StreamOutput(card, project.Stream(slot), output).level;
        choice.block.reset(static_cast<std::size_t>(&level - card.levels.data()));
    }
    project.ForgetChosenLevels(slot);
    project.ChooseLevels(slot, choice);
}

ChosenLevelsKept::ChosenLevelsKept(ProjectData& project, SlotId slot) : project_(project), slot_(slot) {
    const LevelChoice* choice = project.ChosenLevels(slot);
    if (!choice)
        return;
    choice_ = *choice;
    block_ = project.Card(slot).levels;
    for (std::size_t output = 0; output < extensionLevels_.size(); ++output) {
        if (choice_->extensionOutputs.test(output))
            extensionLevels_[output] = ExtensionLevel(project, slot, output);
    }
}

ChosenLevelsKept::~ChosenLevelsKept() {
    if (!choice_)
        return;
    CardLevelBlock& levels = project_.Card(slot_).levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (choice_->block.test(i))
            levels[i] = block_[i];
    }
    for (std::size_t output = 0; output < extensionLevels_.size(); ++output) {
        if (choice_->extensionOutputs.test(output))
            ExtensionLevel(project_, slot_, output) = extensionLevels_[output];
    }
    project_.chosenLevels[slot_] = *choice_;
}

}  // namespace nexo
