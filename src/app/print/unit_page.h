// The system configuration page: one base unit with its SAT inputs and its cards.
#pragma once

#include "ui/context.h"
#include "ui/print/canvas.h"

namespace nexo {

void PrintSystemConfiguration(PrintCanvas& canvas, const Context& context, int unit);

}  // namespace nexo
