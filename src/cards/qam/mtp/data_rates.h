// Turns an MTP card's packet counts into the texts of the data-rate measurement. Rates are in kbit/s; a text
// is empty when a rate that it depends on is unknown.
#pragma once

#include "cards/qam/mtp/stream_exchange.h"
#include "core/project/live_readings.h"

namespace nexo::mtp {

using Rate = std::optional<double>;

struct RateTexts {
    QString percent;
    QString value;
};

// With the code rate of the record, and with the one that a receiver found.
Rate InputRate(const ConstChannelFields& input);
Rate InputRate(const ConstChannelFields& input, Flags<SignalStatus> status);
Rate OutputCapacity(const CardRecord& card);
Rate RateOfPackets(int packets, Rate inputRate);

RateTexts ShareTexts(Rate rate, Rate capacity);
RateTexts OutputTexts(Rate usefulRate, Rate capacity, const FifoStatus& fifo);
RateTexts FifoTexts(int fillBytes);

}  // namespace nexo::mtp
