// One channel of a twin or twin-4 modulator: input, RF output and status.
#pragma once

#include "cards/qam/twin_input_box.h"
#include "cards/qam/twin_output_box.h"
#include "cards/window/card_page.h"
#include "cards/window/card_status_box.h"

namespace nexo {

class Karte_D_Twin_Page : public CardPage {
    Q_OBJECT

public:
    Karte_D_Twin_Page(Context& context, SlotId slot, Channel channel);

    void ShowStatus() override;

    TwinInputBox& Input() const { return *input_; }
    TwinOutputBox& Output() const { return *output_; }

private:
    void ShowModulatorErrorInfo();

    const Channel channel_;
    TwinInputBox* input_;
    TwinOutputBox* output_;
    CardStatusBox* status_ = new CardStatusBox;
    QPushButton* errorInfo_;
};

}  // namespace nexo
