// The window of the transport-stream router card: hardware, inputs, outputs, the SI/PSI configuration of
// each output and the routing of services and PIDs from the four inputs to the outputs.
#pragma once

#include "cards/router/router_online_control.h"
#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quad_SF_M_Input;
class Karte_Router_Hardware_Page;

// The card reported multi-standard tuners at its inputs A and B.
bool IsMultiStandardInputMode(const ProjectData& project, SlotId slot);

class Karte_Router_Sheet : public CardWindow {
    Q_OBJECT

public:
    enum PageIndex { kHardware, kInput, kOutput, kTsrConfiguration, kOnlineRouting, kOfflineRouting };

    Karte_Router_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    // The online routing page comes between the TSR configuration and the offline routing.
    template <std::derived_from<CardPage> P>
    requires std::derived_from<P, RouterOnlineControl> P* AddOnlinePage(P* page) {
        online_ = page;
        return AddPage(page, "Online-Routing", Stored::OnlyInFront);
    }

    void reject() override;

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterReading() override;
    void ShowPagesAfterProgramming(bool programmed) override;
    bool UpdateCardFromPages() override;
    bool Store() override;
    void ShowStatus() override;

private:
    void AddInputPage();
    void RestartRouterCard();
    void CheckSignalQuality(int input);
    void OpenCardLogbook();
    void GrantRestartAllowance();

    Karte_Router_Hardware_Page* hardwarePage_ = nullptr;
    Karte_Quad_SF_M_Input* multiStandardPage_ = nullptr;
    RouterOnlineControl* online_ = nullptr;
};

}  // namespace nexo
