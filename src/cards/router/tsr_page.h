// The router's TSR configuration, for outputs A and B and, as the hardware has them, C and D.
#pragma once

#include "cards/routing/tsr_configuration_page.h"

namespace nexo {

class Karte_Router_MTP_Config_Sheet : public TsrConfigurationSheet {
    Q_OBJECT

public:
    Karte_Router_MTP_Config_Sheet(Context& context, SlotId slot) : TsrConfigurationSheet(context, slot, {}) {}
};

}  // namespace nexo
