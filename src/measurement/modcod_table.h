// The modulation and code-rate combinations of DVB-S2, by the number that a card's status byte gives.
#pragma once

#include "core/project/live_readings.h"

namespace nexo {

struct ModcodEntry {
    const char* name;
    double esN0;        // dB, the least that an ideal receiver needs
    double efficiency;  // bits a symbol
};

const ModcodEntry& ModcodOf(Flags<SignalStatus> status);

}  // namespace nexo
