// The controls of a single-channel QAM card.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/card_status_box.h"

namespace nexo {

// Shows one QAM channel's input and output settings; in transparent mode it locks the output
// symbol rate and derives it from the input rate, code rate and modulation currently on the page.
class SingleQamPage : public CardPage {
    Q_OBJECT

public:
    SingleQamPage(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

private:
    void OnTransparentClicked();
    void OnModulationChanged();
    void ShowTransparentSymbolRate();

    QLineEdit* inputSymbolRate_;
    QComboBox* codeRate_;
    QComboBox* outputSymbolRate_;
    QComboBox* modulation_;
    QCheckBox* transparent_;
    CardStatusBox* status_ = new CardStatusBox;
};

}  // namespace nexo
