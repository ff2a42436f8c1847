// What the router window asks of its online routing page.
#pragma once

#include "cards/routing/online_routing_control.h"

namespace nexo {

using RouterOnlineControl = OnlineRoutingControl;

}  // namespace nexo
