// Programming every card of every base unit in one run, with the network information that ties them together.
#pragma once

#include "planning/runs/unit_run.h"

namespace nexo {

enum class ProgramScope { Everything, NitOnly };

// False when the run was abandoned or a card was lost on the way; nothing is undone. `chooseScope` is asked
// when the head-end has cards that may take part in the NIT, and abandons the run by giving nothing.
[[nodiscard]] bool ProgramHeadEnd(const UnitRun& run,
                                  const std::function<std::optional<ProgramScope>()>& chooseScope);

}  // namespace nexo
