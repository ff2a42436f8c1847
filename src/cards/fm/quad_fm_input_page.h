// The inputs of the four-channel FM converter: the name of the program that each receives, its frequency
// and attenuation, and its status.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_Quad_FMC_Input : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_FMC_Input(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

    // As they would be stored now.
    std::array<QString, 4> ProgramNames() const;

protected:
    bool StoreRules() override;

private:
    bool NameKept(int input) const;

    struct Input {
        QLineEdit* name;
        QLineEdit* frequency;
        QComboBox* attenuation;
        CLabel* status;
        // A stored name longer than the card shows is not shown; it stays until the user edits the name.
        bool nameShown = true;
    };

    QGroupBox* MakeInputGroup(int input);
    void ShowFmInputSignalQuality(int input);
    void TakeOverRdsProgramNames();

    std::array<Input, 4> inputs_{};
};

}  // namespace nexo
