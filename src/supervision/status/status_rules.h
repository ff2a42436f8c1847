// What the status that the devices last reported amounts to: whether a unit is faulty, and the lines that
// say why.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

enum class UnitFault : Byte { PowerA = 0x01, PowerB = 0x02, Fan = 0x08 };
enum class SplitterFault : Byte { PowerA = 0x01, PowerB = 0x02, RemotePower1 = 0x04, RemotePower2 = 0x08 };

// These keep part of their status in a table of their own.
inline constexpr CardTypeSet HasPolledStatusTable{{149, 156}, {192, 195}, {248, 252}};
inline constexpr CardTypeSet ReportsChannelB{{80, 95}, {112, 255}};
inline constexpr CardTypeSet ReportsNoStatus{kCardWithoutParameters, 103};

enum class StatusLook { Blank, NoInformation, Good, Warm, Hot, CardFault, SupplyFault };

struct StatusLine {
    bool operator==(const StatusLine&) const = default;

    QString text;
    StatusLook look = StatusLook::Blank;
};

bool UnitHasFault(const ProjectData& project, int unit);

// "??" without a value.
StatusLine DescribeTemperature(std::optional<int> celsius);

// Power supplies A and B; for a one-slot unit, its fan.
std::array<StatusLine, 2> DescribeUnitSupplies(const ProjectData& project, int unit);

// One of the two lines of a slot. A card with four outputs has two of them on each.
StatusLine DescribeSlotStatus(const ProjectData& project, SlotId slot, Channel line);

struct SplitterLines {
    StatusLine powerA;
    StatusLine powerB;
    std::array<StatusLine, 2> remotePower;
};

SplitterLines DescribeSplitterStatus(const SatIfSplitterRecord& splitter, Flags<SplitterFault> status);

}  // namespace nexo
