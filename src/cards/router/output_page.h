// The router's outputs: A and B are RF outputs on a channel or a free frequency, C and D are ASI outputs
// that carry the routing result unless the hardware page has them pass an input on.
#pragma once

#include "cards/window/card_page.h"
#include "core/project/stream_settings.h"
#include "ui/label.h"

namespace nexo {

struct CardStreamRecord;

class Karte_Router_Output : public CardPage {
    Q_OBJECT

public:
    Karte_Router_Output(Context& context, SlotId slot);

    void Load() override;
    void ShowStatus() override;

private:
    QGroupBox* MakeRfOutput(Channel channel);
    QGroupBox* MakeAsiOutput(int output);
    bool AsiStoreStopped(int output) const;

    CardStreamRecord& stream_;
    // Whether this store refused output C's data rate.
    bool rateOfCRefused_ = false;
    std::array<QGroupBox*, kStreamOutputCount> groups_{};
    std::array<CLabel*, kStreamOutputCount> status_{};
    QPushButton* errorInfo_;
};

}  // namespace nexo
