// A SAT IF splitter.
#pragma once

#include <array>

#include "simulator/device.h"

namespace nexo::sim {

class Splitter : public Device {
public:
    explicit Splitter(int address) : Device(address, 0x7001, {0x01, 0x23}) {}

    bool twoModules = true;
    SatInputs satInputs;
    // For X, then Y: attenuator, equaliser, monitoring, lower and higher threshold, and two more bytes.
    Bytes settings = {0, 0, 0, 2, 10, 0, 0, 0, 0, 0, 2, 10, 0, 0};
    int statusByte = 0;
    std::array<int, 2> temperatures = {34, 36};
    std::array<int, 2> remoteCurrents = {21, 18};  // In 10 mA.
    int maxRemoteCurrent = 30;                     // In 50 mA.

private:
    Reply AnswerOwnCommand(const Request& request) override;
    Bytes OperatingValues() const;
};

}  // namespace nexo::sim
