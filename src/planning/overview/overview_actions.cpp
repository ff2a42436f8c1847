#include "planning/overview/overview_actions.h"

#include "planning/overview/base_unit_overview.h"

namespace nexo {

OverviewActions AllOverviewActions() {
    OverviewActions actions;
    actions.cardWindows = AllCardWindows();
    return actions;
}

}  // namespace nexo
