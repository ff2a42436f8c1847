// The modeless window in which one base unit at a time is planned, read and programmed.
#pragma once

#include "planning/overview/overview_actions.h"
#include "planning/overview/slot_programs.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

class SlotRow;

class BaseUnitOverviewDlg : public Dialog {
    Q_OBJECT

public:
    // It is empty until ShowUnit(), and stands where the project last had it.
    explicit BaseUnitOverviewDlg(Context& context, QWidget* parent = nullptr,
                                 OverviewActions actions = AllOverviewActions());

    int Unit() const { return context_.project.currentBaseUnit; }
    // Makes it the project's current unit and refreshes.
    void ShowUnit(int unit);
    // Loads the unit's satellite programs anew, then shows the records.
    void RefreshBaseUnitOverview();
    // Shows the unit and its program list as the project has them now. Changes no record.
    void ShowRecords();

    // The status line and bar, for the runs that the buttons start.
    ProgressLine& StatusLine() { return *statusLine_; }

    // As the buttons do it, and only while those are enabled.
    void ReadBaseUnit() { read_->click(); }
    void ProgramBaseUnit() { program_->click(); }
    void ReadAllCardTypes() { readCardTypes_->click(); }

    void done(int result) override;

signals:
    // Programs or output channels may have changed.
    void OutputsChanged();

private:
    QPushButton* MakeActionButton(const QString& name, const QString& text,
                                  const OverviewActions::Action& action);
    QLayout* MakeUnitControls();
    QGroupBox* MakeSlotRows();
    QLayout* MakeHeadEndControls();
    void RestorePosition();

    void ShowUnitControls();
    void ShowSlotRows();
    void ShowMissingNamesLegend();
    void FitHeight();

    void Run(const OverviewActions::Action& action);
    void OnDeviceTypeChanged();
    void OpenInputSettings();
    void OpenSlotDetails(int slot);
    void OnTimer();

    Context& context_;
    const OverviewActions actions_;
    ProgramCatalog programs_;
    bool replacementsShown_ = false;

    QComboBox* deviceType_;
    QPushButton* hardwareConfiguration_;
    QPushButton* outputSegments_;
    QGroupBox* unitGroup_;
    QPushButton* read_;
    QPushButton* program_;
    std::array<SlotRow*, kSlotsPerUnit> rows_;
    QLabel* legend_;
    QPushButton* readCardTypes_;
    QPushButton* programSystem_;
    ProgressLine* statusLine_ = new ProgressLine;
    IdleTimer timer_;
};

}  // namespace nexo
