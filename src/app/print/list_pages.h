// The printed lists. Each starts its own pages; an empty one tells the user so and prints nothing.
#pragma once

#include "ui/context.h"
#include "ui/print/canvas.h"

namespace nexo {

void PrintAnalogProgramList(PrintCanvas& canvas, const Context& context);
void PrintDigitalProgramList(PrintCanvas& canvas, const Context& context);
void PrintRadioProgramList(PrintCanvas& canvas, const Context& context);
void PrintLcnProgramList(PrintCanvas& canvas, const Context& context);
void PrintCamServiceList(PrintCanvas& canvas, const Context& context);

}  // namespace nexo
