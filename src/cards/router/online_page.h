// The online routing page of the router window: reads what the card's inputs carry, shows for each output
// what it passes and sends, lets the user change that, measures data rates and watches for news.
#pragma once

#include "cards/common/card_page.h"
#include "cards/router/online_output_page.h"
#include "cards/router/router_online_control.h"
#include "ui/busy_guard.h"

namespace nexo {

class Karte_Router_Online : public CardPage, public RouterOnlineControl {
    Q_OBJECT

public:
    Karte_Router_Online(Context& context, SlotId slot);

    // Marks every output's live records with the project's routing and shows them.
    void Load() override;
    // Takes the routing that the live records show into the project.
    bool Store() override;

    void StopForRestart() override;
    void GrantRestartAllowance(Milliseconds allowance) override;

    void ReadStreamInformation();

    // What the page's timers do; public, so that the window and tests can have it done at once.
    enum class Tick { Requests, Rates, Poll };
    void ServeRequests(Tick tick = Tick::Requests);

    Karte_Router_Online_Routing* CurrentOutputPage() const;

private:
    void AdjustOutputTabs();
    void StopMeasurement();
    void CollectRateLists(Karte_Router_Online_Routing& page);
    void RunDevicePart(Tick tick, Karte_Router_Online_Routing& page);
    void ReadRates(Karte_Router_Online_Routing& page);

    CardStreamRecord& stream_;
    OnlineRoutingState state_;
    QTabWidget* outputs_;
    std::array<Karte_Router_Online_Routing*, kStreamOutputCount> pages_;
    QLabel* readStatus_;
    CLabel* newInformation_;

    int currentOutput_ = 0;
    int lastTab_ = 0;
    bool measurementOn_ = false;
    bool rateListsChanged_ = false;
    bool statusPollArmed_ = false;
    bool deviceBusy_ = false;

    IdleTimer* requestTimer_;
    IdleTimer* rateTimer_;
    IdleTimer* pollTimer_;
};

}  // namespace nexo
