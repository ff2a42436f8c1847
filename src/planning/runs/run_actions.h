// The overview's buttons that read and program.
#pragma once

#include "planning/overview/overview_actions.h"
#include "planning/runs/head_end_programming.h"
#include "ui/dialog.h"

namespace nexo {

void AddRunActions(OverviewActions& actions);

// Asks how much of the head-end is to be programmed.
class ProgramSystemDlg : public Dialog {
    Q_OBJECT

public:
    explicit ProgramSystemDlg(QWidget* parent = nullptr);

    std::optional<ProgramScope> Run();

private:
    ProgramScope scope_ = ProgramScope::Everything;
};

}  // namespace nexo
