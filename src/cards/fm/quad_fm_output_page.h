// The outputs of the four-channel FM converter: frequency, audio mode and hub, RDS and on/off of each, and
// its status. Outputs 1 and 2 also live in the parameter block's two channels, which the page keeps equal.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

// The windows that the page opens for the record as last stored.
struct QuadFmOutputTools {
    std::function<void(int output)> rdsData;
    Action clockSource;
    Action level;
};

class Karte_Quad_FMC_Output : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_FMC_Output(Context& context, SlotId slot, QuadFmOutputTools tools);

    void Load() override;
    void ShowStatus() override;

    // The names of the programs that the inputs receive.
    void ShowPrograms(const std::array<QString, 4>& names);

protected:
    bool StoreRules() override;

private:
    struct Output {
        QLineEdit* program;
        ShownValue<Bcd4, QLineEdit> frequency;
        QComboBox* audioMode;
        QComboBox* audioHub;
        QCheckBox* rds;
        QCheckBox* active;
        CLabel* status;
    };

    QGroupBox* MakeOutputGroup(int output);

    QuadFmOutputTools tools_;
    std::array<Output, 4> outputs_{};
};

}  // namespace nexo
