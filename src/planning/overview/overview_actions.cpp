#include "planning/overview/overview_actions.h"

#include "planning/overview/base_unit_overview.h"
#include "planning/setup/output_segments.h"

namespace nexo {

OverviewActions AllOverviewActions() {
    OverviewActions actions;
    actions.outputSegments = [](Context& context, BaseUnitOverviewDlg& overview) {
        BereichszuordnungDlg(context, overview.Unit(), &overview).exec();
    };
    actions.cardWindows = AllCardWindows();
    return actions;
}

}  // namespace nexo
