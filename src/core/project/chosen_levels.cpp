#include "core/project/chosen_levels.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

Byte& ExtensionLevel(ProjectData& project, SlotId slot, std::size_t output) {
    return project.Stream(slot).extensionOutput[kFirstExtensionChannel + output].level;
}

}  // namespace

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
