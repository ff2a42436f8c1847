// The output channels of the cable network: the built-in plan, or one read from a raster file.
#pragma once

#include <vector>

#include "core/project/fields.h"

namespace nexo {

// Analogue outputs are named and tuned by the first column, digital ones by the second.
enum class ChannelColumn { VisionCarrier, Centre };

struct ChannelTableEntry {
    FixedText<7> name;
    FixedText<7> altName;
    FixedText<7> frequency1Text;  // MHz, e.g. "471,2"
    FixedText<7> frequency2Text;
    Bcd4 frequency1Bcd;  // 0.1 MHz
    Bcd4 frequency2Bcd;

    const auto& Name(ChannelColumn column) const { return IsFirst(column) ? name : altName; }
    const auto& FrequencyText(ChannelColumn column) const {
        return IsFirst(column) ? frequency1Text : frequency2Text;
    }
    Bcd4 Frequency(ChannelColumn column) const { return IsFirst(column) ? frequency1Bcd : frequency2Bcd; }

private:
    static bool IsFirst(ChannelColumn column) { return column == ChannelColumn::VisionCarrier; }
};

// In 0.1 MHz.
struct ChannelSpacing {
    int lowerStep = 70;
    int threshold = 3000;
    int upperStep = 80;

    int StepAt(int frequency) const { return frequency < threshold ? lowerStep : upperStep; }
};

struct ChannelPlan {
    static constexpr int kMaxChannels = 120;

    static ChannelPlan BuiltIn();

    int ChannelCount() const { return static_cast<int>(channelTable.size()); }

    // The first entry that matches, or null.
    const ChannelTableEntry* FindByName(std::string_view name, ChannelColumn column) const;
    const ChannelTableEntry* FindByFrequency(Bcd4 frequency, ChannelColumn column) const;

    std::vector<ChannelTableEntry> channelTable;
    ChannelSpacing channelSpacing;
};

constexpr auto kDefaultTvNorm = "Norm B,G";

}  // namespace nexo
