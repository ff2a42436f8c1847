#include "cards/qam/twin_features.h"

#include <QtGlobal>

namespace nexo::twin {
namespace {

using enum Layout;
using enum Input;

constexpr unsigned kLevels = kLevelA | kLevelB;
constexpr unsigned kUsual = kOptions | kAdaptiveSymbolRate | kLevels;

// clang-format off
constexpr Features kFeatures[] = {
    {98,  OneChannel,         SatSearch,   Grid::None,    4, Cat::None,            kOptions | kLevelA},
    {112, TwoChannels,        SatViterbi,  Grid::Fixed,   1, Cat::None,            kOptions},
    {113, TwoChannels,        SatViterbi,  Grid::Stored,  0, Cat::None,            kAdaptiveSymbolRate | kLevels},
    {114, TwoChannels,        SatViterbi,  Grid::Quarter, 0, Cat::None,            kOptions},
    {115, TwoChannels,        SatViterbi,  Grid::Fixed,   0, Cat::ForCard,         kOptions},
    {116, TwoChannels,        SatViterbi,  Grid::Fixed,   0, Cat::InternetService, kOptions},
    {120, TwoChannels,        SatViterbi,  Grid::Stored,  4, Cat::None,            kUsual},
    {121, TwoChannels,        SatViterbi,  Grid::Stored,  4, Cat::PerChannel,      kUsual | kRfFilter | kRemapLists},
    {122, TwoChannels,        Asi,         Grid::Stored,  4, Cat::PerChannel,      kOptions | kLevels | kRfFilter},
    {123, TwoChannels,        SatViterbi,  Grid::Stored,  4, Cat::PerChannel,      kUsual | kRemapLists},
    {124, TwoChannels,        SatViterbi,  Grid::Stored,  0, Cat::InternetService, kOptions | kAdaptiveSymbolRate | kLevelA},
    {144, TwoChannels,        Terrestrial, Grid::Stored,  4, Cat::PerChannel,      kUsual | kRfFilter},
    {145, TwoChannels,        Terrestrial, Grid::Stored,  4, Cat::PerChannel,      kUsual},
    {146, TwoChannels,        Cable,       Grid::Stored,  4, Cat::None,            kUsual},
    {147, TwoChannels,        Cable,       Grid::Stored,  4, Cat::PerChannel,      kUsual},
    {148, TwoChannels,        Cable,       Grid::Stored,  4, Cat::PerChannel,      kUsual | kRfFilter},
    {208, TwoChannels,        Terrestrial, Grid::Stored,  4, Cat::None,            kUsual},
    {242, TwoChannels,        SatSearch,   Grid::Stored,  4, Cat::PerChannel,      kUsual | kRfFilter},
    {245, TwoChannels,        SatSearch,   Grid::Stored,  4, Cat::None,            kUsual},
    {246, TwoChannels,        SatSearch,   Grid::Stored,  4, Cat::PerChannel,      kUsual},

    {117, TwoInputsOneOutput, SatViterbi,  Grid::None,    0, Cat::None,            0},
    {118, TwoInputsOneOutput, SatViterbi,  Grid::None,    0, Cat::None,            0},
    {244, TwoInputsOneOutput, SatSearch,   Grid::None,    0, Cat::None,            kLevels},
    {247, TwoInputsOneOutput, SatSearch,   Grid::None,    0, Cat::None,            kLevels | kRfFilter},
};
// clang-format on

}  // namespace

const Features& FeaturesOf(CardTypeCode type) {
    const auto row = std::ranges::find(kFeatures, type, &Features::type);
    Q_ASSERT(row != std::end(kFeatures));
    return *row;
}

}  // namespace nexo::twin
