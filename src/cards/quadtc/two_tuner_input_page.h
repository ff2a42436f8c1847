// The input page of the transcoders with two satellite frontends: tuning, card input and search mode of
// frontends A and B, which are used only while switched on.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/id_edits.h"
#include "ui/label.h"

namespace nexo {

class Karte_Quad_TC_Input : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_TC_Input(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

private:
    struct Frontend {
        QCheckBox* active;
        std::vector<QWidget*> switched;  // usable while the frontend is on
        CLabel* status;
    };

    QGroupBox* MakeFrontend(int input);
    void Reshow();

    IdEdits ids_;
    std::array<Frontend, 2> frontends_{};
};

}  // namespace nexo
