// What the buttons of the overview start, apart from the overview's own work before and after.
#pragma once

#include <functional>

#include "planning/overview/card_windows.h"

namespace nexo {

class BaseUnitOverviewDlg;

struct OverviewActions {
    // For the unit that the overview shows. A button without an action is disabled.
    using Action = std::function<void(Context&, BaseUnitOverviewDlg&)>;

    Action inputSettings;
    Action hardwareConfiguration;
    Action outputSegments;
    Action readUnit;
    Action programUnit;
    Action readCardTypes;
    Action readSystem;
    Action programSystem;
    CardWindows cardWindows;
};

OverviewActions AllOverviewActions();

}  // namespace nexo
