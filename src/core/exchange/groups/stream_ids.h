// The identifiers of the transport streams that a card receives.
#pragma once

#include "core/link/device_link.h"
#include "core/project/card_record.h"

namespace nexo {

enum class StreamIdState : Byte {
    Valid = 0x01,
    NoSignal = 0x02,
    NewServices = 0x04,  // until an MTP card's service IDs are read
    SpecialMode = 0x10,
};

struct StreamIdReport {
    Be16 tsId;
    Be16 onId;
    Flags<StreamIdState> state;

    bool HasIds() const { return state.Has(StreamIdState::Valid) && !state.Has(StreamIdState::NoSignal); }
    void StoreIn(auto&& input) const {
        input.tsId = Le16(tsId);
        input.onId = Le16(onId);
    }
};

// All zeros for the channels that the card doesn't have.
using StreamIdReports = std::array<StreamIdReport, kMaxCardChannels>;

std::optional<StreamIdReports> QueryStreamIds(DeviceLink& link, SlotId slot);

// Channel B of a card with the MTP function keeps its identifiers: they name the stream it is to lock on.
void StoreStreamIds(ProjectData& project, SlotId slot, int channel, const StreamIdReport& report);

// Takes the identifiers of channels A and B into the project, as far as the card has them now.
bool ReadStreamIds(DeviceLink& link, SlotId slot);

}  // namespace nexo
