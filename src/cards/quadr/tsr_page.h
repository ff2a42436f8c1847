// The Quad-R's TSR configuration, for outputs A and B.
#pragma once

#include "cards/routing/tsr_configuration_page.h"

namespace nexo {

class Karte_Quad_R_Config_Sheet : public TsrConfigurationSheet {
    Q_OBJECT

public:
    Karte_Quad_R_Config_Sheet(Context& context, SlotId slot)
        : TsrConfigurationSheet(context, slot, {.outputsCAndD = false}) {}
};

}  // namespace nexo
