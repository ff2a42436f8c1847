// The first page of a transcoder card's window: what its tuners are, and whether it has a CI interface and
// an AC-3 decoder. Nothing on it can be changed.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class Karte_Quad_TC_Hardware : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_TC_Hardware(Context& context, SlotId slot);

    void Load() override;

protected:
    bool StoreRules() override;

private:
    std::array<QComboBox*, 4> tuners_{};
    std::array<QLabel*, 4> tunerLabels_{};
    QCheckBox* ciInterface_;
    QCheckBox* ac3Decoder_;
};

}  // namespace nexo
