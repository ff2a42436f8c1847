// The RF output of a twin or twin-4 modulator's channel.
#pragma once

#include "cards/qam/twin_channel_view.h"
#include "cards/qam/twin_features.h"
#include "cards/window/channel_controls.h"

namespace nexo {

class TwinOutputBox : public QGroupBox {
    Q_OBJECT

public:
    TwinOutputBox(Context& context, SlotId slot, Channel channel, Bindings& bindings);

    // For output B: from now on shows the RF filter, grid and frequency that follow from what output A
    // shows, as the window opens and whenever they change on A. What follows goes into the record at once,
    // so that closing with Escape keeps it.
    void Follow(TwinOutputBox& outputA);

signals:
    void FrequencyEntered();

private:
    QFormLayout* MakeOutputForm(const ChannelControls& controls);
    QComboBox* MakeGrid();
    QComboBox* MakeRfFilter();
    QComboBox* MakeAdaptiveSymbolRate();
    QPushButton* MakeLevelButton();
    void BindOutputOptions();
    void FinishFrequencyEntry();

    bool HasOutput() const;
    bool IsTwin4() const { return features_.layout == twin::Layout::TwoInputsOneOutput; }
    bool HasWideLists() const;
    void ShowGrid();

    void StoreFollowedSettings(const TwinOutputBox& outputA);
    void DeriveFrequency(TwinOutputBox& outputA);
    void FollowFreeChannel(const TwinOutputBox& outputA);
    void ShowFrequency(int frequency);
    // In 0.1 MHz; nothing while the text holds no number.
    std::optional<int> StoredFrequency() const;

    Context& context_;
    const SlotId slot_;
    const Channel channel_;
    Bindings& bindings_;
    CardRecord& card_;
    const twin::Features& features_;

    QLabel* channelName_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    // Null where the card has none.
    QComboBox* grid_ = nullptr;
    QComboBox* rfFilter_ = nullptr;
    QComboBox* adaptive_ = nullptr;
};

}  // namespace nexo
