// The sample project. It is read from the simulator's sample head-end, so the two can't drift apart.
#pragma once

#include "demo/workbench.h"

namespace nexo::demo {

constexpr auto kSampleProjectFile = "Sample.ksx";

// Writes the satellite database and the project into the data folder, and leaves the serial port free.
// False when the program complained of anything on the way: see bench.user.complaints.
[[nodiscard]] bool WriteSample(Workbench& bench);

}  // namespace nexo::demo
