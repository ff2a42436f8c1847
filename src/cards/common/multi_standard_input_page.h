// The inputs A and B of the transport-stream cards with multi-standard tuners (DVB-C, DVB-T, DVB-T2, or ASI
// on one type), and on the router the ASI inputs C and D: program packet, standard, channel or frequency,
// bandwidth, PLP-ID, remote supply, the on switch, the lock and the identifiers to lock on.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_Quad_SF_M_Input : public CardPage {
    Q_OBJECT

public:
    static constexpr int kInputs = 4;

    Karte_Quad_SF_M_Input(Context& context, SlotId slot);

    void Load() override;
    bool StoreRules() override;

    // The transcoder cards check the input frequencies they are given.
    void SetFrequencyCheckEnabled(bool enabled) { frequencyCheckEnabled_ = enabled; }

    // The window writes these from the card's status.
    CLabel* StatusLabel(int input) const { return inputs_[input].status; }
    QPushButton* ErrorInfoButton() const { return errorInfo_; }

signals:
    // A signal-quality window has closed, so the card has told us something new.
    void StatusRefreshRequest();

private:
    struct Input {
        QGroupBox* box = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* standard = nullptr;
        QComboBox* channel = nullptr;
        QLineEdit* frequency = nullptr;
        ShownValue<Bcd4, QLineEdit> shownFrequency;
        QLineEdit* symbolRate = nullptr;
        QComboBox* bandwidth = nullptr;
        QLineEdit* modulation = nullptr;
        QLineEdit* plpId = nullptr;
        QCheckBox* remoteSupply = nullptr;
        QCheckBox* active = nullptr;
        QCheckBox* lock = nullptr;
        QPushButton* signalQuality = nullptr;
        QLineEdit* tsId = nullptr;
        QLineEdit* onId = nullptr;
        QPushButton* decHex = nullptr;
        CLabel* status = nullptr;
    };

    QGroupBox* MakeInput(int input);
    void LoadTuner(int input);
    void ArrangeTuner(int input, int standard, const QString& bandwidth);
    void LoadAsiInput(int input);
    bool StoreTuner(int input);
    void StoreAsiInput(int input);
    void StoreAndShow();
    TextKind<Bcd4> InputFrequencyText(int input) const;
    // Tells the user why a value is refused.
    bool CheckPlpId(const QString& text, bool active, int input) const;
    void ShowInputIds();
    void StoreInputIds();

    void ChangeStandard();
    void ApplyInputChannel(int input);
    void ConfirmInputSwitchOff(int input);
    void ToggleHexDisplay();
    void OpenInputSignalQuality(int input);

    bool HasAsiInputs() const;
    int InputCount() const { return HasAsiInputs() ? kInputs : 2; }
    int StandardOf(int input) const;

    CardStreamRecord& stream_;
    std::array<Input, kInputs> inputs_;
    QPushButton* errorInfo_;
    bool frequencyCheckEnabled_ = false;
    int storedTuners_ = 0;  // tuner inputs that the last store wrote before it ended
};

}  // namespace nexo
