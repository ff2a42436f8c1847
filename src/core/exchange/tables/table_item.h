// Transport-stream cards take their settings, and report their state, as configuration tables: a class, a
// length and tagged records. This is how callers name a record.
#pragma once

#include "platform/bytes.h"

namespace nexo {

enum class TableClass : Byte {
    Status = 2,
    Configuration = 3,
    OutputLevels = 4,  // takes RfOutput or CofdmOutput records
    Command = 6,
};

enum class TableTag : Byte {
    // Status
    CardStatus = 2,
    Logbook = 3,  // writing it deletes the logbook
    ServiceInfo = 65,
    PidInfo = 66,
    SignalQuality = 67,
    DataRates = 68,  // writing it says which PIDs to measure
    ExtendedSignalQuality = 81,
    CamServices = 136,
    PidRemapsInForce = 138,

    // Command
    Restart = 5,
    MtpMode = 6,  // `part` is the mode

    // Configuration
    ModeBlock = 4,
    ProjectServiceFilters = 8,
    EndOfConfiguration = 9,
    InputSources = 16,
    Network = 32,
    RfOutput = 69,
    AsiOutput = 70,
    RepetitionRates = 71,
    SatelliteInput = 72,
    CableInput = 73,
    TerrestrialInput = 74,
    AsiInput = 75,
    SiConfig = 76,
    CofdmOutput = 77,
    ExtensionNames = 78,
    TranscoderOutput = 79,
    Encoder = 80,
    ServiceFilter = 129,
    PidFilter = 130,
    PidRemap = 131,
    ServiceRemap = 132,
    CaSystemIds = 133,
    OperatorIds = 134,
    CamRouting = 135,
    DataRateLimit = 137,
};

struct TableItem {
    TableTag tag;
    Byte part = 0;   // the output's number; 0 for all outputs
    Byte value = 0;  // the input's number; 0 for all inputs

    bool operator==(const TableItem&) const = default;
};

// These take indexes: 0 is A.
constexpr TableItem OfOutput(TableTag tag, int output) {
    return {tag, LowByte(output + 1)};
}

constexpr TableItem OfInput(TableTag tag, int input) {
    return {tag, 0, LowByte(input + 1)};
}

constexpr TableItem OfCam(TableTag tag, int cam) {
    return {tag, LowByte(cam + 1), LowByte(cam + 1)};
}

// How much of a received output record is stored.
enum class OutputScope { Everything, LevelOnly };

// The RF output records end with the output's level.
constexpr bool CarriesOutputLevel(TableTag tag) {
    return tag == TableTag::RfOutput || tag == TableTag::CofdmOutput;
}

}  // namespace nexo
