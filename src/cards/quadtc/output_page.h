// The analogue TV outputs of a transcoder card: channel or free frequency, switch, RF filter, audio, TV norm,
// level and sound carriers of each, and the status that the card last reported.
#pragma once

#include "cards/window/card_page.h"
#include "ui/label.h"

namespace nexo {

class Karte_Quad_TC_Output : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_TC_Output(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

    // Output frequencies typed outside 47 to 870 MHz are refused. The window turns it on for the cards that
    // need it.
    void SetFrequencyCheckEnabled(bool enabled) { frequencyCheck_ = enabled; }

private:
    // The window is built for one type; a card taken over as another gets a new window.
    const CardTypeCode type_;
    struct Output {
        QGroupBox* group = nullptr;
        QComboBox* channel = nullptr;
        QLineEdit* frequency = nullptr;
        const ChannelName* channelName = nullptr;
        QComboBox* rfLevel = nullptr;
        CLabel* status = nullptr;
    };

    QGroupBox* MakeOutput(int output);
    QComboBox* MakeRfFilter(int output);
    void StoreOutputBits(int output);
    void SetUntouchedDefaults();
    int OutputCount() const;
    QString OutputName(int output) const;
    TextKind<Bcd4> OutputFrequencyText(int output, const QCheckBox* active) const;
    void ChooseChannel(int output);
    void FollowFirstOfPair(int output);
    void AdjustRfLevelPair(int changed);
    void OpenSoundStandard(int output);

    bool frequencyCheck_ = false;
    std::array<Output, 4> outputs_{};
    std::array<QCheckBox*, 4> active_{};
};

}  // namespace nexo
