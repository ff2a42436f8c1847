// The lists from which the network information is made. They are derived, not saved.
#pragma once

#include "core/project/card_type_set.h"
#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

constexpr int kMaxLcnEntries = 1000;
constexpr int kMaxExternalQamChannels = 80;
constexpr int kMaxOutputServices = 120;

struct LcnEntryRecord {
    Byte type;
    Reserved<1> spare;
    Le16 onId;
    Le16 tsId;
    Le16 serviceId;
    Le16 lcn;
};

static_assert(sizeof(LcnEntryRecord) == 10);

// A QAM channel of an external unit, in the form in which the bus controller takes it.
struct ExternalQamChannelEntry {
    Be16 tsId;
    Be16 onId;
    Bcd4HighFirst frequency;  // 0.1 MHz
    Byte modulation;
    Bcd4HighFirst symbolRate;  // kBd
};

static_assert(sizeof(ExternalQamChannelEntry) == 9);

enum class SlotCodeField : Byte {
    SlotNumber = 0x3F,
    ExtensionChannel = 0x40,
    SecondChannel = 0x80,
};

// One digital output of the head-end.
struct OutputServiceEntry {
    FixedText<21> name;
    int tsId = 0;
    int onId = 0;
    Bcd4 frequency;              // 0.1 MHz
    Byte frequencyFraction = 0;  // 5 for a further 0.05 MHz
    Bcd4 symbolRate;             // kBd
    Byte symbolRateTens = 0;     // tens of MBd, which only a received NIT brings: 22 MBd is 2 and 2,000
    Byte modulation = 0;         // a ModulationCode, or the whole byte of a COFDM card
    BusAddress busAddress = 0;
    Flags<SlotCodeField> slotCode;
    CardTypeCode cardType = kUnknownCard;
};

}  // namespace nexo
