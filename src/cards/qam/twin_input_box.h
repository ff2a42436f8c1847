// The input side of a twin or twin-4 modulator's channel: satellite, terrestrial, cable or ASI.
#pragma once

#include "cards/qam/twin_channel_view.h"
#include "cards/qam/twin_features.h"
#include "cards/window/channel_controls.h"

namespace nexo {

class TwinInputBox : public QGroupBox {
    Q_OBJECT

public:
    TwinInputBox(Context& context, SlotId slot, Channel channel, Bindings& bindings);

    // Stores nothing but a name that the user can type.
    void StoreProgramName();

private:
    void AddSatRows();
    void AddStreamIdRows();
    void AddAsiRows();
    void AddTunerRows();
    void AddTerrestrialRows();
    void AddCableRows();
    void AddRows(const std::vector<FormRow>& rows);

    QComboBox* MakeSearchMode();
    void ApplyInputChannelSelection();

    Context& context_;
    const SlotId slot_;
    const Channel channel_;
    Bindings& bindings_;
    const twin::Features& features_;
    const ChannelControls controls_;
    const ChannelFields fields_;
    twin::ChannelBytes& bytes_;

    QFormLayout* form_ = new QFormLayout(this);
    QLineEdit* programName_ = nullptr;
    QComboBox* inputChannel_ = nullptr;
    QLineEdit* inputFrequency_ = nullptr;
    QComboBox* bandwidth_ = nullptr;
};

}  // namespace nexo
