// Puts a spare card in the place of a failed one: in the head-end and in the project.
#pragma once

#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

struct SpareRequest {
    SlotId failed;
    SlotId spare;
    bool useProjectData = false;  // the failed card is not asked for its settings
};

// Tells the user how it went. Unless the spare has been programmed, both slots keep their settings.
bool ActivateSpareCard(DeviceLink& link, const Settings& settings, Progress& progress,
                       const SpareRequest& request);

}  // namespace nexo
