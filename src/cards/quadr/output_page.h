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
    QGroupBox* MakeOutput(Channel channel);

    std::array<CLabel*, 2> status_{};
    QPushButton* errorInfo_;
    int spacingClass_ = 0;  // of the frequencies that the page was loaded with
};

}  // namespace nexo
