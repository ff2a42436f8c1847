/*
 * Turns rates measured per PID into figures for services, inputs and outputs, and describes the
 * room left on an output. CollectMeasurementPids settles which PIDs are measured,
 * ApplyMeasuredDataRates then spreads the results over the live entries, and SumOutputRates adds
 * up those entries for what an output passes. PIDs and rates are matched by position in their
 * list, and null packets stay out of the sums made here.
 */
#include "cards/servfilter/online_rates.h"

#include <cmath>
#include <set>

#include "cards/servfilter/online_routing.h"
#include "core/project/card_families.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

// The PAT, the CAT, the NIT, the SDT, the EIT and the TDT.
constexpr std::array<std::uint16_t, 6> kSiPids{0, 1, 16, 17, 18, 20};
// The highest entry of kSiPids, but used as an upper bound: a PID from 0 to 20 that only a service
// lists counts as service information too.
constexpr std::uint16_t kLastSiPid = 20;
constexpr std::uint32_t kBitsPerCount = RateMeasurementList::kBitsPerSecondPerUnit;

std::uint32_t RateOf(const RateMeasurementList& list, std::uint16_t pid) {
    const auto found = std::ranges::find(list.pids, pid);
    const auto position = static_cast<std::size_t>(found - list.pids.begin());
    // A newly collected list has PIDs but no rates yet, so a PID can be found without a rate; it
    // then counts as 0.
    if (found == list.pids.end() || position >= list.rates.size())
        return 0;
    return list.rates[position] * kBitsPerCount;
}

template <typename Counted>
std::uint32_t SumRates(const RateMeasurementList& list, Counted counted) {
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < std::min(list.pids.size(), list.rates.size()); ++k) {
        if (counted(list.pids[k]))
            sum += list.rates[k] * kBitsPerCount;
    }
    return sum;
}

// The useful bit rate of an 8 MHz channel in 8k mode: 6048 data carriers, 896 µs useful symbol time, packets
// of 188 of 204 bytes.
std::optional<double> CofdmRate(const CofdmSettings& cofdm) {
    constexpr std::array kBitsPerCarrier{2, 4, 6};
    constexpr std::array kCodeRate{1.0 / 2, 2.0 / 3, 3.0 / 4, 5.0 / 6, 7.0 / 8};
    constexpr std::array kGuardInterval{1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4};
    constexpr std::array kMegahertz{8, 7, 6, 5};
    if (cofdm.constellation >= std::ssize(kBitsPerCarrier) || cofdm.codeRate >= std::ssize(kCodeRate) ||
        cofdm.bandwidth >= std::ssize(kMegahertz))
        return std::nullopt;
    constexpr double kDataCarriers = 6048;
    constexpr double kUsefulSymbolMs = 0.896;
    // Constellation 2, code rate 1 and guard interval 0 give 6048 * 6 * 2/3 * 188/204, about
    // 22294.6 bits a symbol; over 0.896 * 1.03125 ms that is 24128 kbit/s.
    const double bitsPerSymbol =
        kDataCarriers * kBitsPerCarrier[cofdm.constellation] * kCodeRate[cofdm.codeRate] * 188 / 204;
    const double rate =
        std::round(bitsPerSymbol / (kUsefulSymbolMs * (1 + kGuardInterval[cofdm.guardInterval])));
    // Bandwidth 1 stands for 7 MHz and turns 24128 into 24128 * 7 * 0.125 = 21112.
    return cofdm.bandwidth == 0 ? rate : rate * kMegahertz[cofdm.bandwidth] * 0.125;
}

double QamRate(ConstChannelFields channel) {
    const int code = static_cast<int>(channel.modulation.Code());
    // Code 0 carries 2 bits a symbol, code 1 carries 4 and code 3 carries 6. A symbol rate of 6900
    // with code 3 gives about 38152.9.
    const int bitsPerSymbol = code == 0 ? 2 : code + 3;
    return channel.outputSymbolRate.ToInt() * 188.0 / 204.0 * bitsPerSymbol;
}

}  // namespace

bool CollectMeasurementPids(OnlineInputs inputs, PerInput<RateMeasurementList>& lists) {
    bool changed = false;
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        std::set<std::uint16_t> pids(kSiPids.begin(), kSiPids.end());
        for (const LiveServiceEntry& service : inputs[input].services) {
            for (const LivePidEntry& component : service.pids)
                pids.insert(component.pid);
        }
        std::vector<std::uint16_t> list(pids.begin(), pids.end());
        // The set is sorted, so a list that is too long loses its highest PIDs.
        list.resize(std::min(list.size(), RateMeasurementList::kMaxRates));
        if (list == lists[input].pids)
            continue;
        // Old rates would sit at the positions of other PIDs, so a changed list starts without
        // them; an unchanged one keeps its rates.
        lists[input] = {.pids = std::move(list), .rates = {}};
        changed = true;
    }
    return changed;
}

std::uint32_t ApplyMeasuredDataRates(OnlineInputs inputs, const PerInput<RateMeasurementList>& lists,
                                     int input) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const RateMeasurementList& list = lists[i];
        for (LiveServiceEntry& service : inputs[i].services) {
            service.rate = 0;
            std::set<std::uint16_t> counted;
            // Cleared in a pass of its own, because the next loop stops at a not-running entry and
            // the components from there on would keep old rates.
            for (LivePidEntry& component : service.pids)
                component.rate = 0;
            for (LivePidEntry& component : service.pids) {
                if (component.kind == kKindServiceNotRunning)
                    break;
                component.rate = RateOf(list, component.pid);
                // A PID listed twice in one service shows its rate on both entries but adds to the
                // service once.
                if (component.pid != kNullPid && counted.insert(component.pid).second)
                    service.rate += component.rate;
            }
        }
        inputs[i].rate = SumRates(list, [](std::uint16_t pid) { return pid != kNullPid; });
    }
    return SumRates(lists[input], [](std::uint16_t pid) { return pid <= kLastSiPid; });
}

OutputRates SumOutputRates(const LiveServiceInfoRecord& info) {
    OutputRates rates{.service = std::vector<std::uint32_t>(info.services.size()), .total = 0};
    // PIDs already in the total, across services. If two passed services share a PID of 200000
    // bit/s, each service shows the 200000, but the total grows by it once.
    std::set<std::uint16_t> output;
    for (std::size_t s = 0; s < info.services.size(); ++s) {
        const LiveServiceEntry& service = info.services[s];
        if (!service.passed)
            continue;
        std::set<std::uint16_t> own;
        for (const LivePidEntry& component : service.pids) {
            if (!component.passed || component.caDropped || component.pid == kNullPid)
                continue;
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

NullPacketDisplay DescribeNullPacketRate(double maxKbits, std::uint32_t usedBits) {
    const QColor red(0xFF, 0, 0);
    // Both sides become Mbps: 38152.9 kbit/s less 37000000 bit/s leaves about 1.153, shown as "<
    // 1.500 Mbps" in orange.
    const double reserve = maxKbits / 1000 - usedBits / 1e6;
    const auto text = [](const char* form, double value) { return QString::asprintf(form, value); };
    if (reserve < 0)
        return {text("Null packet rate:\n%.3f Mbps", 0), red, true};
    if (reserve < 0.5)
        return {text("Null packet rate:\n< %.3f Mbps", 0.5), red, false};
    if (reserve < 1.5)
        return {text("Null packet rate:\n< %.3f Mbps", 1.5), QColor(0xFF, 0x7F, 0), false};
    return {text("Null packet rate:\n%.3f Mbps", reserve), QColor(0, 0xB0, 0x50), false};
}

}  // namespace nexo
