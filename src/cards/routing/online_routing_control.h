// What a routing card's window asks of its online routing page, which reads the card's live stream
// information.
#pragma once

#include "platform/clock.h"

namespace nexo {

class OnlineRoutingControl {
public:
    virtual ~OnlineRoutingControl() = default;

    // The card is about to restart: the data-rate measurement ends.
    virtual void StopRateMeasurement() = 0;
    // The card restarts: nothing looks for new service information until the page is shown again or reads.
    virtual void StopLookingForNews() = 0;
    void StopForRestart() {
        StopRateMeasurement();
        StopLookingForNews();
    }
    // The card has just restarted, so the next read of its stream information waits this much longer.
    virtual void GrantRestartAllowance(Milliseconds allowance) = 0;
};

}  // namespace nexo
