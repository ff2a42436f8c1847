// Hands a slot over to the settings window of its card's family.
#pragma once

#include "planning/overview/card_windows.h"

namespace nexo {

// Offers to read the type of an unknown card, insists on an output channel, and runs one window after the
// other for as long as each asks for a successor. Afterwards the slot's records are tidied.
void OpenCardDialog(Context& context, SlotId slot, const CardWindows& windows, QWidget* parent);

}  // namespace nexo
