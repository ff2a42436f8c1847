// The handlers that are too long for their row of the command table.
#pragma once

#include "app/frame/command_table.h"

namespace nexo {

void DisplayBaseUnit(Shell& shell, int unit);

void SelectInterface(Shell& shell);

void SwitchTraceOff(Shell& shell);
void ToggleEnduranceTest(Shell& shell);

}  // namespace nexo
