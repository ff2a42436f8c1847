// Edits, reads and programs the project's SAT IF splitters, one at a time.
#pragma once

#include <deque>

#include "hardware/sat_input_row.h"
#include "hardware/splitter_exchange.h"
#include "ui/bindings.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

class Fenna_KonfigurationDlg : public Dialog {
    Q_OBJECT

public:
    explicit Fenna_KonfigurationDlg(Context& context, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    struct InputControls {
        QWidgetList ofModule;
        QCheckBox* monitoring;
        QWidgetList thresholds;
        QLabel* current;
    };

    QGroupBox* MakeDeviceGroup();
    QGroupBox* MakeInputGroup(int input, const QStringList& satellites);
    void SelectSatIfSplitter();
    void ShowSatIfSplitter();
    void UpdateSplitterControlStates();
    bool Run(bool (SplitterExchange::*operation)());

    Context& context_;
    int shown_ = 0;
    SatIfSplitterRecord edited_{};  // the controls are bound to this copy of the shown splitter
    Bindings bindings_;
    std::deque<SatInputRow> rows_;
    std::array<InputControls, 2> inputs_;
    QComboBox* splitters_ = nullptr;
    QComboBox* modules_ = nullptr;
    QLabel* version_ = MakeValueLabel("version");
    ProgressLine* progress_ = new ProgressLine;
};

}  // namespace nexo
