#include "cards/qam/mtp/data_rates.h"

#include "core/project/modulation.h"
#include "measurement/modcod_table.h"

namespace nexo::mtp {
namespace {

constexpr int kPacketBytes = 188;
constexpr double kPayloadShare = kPacketBytes / 204.0;
constexpr int kQpskBits = BitsPerSymbol(ModulationCode::Qpsk);
constexpr int kCountedPackets = 1024;
constexpr int kFifoBytesPerPercent = 54 * kPacketBytes;

double PayloadRate(const ConstChannelFields& input, double bitsPerSymbol) {
    return input.inputSymbolRate.ToInt() * 10 * bitsPerSymbol * kPayloadShare;
}

double FoundCodeRate(std::size_t index) {
    constexpr std::array kFactors{1.0, 0.5, 0.667, 0.75, 0.833, 0.875, 0.889, 0.6, 0.8, 0.9};
    return index < kFactors.size() ? kFactors[index] : 1;
}

// The code rate as the card holds it, numerator in the high nibble and denominator in the low one, whatever
// the pair; none without a denominator ("auto").
std::optional<double> CodeRateFraction(CodeRateCode code) {
    const int numerator = static_cast<Byte>(code) >> 4;
    const int denominator = static_cast<Byte>(code) & 0x0F;
    return denominator != 0 ? std::optional(static_cast<double>(numerator) / denominator) : std::nullopt;
}

QString PercentText(double percent) {
    return QString::number(percent, 'f', 1) + '%';
}

}  // namespace

Rate InputRate(const ConstChannelFields& input) {
    const std::optional<double> codeRate = CodeRateFraction(input.codeRate);
    return codeRate ? Rate(PayloadRate(input, *codeRate * kQpskBits)) : std::nullopt;
}

Rate InputRate(const ConstChannelFields& input, Flags<SignalStatus> status) {
    return PayloadRate(input, status.Has(SignalStatus::DvbS2)
                                  ? ModcodOf(status).efficiency
                                  : FoundCodeRate(status.Field(SignalStatus::Modcod)) * kQpskBits);
}

Rate OutputCapacity(const CardRecord& card) {
    const int gross = card.outputSymbolRateA.ToInt() * BitsPerSymbol(card.modulationA.Code());
    return gross > 0 ? Rate(gross * kPayloadShare) : std::nullopt;
}

Rate RateOfPackets(int packets, Rate inputRate) {
    return inputRate ? Rate(packets * *inputRate / kCountedPackets) : std::nullopt;
}

RateTexts ShareTexts(Rate rate, Rate capacity) {
    if (!rate)
        return {};
    return {capacity ? PercentText(*rate / *capacity * 100) : QString(),
            QString::number(*rate / 1000, 'f', 3)};
}

// The card counts how much of the room that the useful channel leaves is still stuffing.
RateTexts OutputTexts(Rate usefulRate, Rate capacity, const FifoStatus& fifo) {
    if (!usefulRate || !capacity)
        return {};
    const double counted = fifo.outputPackets == 0 ? 0xFFFF : fifo.outputPackets;
    return ShareTexts(*capacity - fifo.stuffingPackets / counted * (*capacity - *usefulRate), capacity);
}

RateTexts FifoTexts(int fillBytes) {
    const double percent = static_cast<double>(fillBytes) / kFifoBytesPerPercent;
    return {fillBytes <= kFifoBytesPerPercent ? "< 1.0%" : PercentText(percent),
            percent > 99.9 ? "> 5400!" : QString::number(std::max(fillBytes / kPacketBytes - 1, 0))};
}

}  // namespace nexo::mtp
