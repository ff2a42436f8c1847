// A plug-in card. It keeps what it is programmed with; its public members are there to be set and examined.
#pragma once

#include "simulator/group_memory.h"
#include "simulator/table_memory.h"
#include "simulator/xml_memory.h"

namespace nexo::sim {

constexpr Version kCurrentCardFirmware = {0x40, 0x60};

class Card : public CardState {
public:
    // It leaves the factory with output channels that depend on the slot, so that no two cards collide.
    Card(int cardType, Version cardFirmware, int slot);

    Reply Answer(const Request& request);

    // A byte of the parameter block, by its position in the frame (7 to 33).
    std::uint8_t& Parameter(int frameByte) { return parameters.at(frameByte - 7); }
    void SetBcd(int frameByte, int number);  // Four digits, in this byte and the next.

    // Channel 0 or 1; the input frequency in MHz, the output frequency in 0.1 MHz.
    Card& Tune(int channel, int inputFrequency, int outputFrequency);
    int OutputFrequency(int channel);

    Bytes parameters;
    GroupMemory groups;
    TableMemory tables;
    XmlMemory xml;

private:
    Bytes ParameterBlock() const;
};

}  // namespace nexo::sim
