// What the router window asks of its online routing page.
#pragma once

#include "cards/common/online_routing_control.h"

namespace nexo {

using RouterOnlineControl = OnlineRoutingControl;

}  // namespace nexo
