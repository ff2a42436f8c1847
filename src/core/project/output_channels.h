// How a card's outputs relate to the channel plan: by which column they go, which channels they can be
// given, and how far the two outputs of a pair lie apart.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"

namespace nexo {

// Their outputs are analogue TV channels.
inline constexpr CardTypeSet IsVisionCarrierCard{{0, 95}, {104, 108}, {198, 206}, {209, 216}, {224, 231}};

// The column by which an output is named and tuned. On terrestrial converters it is a setting.
ChannelColumn NamingColumn(const CardRecord& card, Channel channel = Channel::A);

// "K 21 / 474,0 MHz"
QString ChannelWithFrequency(const QString& name, const QString& frequency);

// Indices in the channel plan, both included. What lies beyond the plan is ignored.
struct ChannelRange {
    int first = 0;
    int last = ChannelPlan::kMaxChannels - 1;
};

struct ChannelListStyle {
    ChannelColumn column = ChannelColumn::Centre;
    bool withFrequency = false;
    ChannelRange range{};
};

// The plan index of the choice that stands for a frequency outside the plan.
constexpr int kFreeChannelIndex = -1;

struct ChannelChoice {
    QString text;
    int planIndex = kFreeChannelIndex;
};

// The channels of the range, then "free " or, for a card with FM outputs, "FM ". A terrestrial converter
// gets the vision carriers only for an output that is set to them.
std::vector<ChannelChoice> OutputChannelChoices(const ChannelPlan& plan, const CardRecord& card,
                                                Channel channel, const ChannelListStyle& style);

// Channels A and B, or the two extension channels.
enum class OutputPair { First, Second };

// The index of the pair's spacing in the channel-grid list. Quad-SF cards on the coarse grid also keep it
// in the modulation byte of the pair's first output, where this stores it.
int ClassifyChannelSpacing(ProjectData& project, const Settings& settings, SlotId slot,
                           OutputPair pair = OutputPair::First);

}  // namespace nexo
