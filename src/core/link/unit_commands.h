// The commands that go to a base unit or SAT IF splitter itself. The first few suit any device on the bus.
#pragma once

#include "core/link/device_link.h"
#include "core/project/project_data.h"

namespace nexo {

// Whom a command is for. A type of its own, so that an index cannot pass for an address.
struct BusDevice {
    static constexpr BusDevice At(BusAddress address) { return {address, 0}; }
    static BusDevice Unit(const ProjectData& project, int unit) { return {project.AddressOf(unit), unit}; }
    static BusDevice Splitter(const ProjectData& project, int splitter) {
        return At(project.satIfSplitters[splitter].busAddress);
    }

    BusAddress address;
    int unit;
};

constexpr BusDevice kBusController = BusDevice::At(kControllerAddress);

enum class DeviceIdCode : std::uint16_t {
    Kobo1 = 0x1001,
    Kobo2 = 0x1002,
    Kobo3 = 0x1003,
    Kobo4 = 0x1004,
    Pikko = 0x6001,
    Karst = 0x6004,
    Lisse = 0x6005,
    Duett = 0x6006,
    Solis = 0x6008,
    SatIfSplitter = 0x7001,
};

// Nothing for any other kind of device.
std::optional<BaseUnitType> BaseUnitTypeOf(DeviceIdCode code);
std::optional<BusControllerType> BusControllerTypeOf(DeviceIdCode code);

Received<BusAddress> ReadBusAddress(DeviceLink& link, BusDevice device);
CommandResult WriteBusAddress(DeviceLink& link, BusDevice device, BusAddress newAddress);
Received<DeviceIdCode> IdentifyDevice(DeviceLink& link, BusDevice device);
CommandResult ReadBaseUnitInfo(DeviceLink& link, BusDevice device, DeviceVersion& version);

// Two bytes of switches. They also carry the baud rate and the power-supply configuration.
using UnitSettings = std::array<Byte, 2>;
CommandResult ReadUnitSettings(DeviceLink& link, BusDevice device, UnitSettings& settings);
CommandResult WriteUnitSettings(DeviceLink& link, BusDevice device, UnitSettings settings);

// The reply's data as they came: the status bytes, and the temperatures and currents.
Received<Bytes> ReadStatus(DeviceLink& link, BusDevice device);
Received<Bytes> ReadMonitoring(DeviceLink& link, BusDevice device);

// An input that the device was never told about leaves the record as it is.
CommandResult ReadSatInput(DeviceLink& link, BusDevice device, int index, SatInputRecord& input);
CommandResult WriteSatInput(DeviceLink& link, BusDevice device, int index, const SatInputRecord& input);

// The unit's description in the project.
CommandResult ReadBaseUnitText(DeviceLink& link, int unit);
CommandResult WriteBaseUnitText(DeviceLink& link, int unit);

// A multiswitch box answers in the place of a unit's first card.
CommandResult ReadDiseqcSettings(DeviceLink& link, BusDevice device, MultiswitchBlock::Settings& settings);
CommandResult WriteDiseqcSettings(DeviceLink& link, BusDevice device,
                                  const MultiswitchBlock::Settings& settings);

CommandResult ReadSplitterSettings(DeviceLink& link, BusDevice device, SplitterSettings& settings);
CommandResult WriteSplitterSettings(DeviceLink& link, BusDevice device, const SplitterSettings& settings);

}  // namespace nexo
