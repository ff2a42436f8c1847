// The online routing page of the Quad-SF window: reads which services the card's four inputs carry, lets
// each output channel pass or drop whole services of its own input, measures data rates, watches for news
// and exports the service lists.
#pragma once

#include "cards/routing/online_sheet.h"
#include "cards/routing/quad_sf_online_output_page.h"
#include "cards/routing/quad_sf_online_read.h"

namespace nexo {

class Karte_Quad_SF_Online : public OnlineSheet {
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

    void ExportStreamInfo();

    Karte_Quad_SF_Online_Routing& CurrentChannelPage() const { return *pages_[currentChannel_]; }

private:
    void StoreRouting() override;
    bool ReadStream(Progress& progress) override;
    void ServePageRequests() override;
    bool CollectRateLists() override;
    void RatesRead() override;
    void RatesStopped() override;
    void ShowMeasuring(bool on) override;

    void FillAllServiceSelectionTrees();

    CardStreamRecord& stream_;
    int& activeOutputTab_;
    QuadSfOnlineState state_;
    std::array<Karte_Quad_SF_Online_Routing*, quadsf::kChannelCount> pages_;

    int currentChannel_ = 0;
    int lastTab_ = 0;
};

}  // namespace nexo
