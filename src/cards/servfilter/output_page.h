// The two RF outputs of the service-filter cards with modulators: QAM on some types, COFDM on others.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class CLabel;

class Karte_ServFilter_Output : public CardPage {
    Q_OBJECT

public:
    Karte_ServFilter_Output(Context& context, SlotId slot);

    void ShowStatus() override;

private:
    void ShowErrorInfo();
    struct OutputControls {
        QComboBox* channel = nullptr;
        QLineEdit* frequency = nullptr;
        CLabel* status = nullptr;
    };

    QGroupBox* MakeOutputGroup(Channel channel);
    QWidget* MakeChannelControls(Channel channel, QGridLayout* grid);
    void MakeQamControls(Channel channel, QGridLayout* grid);
    void MakeCofdmControls(Channel channel, QGridLayout* grid);
    void ApplyOutputChannelChoice(Channel channel);

    bool IsCofdm() const;

    std::array<OutputControls, 2> outputs_;
    QPushButton* errorInfo_;
};

}  // namespace nexo
