// Time-shared RF channels: several cards are set to one output channel, and the bus controller switches
// between them by the time of day, which it takes from a reference card.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

constexpr int kSwitchingPatternCount = std::tuple_size_v<decltype(BusControllerRecord::switchingPattern)>;

struct ChannelListEntry {
    QString text;  // output channel and program
    SlotId slot;
    BusAddress busAddress;
    Flags<PatternCard> card;
};

using PatternChannels = std::vector<ChannelListEntry>;

// Both in the order of the channel plan, then of the slots.
PatternChannels ListTimeReferences(const ProjectData& project);
// The card channels that share their output channel with another.
PatternChannels ListSwitchableChannels(const ProjectData& project);

std::optional<int> FindChannel(const PatternChannels& list, BusAddress busAddress, Byte card);

// "001 - 3. Card", and "012 - 4. Card - Channel B".
QString DescribeCard(const ChannelListEntry& entry);
QString DescribeCardChannel(BusAddress busAddress, Flags<PatternCard> card);

// "8:05" for 485 minutes. The colon may be left out on entry; what is no time of day gives midnight.
QString FormatSwitchingTime(int minutes);
int ParseSwitchingTime(const QString& text);

bool IsPatternInUse(const SwitchingPattern& pattern);

// Sorts the used entries by time, over the places that they occupy.
void SortByTime(SwitchingPattern& pattern);

// A Kobo 4 keeps its time reference even without a pattern.
void DropUnusedTimeReference(BusControllerRecord& controller);

}  // namespace nexo
