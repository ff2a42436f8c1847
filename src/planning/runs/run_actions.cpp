#include "planning/runs/run_actions.h"

#include "planning/overview/base_unit_overview.h"
#include "planning/runs/unit_programming.h"
#include "planning/runs/unit_reading.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

OverviewActions::Action Guarded(std::function<void(const UnitRun&, BaseUnitOverviewDlg&)> work) {
    return [work = std::move(work)](Context& context, BaseUnitOverviewDlg& overview) {
        const BusyGuard guard(context.busy);
        overview.StatusLine().Start();
        work(UnitRun(context.link, context.settings, overview.StatusLine()), overview);
        overview.StatusLine().Clear();
    };
}

OverviewActions::Action ForShownUnit(void (*operation)(UnitRun, int)) {
    return Guarded(
        [operation](const UnitRun& run, BaseUnitOverviewDlg& overview) { operation(run, overview.Unit()); });
}

void ReadSystemInOverview(const UnitRun& run, BaseUnitOverviewDlg& overview) {
    const int shown = overview.Unit();
    ReadSystem(run, [&](int unit) { overview.ShowUnit(unit); });
    if (overview.Unit() != shown)
        overview.ShowUnit(shown);
}

void ProgramSystem(const UnitRun& run, BaseUnitOverviewDlg& overview) {
    if (!ProgramHeadEnd(run, [&] { return ProgramSystemDlg(&overview).Run(); })) {
        run.link.prompter.Warn(
            "Not all plug-in cards could programmed without any error! n\nPlease check the device "
            "configuration \nand retry the programming operation!",
            "Information!");
    }
}

}  // namespace

void AddRunActions(OverviewActions& actions) {
    actions.readUnit = ForShownUnit(ReadBaseUnit);
    actions.readCardTypes = ForShownUnit(ReadAllCardTypes);
    actions.programUnit = ForShownUnit(ProgramBaseUnit);
    actions.readSystem = Guarded(ReadSystemInOverview);
    actions.programSystem = Guarded(ProgramSystem);
}

ProgramSystemDlg::ProgramSystemDlg(QWidget* parent) : Dialog("Program System", parent) {
    QPushButton* everything = MakeButton("everything", "&Program Head-End", [this] { accept(); });
    Body().addWidget(everything);
    Body().addWidget(MakeButton("nitOnly", "&Config only the NIT-Network", [this] {
        scope_ = ProgramScope::NitOnly;
        accept();
    }));
    Body().addStrut(fontMetrics().averageCharWidth() * 40);
    everything->setDefault(true);
}

std::optional<ProgramScope> ProgramSystemDlg::Run() {
    return RunModal(*this) ? std::optional(scope_) : std::nullopt;
}

}  // namespace nexo
