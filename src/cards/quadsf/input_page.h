// The four satellite receiving channels of a Quad-SF card (A1, A2, B1, B2) and the SAT inputs that feed its
// four card inputs. The two-channel cards use the same page for channels A and B.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_Quad_SF_Input : public CardPage {
    Q_OBJECT

public:
    static constexpr int kChannels = 4;

    Karte_Quad_SF_Input(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

    // The program packets that the SAT inputs of the card inputs deliver.
    void FillProgramPacketCombos();

signals:
    // A signal-quality window has closed, so the card has told us something new.
    void StatusRefreshRequest();

protected:
    // Every channel; a refused value keeps the user on the page, and the other values are stored.
    bool StoreRules() override;

private:
    struct ChannelControls {
        QGroupBox* box = nullptr;
        QComboBox* packet = nullptr;
        QLineEdit* tsId = nullptr;
        QLineEdit* onId = nullptr;
        QPushButton* decHex = nullptr;
        QLineEdit* satFrequency = nullptr;
        QComboBox* input = nullptr;
        QComboBox* searchMode = nullptr;
        QLineEdit* symbolRate = nullptr;
        ShownValue<Bcd4, QLineEdit> shownFrequency;
        ShownValue<Bcd4, QLineEdit> shownSymbolRate;
        QComboBox* viterbiRate = nullptr;
        CLabel* status = nullptr;
        QCheckBox* active = nullptr;
        QCheckBox* lock = nullptr;
        QPushButton* signalQuality = nullptr;
    };

    QGroupBox* MakeChannel(int channel);
    QGroupBox* MakeCardInputs();
    void SelectChannelInputCombo(int cardInput);
    void LoadChannel(int channel);
    bool StoreChannel(int channel);
    void ShowChannelIds();
    void StoreChannelIds();
    void EnableChannel(int channel);
    void SelectProgramPacket(int channel, const QString& name);

    void ApplyProgramPacketSelection(int channel);
    void ChangeCardInput();
    void ConfirmDeleteInputPidFilters(int channel);
    void ToggleHexDisplay();
    void OpenBitErrorMeasurement(int channel);

    int ChannelCount() const { return fourChannels_ ? kChannels : 2; }

    CardStreamRecord& stream_;
    const bool fourChannels_;
    std::array<ChannelControls, kChannels> channels_;
    std::array<QComboBox*, kChannels> cardInputs_{};
    QPushButton* errorInfo_;
};

}  // namespace nexo
