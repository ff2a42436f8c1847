// The outputs of the service-filter card without modulators: two transport streams, each with its rate and
// format, and four ASI outputs that carry either of them.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_ServFilter_ASI_Output : public CardPage {
    Q_OBJECT

public:
    Karte_ServFilter_ASI_Output(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

protected:
    bool StoreRules() override;

private:
    void ShowErrorInfo();
    struct StreamControls {
        QLineEdit* dataRate = nullptr;
        ShownValue<std::int32_t, QLineEdit> shownRate;
        QRadioButton* continuous = nullptr;
        QRadioButton* burst = nullptr;
        QRadioButton* short188 = nullptr;
        QRadioButton* long204 = nullptr;
    };
    struct OutputControls {
        QRadioButton* streamA = nullptr;
        QRadioButton* streamB = nullptr;
        QCheckBox* active = nullptr;
        CLabel* status = nullptr;
    };

    QGroupBox* MakeStreamGroup(int stream);
    QGroupBox* MakeOutputGroup(int output);

    CardStreamRecord& stream_;
    std::array<StreamControls, 2> streams_;
    std::array<OutputControls, 4> outputs_;
    QPushButton* errorInfo_;
};

}  // namespace nexo
