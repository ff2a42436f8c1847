// The kinds of base unit that the overview knows, and changing a unit from one kind to another.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

struct UnitModel {
    BaseUnitType type;
    const char* name;
    bool hasHardwareConfiguration;
    bool hasCompactOverview;  // the others keep the room of the slots they lack
    int progressStepFactor;   // a run gives each slot ten times this share of its bar
};

// In the order in which they are offered.
inline constexpr UnitModel kUnitModels[] = {
    {BaseUnitType::Pikko, "Pikko Serie", false, true, 2},
    {BaseUnitType::Lisse, "Lisse", true, false, 1},
    {BaseUnitType::Karst, "Karst", true, false, 1},
    {BaseUnitType::Solis, "Solis", true, false, 3},
    {BaseUnitType::Duett, "Duett twin", false, false, 5},
    {BaseUnitType::External, "External", true, false, 1},
};

// A type that a damaged file brought counts as the first.
const UnitModel& ModelOf(BaseUnitType type);

// Empties the slots that a unit of this type doesn't have.
void SetUnitType(ProjectData& project, int unit, BaseUnitType type);

// The same on the user's choice, who is asked first if that would drop cards.
void ChangeUnitType(ProjectData& project, Prompter& prompter, int unit, BaseUnitType type);

}  // namespace nexo
