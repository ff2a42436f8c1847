// A SAT IF splitter with its X and Y input.
#pragma once

#include "core/project/base_unit_record.h"

namespace nexo {

enum class SplitterFlag : Byte { SecondModule = 0x04 };

struct SplitterInputSettings {
    Byte attenuator;
    Byte equaliser;
    Byte monitoring;
    Byte lowerThreshold;
    Byte higherThreshold;
    Reserved<2> deviceBytes;  // read and programmed, never shown
};

using SplitterSettings = std::array<SplitterInputSettings, 2>;

struct SatIfSplitterRecord {
    BusAddress busAddress;
    Flags<SplitterFlag> flags;
    SplitterSettings settings;
    std::array<SatInputRecord, 2> satInput;
};

static_assert(Record<SatIfSplitterRecord> && sizeof(SatIfSplitterRecord) == 72);
NEXO_FIELD_AT(SatIfSplitterRecord, satInput, 16);

}  // namespace nexo
