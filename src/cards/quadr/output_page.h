// The two QAM RF outputs A and B of a Quad-R card: channel or free frequency, modulation, symbol rate,
// spectrum, on switch and, on the card with channel filters, the RF filter.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_Quad_R_Output : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_R_Output(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

private:
    // Both outputs, edited or not. A refused value keeps what was stored and the user on the page; every
    // other value of either output is stored all the same.
    bool StoreRules() override;
    QGroupBox* MakeOutput(Channel channel);

    // Of each output: channel and frequency, symbol rate, switches. Each is stored whatever became of
    // the others.
    std::array<Bindings, 6> fields_;
    std::array<CLabel*, 2> status_{};
    QPushButton* errorInfo_;
    int spacingClass_ = 0;  // of the frequencies that the page was loaded with
};

}  // namespace nexo
