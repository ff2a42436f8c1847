// Data rates of the services and components of a service-filter card's inputs, from the packets per PID
// that the card counts, and whether an output can carry what it is given.
#pragma once

#include <optional>

#include "cards/routing/live_routing.h"
#include "core/project/card_record.h"
#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"

namespace nexo {

// The two inputs as one output's copy of the information holds them.
using OnlineInputs = std::span<LiveServiceInfoRecord, 2>;

// CollectMeasurementPids and ApplyMeasuredDataRates come with the live routing rules.

// The rates of what an output carries: each PID once per service and once for the output, the null PID never.
struct OutputRates {
    std::vector<std::uint32_t> service;  // by service index; 0 for those not carried
    std::uint32_t total = 0;
};

OutputRates SumOutputRates(const LiveServiceInfoRecord& info);

// What the output can carry at most, in kbit/s; nothing for settings that have no such rate.
std::optional<double> MaxValidDataRate(const CardRecord& card, const CardStreamRecord& stream, int output);

}  // namespace nexo
