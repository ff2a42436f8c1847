// Reading base units into the project. The installed cards replace the planned ones without a question.
#pragma once

#include "planning/runs/unit_run.h"

namespace nexo {

// A slot whose card fails to answer midway stays as it was.
void ReadBaseUnit(UnitRun run, int unit);
void ReadAllCardTypes(UnitRun run, int unit);

// Every unit, even after one has failed. `turnTo` is told of each before it is read.
void ReadSystem(const UnitRun& run, const std::function<void(int unit)>& turnTo);

}  // namespace nexo
