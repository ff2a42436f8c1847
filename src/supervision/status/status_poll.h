// Asks one base unit or SAT IF splitter how it is, and keeps the answer in the project.
#pragma once

#include "core/link/device_link.h"
#include "supervision/status/status_rules.h"

namespace nexo {

enum class DeviceHealth {
    Good,
    Faulty,
    External,     // never asked
    NoCardHeard,  // a unit that is asked card by card, and none answered
    Unreachable,
};

DeviceHealth ReadUnitStatus(DeviceLink& link, int unit);
DeviceHealth ReadSplitterStatus(DeviceLink& link, int splitter, Flags<SplitterFault>& status);

constexpr bool ReportsTemperature(BaseUnitType type) {
    return !HasFourSatInputs(type) && type != BaseUnitType::External;
}

// Of the warmer sensor, in °C.
std::optional<int> ReadUnitTemperature(DeviceLink& link, int unit);
std::optional<int> ReadSplitterTemperature(DeviceLink& link, int splitter);

}  // namespace nexo
