// What a base unit and its cards last reported. Never saved, and never sent as a block.
#pragma once

#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

// Of a channel's status byte, in which every set bit is a fault.
constexpr Byte kNoInputSignal = 0x02;
// Of the state bytes of a transport-stream card.
constexpr Byte kInputStateNoSignal = 0x80;
constexpr Byte kAuxStateErrors = 0x03;  // a hardware fault, or locked on the wrong stream

// A failed card and the spare that stands in for it, as set in the bus controller's web interface.
struct WebReplacement {
    bool failed = false;
    bool spare = false;
    SlotId partner;

    // The failed card's on/off state before it was replaced.
    Byte savedFlagsA = 0;
    Byte savedFlagsB = 0;
    std::array<Byte, 8> savedProgramFlags{};
};

struct SlotStatus {
    template <typename T>
    using PerChannel = std::array<T, kMaxCardChannels>;

    PerChannel<bool> statusRead{};
    PerChannel<Byte> channelStatus{};
    PerChannel<Byte> cardStateExtra{};  // the second status bytes of channels A and B

    // Transport-stream cards
    PerChannel<Byte> tsInputState{};
    PerChannel<Byte> tsAuxState{};
    PerChannel<Byte> tsOutputState{};
    std::array<Byte, 2> errorInfo{};       // hardware faults of the input side
    std::array<Byte, 2> errorInfoExtra{};  // and of the output side

    PerChannel<int> decoderStatus{};  // transcoders
    WebReplacement replacement;
};

struct UnitStatusRecord {
    std::array<SlotStatus, kSlotsPerUnit> slot{};
    Byte baseUnitStatus = 0;

    // The clock of the unit's transcoders.
    FixedText<12> date;
    FixedText<6> time;
    FixedText<12> lastSyncDate;
    FixedText<6> lastSyncTime;
};

}  // namespace nexo
