// The records of a card's tables that do not come from its memory: status records and factory settings.
#pragma once

#include "simulator/card_state.h"

namespace nexo::sim {

namespace table_tag {
enum : int {
    kStatus = 2,
    kLogbook = 3,
    kMode = 4,
    kRestart = 5,
    kConnections = 16,
    kNetwork = 32,
    kServices = 65,
    kPids = 66,
    kQuality = 67,
    kRates = 68,
    kQamOutput = 69,
    kAsiOutput = 70,
    kRepetitionRates = 71,
    kSatelliteInput = 72,
    kCableInput = 73,
    kTerrestrialInput = 74,
    kAsiInput = 75,
    kSiConfig = 76,
    kCofdmOutput = 77,
    kTexts = 78,
    kAnalogOutput = 79,
    kEncoder = 80,
    kExtendedQuality = 81,
    kFirstList = 129,
    kChannelList = 137,
};
}  // namespace table_tag

// How many bytes at the start of a record's value say which output or input it is about.
std::size_t IndexSize(int tag);

// The value that a card gives for a read request of this value when it has no such record stored.
Bytes OwnRecord(CardState& card, int tag, const Bytes& query);

// False for a record that is a setting rather than a command.
bool CarryOutRecord(CardState& card, int tag, const Bytes& value);

}  // namespace nexo::sim
