// The online routing page of the routing cards: reads what the card's inputs carry, shows for each output
// what it passes and sends, lets the user change that, measures data rates and watches for news.
#pragma once

#include "cards/routing/online_output_page.h"
#include "cards/routing/online_routing_control.h"
#include "cards/routing/online_sheet.h"

namespace nexo {

// What tells the routing cards apart here.
struct OnlineRoutingStyle {
    // Outputs C and D come and go with the card's hardware configuration.
    bool outputsCAndD = true;
    // After a read that finds PID clashes resolved by the card, its own remappings are offered.
    bool offersDynamicRemaps = false;
    // What storing keeps of the routing of services and PIDs that the stream no longer carries.
    routing::AbsentEntries absentEntries = routing::AbsentEntries::Kept;
    // A measured rate shows on the output stream's line of a service with a new Service-ID as well.
    bool ratesOfRemappedServices = false;
    // While the output stream shows a clash, a button offers to give the later services and PIDs new IDs.
    bool resolvesIdConflicts = false;
    // Whether a service's measured rate goes on past the component that says it is not running.
    NotRunningMarker notRunning = NotRunningMarker::PassedOver;
    // What an input shows of a stream with more PIDs than its list holds.
    routing::TooManyPids tooManyPids = routing::TooManyPids::NoneShown;
};

class OnlineRoutingSheet : public OnlineSheet, public OnlineRoutingControl {
    Q_OBJECT

public:
    OnlineRoutingSheet(Context& context, SlotId slot, const OnlineRoutingStyle& style);

    // Marks every output's live records with the project's routing and shows them.
    void Load() override;
    // Takes the routing that the live records show into the project.
    bool StoreRules() override;
    // Close and Program, while the page is in front, take in only the routing, and leave the page as it is.
    bool StoreInFront() override;

    void StopForRestart() override;
    void StopNewsCheck() override { DisarmPolling(); }
    void GrantRestartAllowance(Milliseconds allowance) override;

    // Reads the remappings that the card made by itself and offers to take them into the project.
    void TakeOverDynamicRemaps();

    OnlineOutputPage* CurrentOutputPage() const;

private:
    void StoreRouting() override;
    bool ReadStream(Progress& progress) override;
    void StreamShown(bool complete) override;
    void ServePageRequests() override;
    bool CollectRateLists() override;
    void RatesRead() override;
    void RatesStopped() override;
    void ShowMeasuring(bool on) override;

    void AdjustOutputTabs();
    bool HasOutput(int output) const;
    bool CollectRateLists(OnlineOutputPage& page);

    OnlineRoutingStyle style_;
    CardStreamRecord& stream_;
    OnlineRoutingState state_;
    std::array<OnlineOutputPage*, kStreamOutputCount> pages_;

    int currentOutput_ = 0;
    int lastTab_ = 0;
};

}  // namespace nexo
