// From the raw noise registers of the older receivers to a carrier-to-noise ratio in dB. A register falls as
// the ratio rises; beyond its range a curve gives a value just outside what can be measured.
#pragma once

#include <optional>

#include "core/project/live_readings.h"

namespace nexo {

// The ends of the satellite receivers' range.
inline constexpr double kHighestCn = 20.0;
inline constexpr double kLowestDvbsCn = 1.5;
inline constexpr int kDvbs2LeastNoise = 20;

// Nothing above the range: 15 dB on the QPSK-to-PAL converter, kHighestCn on the others.
std::optional<float> QpskPalCn(int noise);
std::optional<float> QpskCn(int noise);

// The DVB-S2 receiver in its two modes. Nothing when its registers give no finite value.
double DvbsCn(int noise);
std::optional<double> Dvbs2Cn(const GroupMeasurement& measurement);

}  // namespace nexo
