// The window of the Quad-R card, which receives four satellite channels and routes their services and PIDs
// to two QAM RF outputs.
#pragma once

#include "cards/routing/online_routing_control.h"
#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quad_R_Sheet : public CardWindow {
    Q_OBJECT

public:
    enum PageIndex { kInput, kOutput, kTsrConfiguration, kOnlineRouting, kOfflineRouting };

    Karte_Quad_R_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterReading() override;
    void ShowPagesAfterProgramming(bool programmed) override;
    bool UpdateCardFromPages() override;

private:
    void RestartQuadRCard();
    void OpenLogbook();

    OnlineRoutingControl* online_;
};

}  // namespace nexo
