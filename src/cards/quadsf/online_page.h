// The online routing page of the Quad-SF window: reads which services the card's four inputs carry, lets
// each output channel pass or drop whole services of its own input, measures data rates, watches for news
// and exports the service lists.
#pragma once

#include "cards/quadsf/online_output_page.h"
#include "cards/quadsf/online_read.h"
#include "cards/window/card_page.h"
#include "ui/busy_guard.h"

class QTabWidget;

namespace nexo {

class Karte_Quad_SF_Online : public CardPage {
    Q_OBJECT

public:
    // `activeOutputTab` is the output shown last, which the window's other per-output pages share.
    Karte_Quad_SF_Online(Context& context, SlotId slot, int& activeOutputTab);

    // Marks the live information of the four channels with the stored routing and shows it.
    void Load() override;
    // Takes the routing that the live information shows into the stream record. Never refuses.
    bool StoreRules() override;
    // Close and Program, while the page is in front, take in only the routing.
    bool StoreInFront() override;

    // The card has just been programmed or restarted: the next read waits for it.
    void GrantRestartAllowance();
    // Nothing polls the card for news until the next read.
    void StopPolling() { pollArmed_ = false; }

    void ReadStreamInformation();
    void ExportStreamInfo();

    // What the page's timers do; public, so that the window and tests can have it done at once.
    enum class Tick { Requests, Rates, Poll };
    void ServeRequests(Tick tick = Tick::Requests);

    Karte_Quad_SF_Online_Routing& CurrentChannelPage() const { return *pages_[currentChannel_]; }
    bool MeasurementOn() const { return measurementOn_; }

private:
    void FillAllServiceSelectionTrees();
    void StoreAllOnlineRouting();
    void StopMeasurement();
    void RunDevicePart(Tick tick);
    void ReadRates();

    CardStreamRecord& stream_;
    int& activeOutputTab_;
    quadsf::OnlineReadState read_;
    QuadSfOnlineState state_;
    QTabWidget* channels_;
    std::array<Karte_Quad_SF_Online_Routing*, quadsf::kChannelCount> pages_;
    QLabel* readStatus_;
    CLabel* newInformation_;

    int currentChannel_ = 0;
    int lastTab_ = 0;
    bool measurementOn_ = false;
    bool listsToSend_ = false;
    bool pollArmed_ = false;
    bool deviceBusy_ = false;

    IdleTimer* requestTimer_;
    IdleTimer* rateTimer_;
    IdleTimer* pollTimer_;
};

}  // namespace nexo
