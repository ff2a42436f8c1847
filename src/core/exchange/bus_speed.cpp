#include "core/exchange/bus_speed.h"

#include "core/link/unit_commands.h"

namespace nexo {
namespace {

constexpr Byte kFirstSwitchingKobo4Minor = 0x24;

struct SpeedCodes {
    Byte unit;
    Byte controller;
};

SpeedCodes CodesOf(BusSpeed speed) {
    switch (speed) {
    case BusSpeed::Medium: return {1, 1};
    case BusSpeed::Fast: return {6, 2};
    default: return {0, 0};
    }
}

Received<bool> CanSwitchSpeed(DeviceLink& link) {
    const BusControllerRecord& controller = link.project.busController;
    if (!link.project.IsControlledByTcp())
        return {{}, true};
    if (controller.controllerType == BusControllerType::Kobo3)
        return {{}, controller.modemType != ModemType::IpGateway};
    if (controller.controllerType != BusControllerType::Kobo4)
        return {{}, true};
    DeviceVersion version{};
    const CommandResult result = ReadBaseUnitInfo(link, kBusController, version);
    return {result, result.Ok() && version.second >= kFirstSwitchingKobo4Minor};
}

}  // namespace

CommandResult SetBusBaudRate(DeviceLink& link, int unit, BusSpeed speed) {
    if (const Received<bool> canSwitch = CanSwitchSpeed(link); !canSwitch.value)
        return canSwitch;
    const SpeedCodes codes = CodesOf(speed);
    CommandResult result = WriteUnitSettings(link, BusDevice::Unit(link.project, unit), {codes.unit, 0});
    if (result.Ok() && link.project.HasBusSystem())
        result = WriteUnitSettings(link, kBusController, {codes.controller, 0});
    if (result.Ok())
        link.baudRate = static_cast<int>(speed);
    return result;
}

CommandResult AtFastBusSpeed(DeviceLink& link, int unit, const std::function<CommandResult()>& exchange) {
    // Only a raised speed is lowered again: a return to 19200 baud after a refused or half-done switch
    // reaches no unit that went faster, and would only put up one more interface error.
    if (const CommandResult raised = SetBusBaudRate(link, unit, BusSpeed::Fast); raised.Failed())
        return raised;
    const CommandResult result = exchange();
    const CommandResult lowered = SetBusBaudRate(link, unit, BusSpeed::Normal);
    return result.Failed() ? result : lowered;
}

}  // namespace nexo
