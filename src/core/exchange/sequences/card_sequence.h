// Reading or programming a card is a table of steps, each with the card types that take it. The tables look
// alike but differ in order and types, and cards depend on that: every operation keeps its own.
#pragma once

#include <span>

#include "core/files/settings.h"
#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/project_data.h"

namespace nexo {

// What a step works on.
struct StepTarget {
    DeviceLink& link;
    SlotId slot;
    Progress& progress;
    const Settings& settings;

    CardRecord& Card() const { return link.project.Card(slot); }
};

struct CardStep {
    CardTypeSet types;
    bool (*run)(const StepTarget&);  // false: it failed or was refused, and the user knows
};

inline constexpr CardTypeSet kEveryCard{{0, 255}};

// After a failure: tells the user of a refusal that the link passed on without a question, if there was one.
void ReportRefusal(DeviceLink& link, SlotId slot);
// The same for a device without cards, such as the bus controller.
void ReportRefusal(DeviceLink& link, const QString& device);

// Runs the steps for the type that the slot has at the start, up to the first one that fails.
[[nodiscard]] bool RunCardSteps(std::span<const CardStep> steps, const StepTarget& run);

}  // namespace nexo
