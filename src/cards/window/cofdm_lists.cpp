/*
 * Builds the four combos and ties them to two bytes of a channel's record, two codes to a byte.
 * Each store reads its byte again and replaces one half, so the two lists of a byte can be stored
 * in either order.
 */
#include "cards/window/cofdm_lists.h"

namespace nexo {
namespace {

constexpr int kHalf = 4;
constexpr Byte kLowHalf = 0x0F;
constexpr int kConstellationBits = 0x03;
constexpr int kCodeRateBits = 0x07;

// A code in one half of a byte. Reading masks it to `bits`; storing writes the whole half.
FieldAccess<int> HalfOf(std::function<Byte()> get, std::function<void(Byte)> set, bool upper, int bits) {
    // Shifting a byte right by four leaves 0 to 15, so the upper half needs no mask and `bits`
    // plays no part there.
    return {
        [=] { return upper ? get() >> kHalf : get() & bits; },
        [=](const int& code) {
            // Read at the moment of storing, since the other list may just have changed its half.
            // Storing 3 in the upper half of 0x21 gives 0x31.
            const Byte byte = get();
            set(upper ? Byte((byte & kLowHalf) | (code << kHalf))
                      : Byte((byte & ~kLowHalf) | (code & kLowHalf)));
        },
    };
}

}  // namespace

// Bandwidth and guard interval codes run against the order of the items: "6" stands for 2 and "8"
// for 0, "1/4" for 3 and "1/32" for 0.
CofdmLists MakeCofdmLists(const QString& suffix) {
    return {
        .modulation = MakeCombo("modulation" + suffix, Numbered({"QPSK", "16 QAM", "64 QAM"})),
        .bandwidth = MakeCombo("bandwidth" + suffix, {{"6", 2}, {"7", 1}, {"8", 0}}),
        .guardInterval =
            MakeCombo("guardInterval" + suffix, {{"1/4", 3}, {"1/8", 2}, {"1/16", 1}, {"1/32", 0}}),
        .codeRate = MakeCombo("fec" + suffix, Numbered({"1/2", "2/3", "3/4", "5/6", "7/8"})),
    };
}

void BindCofdmLists(Bindings& bindings, ChannelFields fields, const CofdmLists& lists) {
    // These are codes that items carry, not positions: 8 MHz is the third item, but its code is 0.
    constexpr int kSixteenQam = 1;
    constexpr int kEightMegahertz = 0;
    constexpr int kQuarter = 3;
    constexpr int kTwoThirds = 1;
    const auto mode = [fields] { return fields.modulation.Raw(); };
    const auto setMode = [fields](Byte byte) { fields.modulation.SetRaw(byte); };
    // The QAM cards' leading symbol-rate digits; the byte after them stays.
    const auto coding = [fields] { return fields.outputSymbolRate.High(); };
    const auto setCoding = [fields](Byte byte) {
        fields.outputSymbolRate = {byte, fields.outputSymbolRate.Low()};
    };

    bindings.Bind(lists.modulation, HalfOf(mode, setMode, false, kConstellationBits),
                  Unlisted::Shows(kSixteenQam));
    bindings.Bind(lists.bandwidth, HalfOf(mode, setMode, true, kLowHalf), Unlisted::Shows(kEightMegahertz));
    bindings.Bind(lists.guardInterval, HalfOf(coding, setCoding, true, kLowHalf), Unlisted::Shows(kQuarter));
    bindings.Bind(lists.codeRate, HalfOf(coding, setCoding, false, kCodeRateBits),
                  Unlisted::Shows(kTwoThirds));
}

}  // namespace nexo
