// File > Print: the user chooses lists and base units, and gets them as one print job.
#pragma once

#include "ui/context.h"

namespace nexo {

void PrintCommand(const Context& context, QWidget* parent);

}  // namespace nexo
