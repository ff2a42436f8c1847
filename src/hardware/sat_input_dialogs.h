// The "Input settings" of a base unit: what feeds each of its SAT inputs.
#pragma once

#include <deque>

#include "hardware/sat_input_row.h"
#include "ui/dialog.h"

namespace nexo {

// For five-slot and twin units. It sends nothing: the LNC power travels with the cards.
class SAT_EingangDlg : public Dialog {
    Q_OBJECT

public:
    SAT_EingangDlg(Context& context, int unit, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGridLayout* MakeRows(const QStringList& labels, const QStringList& satellites);
    QGroupBox* MakeMultiswitchGroup(int box, const QString& title);

    Context& context_;
    const int unit_;
    BaseUnitRecord& record_;
    std::deque<SatInputRow> rows_;
    QRadioButton* lncPowerOn_ = MakeRadioButton("lncPowerOn", "on");
};

// For all other units, which have up to 16 inputs and keep their settings themselves.
class SAT_EingangKarstDlg : public Dialog {
    Q_OBJECT

public:
    SAT_EingangKarstDlg(Context& context, int unit, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakeInputGroup(int count);
    QGroupBox* MakeSwitchGroup();
    QGroupBox* MakeSupplyGroup();
    void ApplySwitchMode();
    void MarkInputsChanged();
    void OnProgramChangesNow();

    Context& context_;
    const int unit_;
    BaseUnitRecord& record_;
    std::deque<SatInputRow> rows_;
    QComboBox* switchMode_ = nullptr;
    QLabel* switchInfo_ = nullptr;  // only with a SAT-input switch
    QPushButton* programChanges_;
};

// Runs whichever of the two suits the unit.
void OpenInputSettings(Context& context, int unit, QWidget* parent);

}  // namespace nexo
