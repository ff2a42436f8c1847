// What a routing card's window asks of its online routing page, which reads the card's live stream
// information.
#pragma once

#include "platform/clock.h"

namespace nexo {

class OnlineRoutingControl {
public:
    virtual ~OnlineRoutingControl() = default;

    // The card is about to restart: the data-rate measurement ends.
    virtual void StopForRestart() = 0;
    // The card has taken the restart: nothing polls it for new information until the next read.
    virtual void StopNewsCheck() = 0;
    // The card has just restarted, so the next read of its stream information waits this much longer.
    virtual void GrantRestartAllowance(Milliseconds allowance) = 0;
};

}  // namespace nexo
