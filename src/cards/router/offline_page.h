// The router's offline routing, for outputs A and B and, as the hardware has them, C and D.
#pragma once

#include "cards/routing/offline_routing_page.h"

namespace nexo {

class Karte_Router_Offline_Sheet : public OfflineRoutingSheet {
    Q_OBJECT

public:
    Karte_Router_Offline_Sheet(Context& context, SlotId slot) : OfflineRoutingSheet(context, slot, {}) {}
};

}  // namespace nexo
