/*
 * Works out the two sides of the overflow check: what an output carries, summed in bit/s from the
 * measured components, and the most it can carry, in kbit/s from the card's settings.
 * MaxValidDataRate picks the source by card type: the stored rate for ASI, CofdmRate for COFDM
 * outputs, QamRate otherwise.
 */
#include "cards/routing/service_filter_online_rates.h"

#include <cmath>
#include <set>

#include "cards/routing/online_output_stream.h"
#include "cards/routing/service_filter_online_routing.h"
#include "core/project/card_families.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

// The useful bit rate of an 8 MHz channel in 8k mode: 6048 data carriers, 896 µs useful symbol time, packets
// of 188 of 204 bytes.
std::optional<double> CofdmRate(const CofdmSettings& cofdm) {
    constexpr std::array kBitsPerCarrier{2, 4, 6};
    constexpr std::array kCodeRate{1.0 / 2, 2.0 / 3, 3.0 / 4, 5.0 / 6, 7.0 / 8};
    constexpr std::array kGuardInterval{1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4};
    constexpr std::array kMegahertz{8, 7, 6, 5};
    // The settings are indexes into the tables above; a constellation, code rate or bandwidth past
    // its table's end gives no rate.
    if (cofdm.constellation >= std::ssize(kBitsPerCarrier) || cofdm.codeRate >= std::ssize(kCodeRate) ||
        cofdm.bandwidth >= std::ssize(kMegahertz))
        return std::nullopt;
    constexpr double kDataCarriers = 6048;
    constexpr double kUsefulSymbolMs = 0.896;
    const double bitsPerSymbol =
        kDataCarriers * kBitsPerCarrier[cofdm.constellation] * kCodeRate[cofdm.codeRate] * 188 / 204;
    // Bits per millisecond are kbit/s. With 6 bits per carrier, code rate 7/8 and guard interval
    // 1/32, 29261.6 bits in 0.924 ms give 31668.
    const double rate =
        std::round(bitsPerSymbol / (kUsefulSymbolMs * (1 + kGuardInterval[cofdm.guardInterval])));
    // Narrower channels scale by eighths: 31668 at 7 MHz becomes 27709.5.
    return cofdm.bandwidth == 0 ? rate : rate * kMegahertz[cofdm.bandwidth] * 0.125;
}

// The result has the unit of the symbol rate: 6900 kBd at 6 bits per symbol gives about 38153
// kbit/s.
double QamRate(ConstChannelFields channel) {
    const int bitsPerSymbol = routing::RfBitsPerSymbol(static_cast<int>(channel.modulation.Code()));
    return channel.outputSymbolRate.ToInt() * 188.0 / 204.0 * bitsPerSymbol;
}

}  // namespace

OutputRates SumOutputRates(const LiveServiceInfoRecord& info) {
    OutputRates rates{.service = std::vector<std::uint32_t>(info.services.size()), .total = 0};
    std::set<std::uint16_t> output;
    for (std::size_t s = 0; s < info.services.size(); ++s) {
        const LiveServiceEntry& service = info.services[s];
        if (!service.passed)
            continue;
        std::set<std::uint16_t> own;
        for (const LivePidEntry& component : service.pids) {
            if (!component.passed || component.caDropped || component.pid == kNullPid)
                continue;
            // A PID counts once per service and once in the total. Two services with 2000000 bit/s
            // each and a shared PID of 100000 show 2100000 each, but 4100000 in total.
            if (own.insert(component.pid).second)
                rates.service[s] += component.rate;
            if (output.insert(component.pid).second)
                rates.total += component.rate;
        }
    }
    return rates;
}

std::optional<double> MaxValidDataRate(const CardRecord& card, const CardStreamRecord& stream, int output) {
    if (IsAsiServiceFilterCard(card.cardType))
        return stream.output[output].dataRate;
    if (HasCofdmOutput(card.cardType))
        return CofdmRate(CofdmSettingsOf(card, ChannelAt(output)));
    return QamRate(card[ChannelAt(output)]);
}

}  // namespace nexo
