// Programming all cards of one base unit.
#pragma once

#include "planning/runs/unit_run.h"

namespace nexo {

// Checks every card before it writes to the first, and stops at the first write that fails.
void ProgramBaseUnit(UnitRun run, int unit);

}  // namespace nexo
