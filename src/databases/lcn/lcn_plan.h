// Changes to the planned table. A number belongs to its row, not to its program, and a run of consecutive
// numbers stays closed: it grows and shrinks at its end, and the rows behind a gap keep their numbers.
#pragma once

#include "databases/lcn/lcn_files.h"

namespace nexo {

using LcnPlan = std::vector<LcnRow>;

// `row` may be the plan's size, which appends.
void InsertProgram(LcnPlan& plan, int row, const LcnProgram& program);
void RemoveProgram(LcnPlan& plan, int row);
// Numbers the row and the rest of its run.
void Renumber(LcnPlan& plan, int row, int lcn);

}  // namespace nexo
