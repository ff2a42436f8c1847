// The one-page printout of an MTP card's filters.
#pragma once

#include "ui/context.h"
#include "ui/print/canvas.h"

namespace nexo::mtp {

void DrawMtpFilterPage(PrintCanvas& canvas, const Context& context, SlotId slot);

}  // namespace nexo::mtp
