// The router's online routing, for outputs A and B and, as the hardware has them, C and D.
#pragma once

#include "cards/routing/online_routing_page.h"

namespace nexo {

class Karte_Router_Online : public OnlineRoutingSheet {
    Q_OBJECT

public:
    Karte_Router_Online(Context& context, SlotId slot) : OnlineRoutingSheet(context, slot, {}) {}
};

}  // namespace nexo
