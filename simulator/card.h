// A plug-in card. It keeps what it is programmed with; its public members are there to be set and examined.
#pragma once

#include <array>

#include "simulator/device.h"

namespace nexo::sim {

constexpr Version kCurrentCardFirmware = {0x40, 0x60};

class Card {
public:
    Card(int type, Version firmware, int slot);

    Reply Answer(const Request& request);

    // A byte of the parameter block, by its position in the frame (7 to 33).
    std::uint8_t& Parameter(int frameByte) { return parameters.at(frameByte - 7); }

    int type;
    Version firmware;
    Bytes parameters;
    std::array<std::uint8_t, 4> state = {};  // A status byte a channel; bit 1: no input signal.
    int restarts = 0;

private:
    Bytes ParameterBlock() const;
};

}  // namespace nexo::sim
