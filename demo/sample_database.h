// An invented satellite that carries what the simulator's sample head-end receives, and a little more.
#pragma once

#include "databases/satellites/satellite_database.h"

namespace nexo::demo {

constexpr auto kSampleSatellite = "Orbit 19E";

SatelliteDatabase SampleDatabase();

}  // namespace nexo::demo
