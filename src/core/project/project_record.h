// What a project says about the head-end as a whole: its place, size, addresses, links and network data.
#pragma once

#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

enum class NitFlag : Byte {
    CableNit = 0x01,
    ReplaceNetworkId = 0x02,
    ReplaceNetworkName = 0x04,
    Dynamic = 0x08,
    OneTransponder = 0x10,
    AdaptToHeadEnd = 0x20,
    Lcn = 0x80,
};

enum class WindowFlag : Byte {
    ScrollPosition = 0x3F,  // channel overview only
    FrequencyView = 0x40,   // channel overview only
    Unit = 0x1F,            // base-unit overview only: the index of the unit shown
    PositionValid = 0x80,
};

struct WindowRect {
    Le16 left;
    Le16 top;
    Le16 width;
    Le16 height;
};

// Saved with the project, but moving a window is no reason to ask for saving.
struct WindowStates {
    Flags<WindowFlag> channelOverviewFlags;
    Reserved<1> spare1;
    WindowRect channelOverviewRect;
    Flags<WindowFlag> unitOverviewFlags;
    Reserved<1> spare11;
    WindowRect unitOverviewRect;
};

struct NitTransponder {
    BusAddress busAddress;
    Byte card;
};

struct ProjectDataRecord {
    char formatVersion;
    FixedText<31> name1;
    FixedText<31> name2;
    FixedText<31> street;
    FixedText<31> city;
    Reserved<3> spare125;
    Le32 unitCount;
    Le32 busSystemPresent;
    FixedText<21> modemCallNumber;
    FixedText<9> identCode;
    std::array<BusAddress, kMaxUnits> busAddress;
    Reserved<2> spare186;
    Flags<NitFlag> nitFlags;
    Reserved<3> spare189;
    Le16 networkId;
    Reserved<2> spare194;
    FixedText<51> networkName;
    Byte modemComPort;
    WindowStates windows;
    Reserved<8> spare268;
    Byte splitterCount;
    Byte mtpPasswordSet;
    std::array<Byte, 7> mtpPassword;  // scrambled
    Reserved<1> spare285;
    Le16 nitPid;
    NitTransponder nitTransponder;
    Byte staticNitCount;
    Reserved<1> spare291;
    std::array<Le32, 112> staticNit;  // output frequencies as three BCD digits: 0x474 is 474 MHz
    FixedText<16> ipAddress;
    Le32 controlByTcp;
    FixedText<21> tvNormName;
    FixedText<16> loginUser;
    FixedText<16> loginPassword;  // kept only while savePassword is 1
    Reserved<3> spare813;
    Le32 savePassword;
    Le32 saveStamp;  // tells whether the bus controller holds this very save
};

static_assert(Record<ProjectDataRecord> && sizeof(ProjectDataRecord) == 824);
NEXO_FIELD_AT(ProjectDataRecord, unitCount, 128);
NEXO_FIELD_AT(ProjectDataRecord, nitFlags, 188);
NEXO_FIELD_AT(ProjectDataRecord, windows.channelOverviewRect, 250);
NEXO_FIELD_AT(ProjectDataRecord, windows.unitOverviewRect, 260);
NEXO_FIELD_AT(ProjectDataRecord, splitterCount, 276);
NEXO_FIELD_AT(ProjectDataRecord, staticNit, 292);
NEXO_FIELD_AT(ProjectDataRecord, tvNormName, 760);

constexpr int kMaxOutputSegments = 24;
using OutputSegmentName = FixedText<31>;

// The segments of the cable network that one card feeds.
struct SegmentAssignment {
    Byte count;
    std::array<Byte, 40> segments;  // numbers from 1, ascending
};

static_assert(sizeof(SegmentAssignment) == 41);

}  // namespace nexo
