// The Quad-R's online routing: what the card's four inputs carry, and what outputs A and B pass of it.
#pragma once

#include "cards/routing/online_routing_page.h"

namespace nexo {

class Karte_Quad_R_Online_Sheet : public OnlineRoutingSheet {
    Q_OBJECT

public:
    Karte_Quad_R_Online_Sheet(Context& context, SlotId slot)
        : OnlineRoutingSheet(context, slot,
                             {.outputsCAndD = false,
                              .offersDynamicRemaps = true,
                              .absentEntries = routing::AbsentEntries::KeptButDropped,
                              .ratesOfRemappedServices = true,
                              .resolvesIdConflicts = true,
                              .notRunning = NotRunningMarker::EndsTheService,
                              .tooManyPids = routing::TooManyPids::ThoseThatFit}) {}
};

}  // namespace nexo
