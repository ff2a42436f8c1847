// The Quad-R's offline routing: outputs A and B, each with the secondary PID of its data-rate limitation.
#pragma once

#include "cards/routing/offline_routing_page.h"

namespace nexo {

class Karte_Quad_R_Offline_Sheet : public OfflineRoutingSheet {
    Q_OBJECT

public:
    Karte_Quad_R_Offline_Sheet(Context& context, SlotId slot)
        : OfflineRoutingSheet(context, slot, {.outputsCAndD = false, .dataRateLimit = true}) {}
};

}  // namespace nexo
