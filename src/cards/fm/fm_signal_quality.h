// The reception of one input of the four-channel FM converter, read once a second while the window is open.
#pragma once

#include "core/exchange/groups/fm_converter_groups.h"
#include "measurement/measurement_dialog.h"

namespace nexo {

// The values as the window shows them; an input that is not locked shows only that it has no signal.
struct FmQualityTexts {
    bool locked = false;
    bool pilot = false;
    bool softMute = false;
    bool rds = false;
    std::vector<MeasurementRow> rows;
};

FmQualityTexts DescribeFmReception(const FmInputReception& reception);

class Bitfehler_UKW_Dlg : public MeasurementDialog {
    Q_OBJECT

public:
    // `inputIndex` 0 to 3.
    Bitfehler_UKW_Dlg(Context& context, SlotId slot, int inputIndex, QWidget* parent = nullptr);

private:
    bool Poll() override;
    void Show(const FmQualityTexts& texts);

    const int inputIndex_;
    const QString title_;
    QCheckBox* locked_;
    QCheckBox* pilot_;
    QCheckBox* softMute_;
    QCheckBox* rds_;
};

}  // namespace nexo
