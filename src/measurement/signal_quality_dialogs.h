// The windows that show the reception of one tuner or input of a card, live. `channelIndex` 0 is A.
#pragma once

#include "measurement/measurement_dialog.h"
#include "measurement/multi_signal_meter.h"
#include "measurement/signal_meter.h"

namespace nexo {

// What the two have in common: reading the transport-stream cards, and the transcoders' hidden title.
class InputQualityDialog : public MeasurementDialog {
protected:
    InputQualityDialog(Context& context, SlotId slot, int channelIndex, QWidget* parent);

    // By XML or by table; `extended` adds the values that only multi-standard tuners have.
    bool ReadStreamInput(bool extended);
    // The input's name; on a transcoder, after a double click on "C/N:", its temperature and up-time.
    QString CaptionPart(const QString& inputName) const;
    const ModeBlock& Mode() const;

    const CardTypeCode type_;
    const int channelIndex_;

private:
    bool showTemperature_ = false;
};

class BitfehlermessungDlg : public InputQualityDialog {
public:
    BitfehlermessungDlg(Context& context, SlotId slot, int channelIndex, QWidget* parent = nullptr);

private:
    bool Poll() override;
    bool ReadGroup();
    void ShowDisplay();

    SignalMeter meter_;
    QPushButton* resetPer_;
    bool resetPerRequest_ = false;
};

// For inputs A and B when they are cable, terrestrial or the ASI inputs of a Quad-SF card.
class Bitfehler_Multi_Dlg : public InputQualityDialog {
public:
    Bitfehler_Multi_Dlg(Context& context, SlotId slot, int channelIndex, QWidget* parent = nullptr);

private:
    bool Poll() override;
    void ShowDisplay() { ShowRows(meter_.Display().title, meter_.Display().Rows()); }

    MultiSignalMeter meter_;
};

}  // namespace nexo
