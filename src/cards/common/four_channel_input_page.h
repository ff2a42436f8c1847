// The input page of the cards with four satellite channels A1, A2, B1 and B2, each fed by one of the card
// inputs In1 to In4 and tuned to a program packet of the unit's satellite list.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/id_edits.h"
#include "ui/label.h"

namespace nexo {

// What a receiving and routing card adds to the transcoder's channels.
struct FourChannelInputStyle {
    // Each channel can be locked onto its TS-ID and ON-ID, which can then be edited; the card reports its
    // hardware faults on request.
    bool lockOnIds = false;
    // The code of a channel's status line; by default its status byte, masked to what concerns the input.
    std::optional<Byte> (*statusCode)(const SlotStatus& status, int channel) = nullptr;
    // Whether the card has input faults to report.
    bool (*hasErrorInfo)(const SlotStatus& status) = nullptr;
};

class Karte_Quad_TC_Input_4 : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_TC_Input_4(Context& context, SlotId slot, const FourChannelInputStyle& style = {});

    void Load() override;
    void ShowStatus() override;

private:
    struct Channel4 {
        QComboBox* packet;
        QLineEdit* frequency;
        QLineEdit* symbolRate;
        QCheckBox* active;
        QComboBox* input;
        QComboBox* searchMode;
        QPushButton* quality;
        CLabel* status;
        QLineEdit* tsId;
        QLineEdit* onId;
        QPushButton* idBase;
        QCheckBox* lock = nullptr;
    };

    void FillCardInputs();
    // The group of one channel's controls.
    QWidget* MakeChannel(int channel);
    void ChangeCardInput();
    void FillProgramPacketCombos();
    void ApplyProgramPacketSelection(int channel);
    void CopyOutputIds();
    void ConfirmDeleteInputPidFilters(int channel);
    void EnableChannels();

    FourChannelInputStyle style_;
    IdEdits ids_;
    QPushButton* errorInfo_ = nullptr;
    std::array<QComboBox*, 4> cardInputs_{};
    std::array<Channel4, 4> channels_{};
};

}  // namespace nexo
