/*
 * Maps a card type to the labels, level range and extra adjustments of its "Adjustment" window.
 * The windows take the number of labels as the number of outputs, so a row also decides how many
 * levels are edited and how many table records are exchanged.
 */
#include "measurement/level_layouts.h"

namespace nexo {
namespace {

// Cards with parameter groups count half dB, those with tables tenths.
constexpr LevelScale kHalves{0, -155, 5, 5};
// Reaches up to 5 dB; for some of these cards the window lowers the top to 0 when the firmware is
// too old.
constexpr LevelScale kHalvesWithGain{50, -155, 5, 5};
constexpr LevelScale kHalvesTo30{0, -300, 5, 5};
// Steps of half a dB, though the card's byte counts tenths.
constexpr LevelScale kHalvesInTenths{0, -155, 5, 1};
constexpr LevelScale kHalvesInTenthsTo25{0, -250, 5, 1};
constexpr LevelScale kTenths{0, -155, 1, 1};

}  // namespace

// The windows keep the returned reference as a member, so the layouts must stay static.
const LevelLayout& LevelLayoutOf(CardTypeCode type) {
    using enum FineAdjustment;
    static const QStringList kCommon{"Channel A+B:"};
    static const QStringList kTwo{"Channel A:", "Channel B:"};
    static const QStringList kPairs{"Channel A1:", "Channel A2:", "Channel B1:", "Channel B2:"};
    // A row with tilts needs at least as many level labels, since the tilt window indexes both by
    // output.
    static const LevelLayout kLayouts[] = {
        {{192, 195}, kHalvesInTenthsTo25, kPairs},
        {{193, 194, {248, 250}}, kHalvesInTenthsTo25, kTwo},
        {{251, 252}, kHalvesInTenths, kTwo},
        {{88}, kHalves, {"Channel pair 1:", "Channel pair 2:"}},
        {{160, 161}, kHalves, kTwo},
        {{218, 219}, kHalvesTo30, kTwo},
        {{77, 108, 109}, kHalves, {"Channel:"}},
        {{98, 244, 247}, kHalves, {"Channel A:"}},
        {{209, 210, {212, 215}, 230}, kHalves, kCommon},
        {{113, {120, 124}, {144, 148}, 208, 242, 245, 246}, kHalves, kCommon, IfLevel},
        {{91, 92, 211, 216, {224, 227}, 231}, kHalvesWithGain, kCommon, RfOffset},
        {{228, 229}, kHalves, {"Kanal A:", "Channel B:"}, RfOffset},

        {IsAvEncoderCard, kTenths, {"Channel:"}, None, {"Channel:"}},
        {{152, 153}, kTenths, kTwo, None, {"Kanal A:", "Kanal B:"}},
        {{154, 155, 156}, kTenths, kPairs.first(2), None, {"Kanal A1:", "Kanal B2:"}},
        {{149, 150}, kTenths, kPairs, None, {"Kanal A1:", "Kanal B2:", "Kanal B1:", "Kanal B2:"}},
        {{151},
         kTenths,
         {"Channel A1:", "Channel A2:", "Channel A3:", "Channel A4:"},
         None,
         {"Kanal A1:", "Kanal B2:", "Kanal A3:", "Kanal A4:"}},
    };
    static const LevelLayout kAllOthers{{}, kHalves, kCommon, TLevels};

    // The first matching row wins; a type found in none gets the default with T levels.
    const auto* found =
        std::ranges::find_if(kLayouts, [=](const auto& layout) { return layout.types(type); });
    return found != std::end(kLayouts) ? *found : kAllOthers;
}

}  // namespace nexo
