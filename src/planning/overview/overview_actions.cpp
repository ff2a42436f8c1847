/*
 * Binds the buttons of the overview to the dialogs and runs they start. The actions capture
 * nothing: the context and the overview come in with the call, so the unit is the one shown at the
 * time of the click.
 */
#include "planning/overview/overview_actions.h"

#include "hardware/sat_input_dialogs.h"
#include "hardware/unit_configuration_dialog.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/runs/run_actions.h"
#include "planning/setup/output_segments.h"

namespace nexo {

OverviewActions AllOverviewActions() {
    OverviewActions actions;
    actions.inputSettings = [](Context& context, BaseUnitOverviewDlg& overview) {
        OpenInputSettings(context, overview.Unit(), &overview);
    };
    // The dialog lives on the stack, as exec returns only after it is closed.
    actions.hardwareConfiguration = [](Context& context, BaseUnitOverviewDlg& overview) {
        BaseUnitConfiguration(context, overview.Unit(), &overview).exec();
    };
    actions.outputSegments = [](Context& context, BaseUnitOverviewDlg& overview) {
        BereichszuordnungDlg(context, overview.Unit(), &overview).exec();
    };
    actions.cardWindows = AllCardWindows();
    AddRunActions(actions);
    return actions;
}

}  // namespace nexo
