// What all devices on the bus have in common, and the SAT inputs that base units and splitters share.
#pragma once

#include <map>

#include "simulator/frame.h"

namespace nexo::sim {

// Packed BCD: {0x01, 0x23} is version 01.23.
struct Version {
    int major = 0;
    int minor = 0;
    char revision = 'A';  // Cards only.
};

class Device {
public:
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device() = default;

    Reply Answer(const Request& request);

    int address;
    int idCode;
    Version firmware;
    int baudRate = 19200;
    bool powered = true;
    // Devices differ in which address their answer to a new bus address carries: the old one or the new one.
    bool answersFromNewAddress = false;

protected:
    Device(int address, int idCode, Version firmware)
        : address(address), idCode(idCode), firmware(firmware) {}

    virtual Reply AnswerOwnCommand(const Request& request) = 0;

    // Code 1 means 57600 baud to all devices; they differ in the code for 115200.
    void SwitchBaudRate(int code, int fastestCode);
};

struct SatInput {
    std::string satellite;
    char band = 'h';
    std::string lncFrequency;

    bool operator==(const SatInput&) const = default;
};

// By index from 0. An input that was never programmed has no entry, and the device says so.
using SatInputs = std::map<int, SatInput>;

Reply ReadSatInput(const SatInputs& inputs, const Request& request);
Reply WriteSatInput(SatInputs& inputs, const Request& request);

}  // namespace nexo::sim
