#include "planning/overview/unit_types.h"

#include "planning/overview/slot_card_types.h"

namespace nexo {

const UnitModel& ModelOf(BaseUnitType type) {
    const auto found = std::ranges::find(kUnitModels, type, &UnitModel::type);
    return found == std::end(kUnitModels) ? kUnitModels[0] : *found;
}

void SetUnitType(ProjectData& project, int unit, BaseUnitType type) {
    project.baseUnits[unit].unitType = type;
    for (int slot = SlotCount(type); slot < kSlotsPerUnit; ++slot)
        ApplySlotCardType(project, {unit, slot}, CardTypes().front());
}

void ChangeUnitType(ProjectData& project, Prompter& prompter, int unit, BaseUnitType type) {
    const bool dropsCards =
        std::ranges::any_of(std::span(project.baseUnits[unit].card).subspan(SlotCount(type)),
                            [](const CardRecord& card) { return card.cardType != kUnknownCard; });
    const QString question = QString("Attention, the data of the cards %1-8 will be deleted!\n\nDo continue?")
                                 .arg(SlotCount(type) + 1);
    if (!dropsCards || prompter.AskYesNo(question, "Possible loss of data!"))
        SetUnitType(project, unit, type);
}

}  // namespace nexo
