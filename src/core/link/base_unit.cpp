#include "core/link/base_unit.h"

#include "core/link/unit_commands.h"

namespace nexo {
namespace {

// Units above this version answer quickly, so a missing one need not be waited for.
constexpr Byte kLastSlowFirmware = 0x20;
constexpr Byte kFirstSwitchedSupplyFirmware = 0x14;
constexpr int kSolisSatInputs = 2;

enum class ConfigSwitch : Byte {
    Fixed = 0x08,
    ExtendedSwitchMode = 0x10,
    SatInputSwitch = 0x20,
    TwoPowerSupplies = 0x80,  // only read
};

enum class SupplySwitch : Byte {
    Fixed = 0x15,
    LncInputs = 0x02,
    RfOutput = 0x08,
    ConstantFanSpeed = 0x20,
};

struct Switches {
    Flags<ConfigSwitch> config;
    Flags<SupplySwitch> supply;
};

constexpr std::pair<SupplySwitch, UnitOption> kSupplySwitches[] = {
    {SupplySwitch::LncInputs, UnitOption::SupplyLncInputs},
    {SupplySwitch::RfOutput, UnitOption::SupplyRfOutput},
    {SupplySwitch::ConstantFanSpeed, UnitOption::ConstantFanSpeed},
};

UnitSettings SwitchesOf(const BaseUnitRecord& unit) {
    Switches switches;
    switches.config.Set(ConfigSwitch::Fixed);
    switches.config.Set(ConfigSwitch::SatInputSwitch, !unit.configBits.Has(UnitConfig::NoSatInputSwitch));
    switches.config.Set(ConfigSwitch::ExtendedSwitchMode,
                        unit.configBits.Has(UnitConfig::ExtendedSwitchMode));
    switches.supply.Set(SupplySwitch::Fixed);
    for (const auto& [sent, option] : kSupplySwitches)
        switches.supply.Set(sent, unit.optionBits.Has(option));
    return std::bit_cast<UnitSettings>(switches);
}

void StoreConfigSwitches(Switches switches, BaseUnitRecord& unit) {
    unit.configBits.Set(UnitConfig::NoSatInputSwitch, !switches.config.Has(ConfigSwitch::SatInputSwitch));
    unit.configBits.Set(UnitConfig::ExtendedSwitchMode,
                        switches.config.Has(ConfigSwitch::ExtendedSwitchMode));
    unit.configBits.Set(UnitConfig::TwoPowerSupplies, switches.config.Has(ConfigSwitch::TwoPowerSupplies));
}

void StoreSwitches(UnitSettings settings, BaseUnitRecord& unit) {
    const auto switches = std::bit_cast<Switches>(settings);
    StoreConfigSwitches(switches, unit);
    for (const auto& [received, option] : kSupplySwitches)
        unit.optionBits.Set(option, switches.supply.Has(received));
}

bool HasRemoteSupply(BaseUnitType type) {
    return type == BaseUnitType::Karst || type == BaseUnitType::Lisse || type == BaseUnitType::Solis;
}

bool KeepsDescription(BaseUnitType type, DeviceVersion version) {
    return type == BaseUnitType::Solis || (version.second >= 0x31 && version.second <= 0x8F);
}

bool TransferSatInputs(DeviceLink& link, int unit, bool reading) {
    BaseUnitRecord& record = link.project.baseUnits[unit];
    const BusDevice device = BusDevice::Unit(link.project, unit);
    const int count = record.unitType == BaseUnitType::Solis ? kSolisSatInputs : kSatInputsPerUnit;
    for (int index = 0; index < count; ++index) {
        SatInputRecord& input = record.satInput[index];
        if ((reading ? ReadSatInput(link, device, index, input) : WriteSatInput(link, device, index, input))
                .Failed())
            return false;
    }
    return true;
}

bool ReadSwitches(DeviceLink& link, int unit) {
    BaseUnitRecord& record = link.project.baseUnits[unit];
    UnitSettings settings = SwitchesOf(record);
    if (ReadUnitSettings(link, BusDevice::Unit(link.project, unit), settings).Failed())
        return false;
    StoreSwitches(settings, record);
    return true;
}

bool WriteSwitches(DeviceLink& link, int unit) {
    BaseUnitRecord& record = link.project.baseUnits[unit];
    Flags<UnitOption>& options = record.optionBits;
    const bool supplied = options.Has(UnitOption::SupplyLncInputs) || options.Has(UnitOption::SupplyRfOutput);
    if (supplied && link.project.baseUnitInfo[unit].version.firmware < kFirstSwitchedSupplyFirmware) {
        link.prompter.Inform(
            "The connected base-unit does not support this function!\n\nPlease set the corresponding jumpers "
            "on the mainboard!",
            QString("%1. Base-unit - Remote supply powering (LNC-Inputs / RF-Output)").arg(unit + 1));
        options.Clear(UnitOption::SupplyLncInputs);
        options.Clear(UnitOption::SupplyRfOutput);
    }
    return WriteUnitSettings(link, BusDevice::Unit(link.project, unit), SwitchesOf(record)).Ok();
}

}  // namespace

bool IdentifyBaseUnit(DeviceLink& link, SlotId slot) {
    BaseUnitRecord& unit = link.project.baseUnits[slot.unit];
    DeviceVersion& version = link.project.baseUnitInfo[slot.unit].version;
    if (version.firmware > kLastSlowFirmware)
        link.shortReplyWaitOnce = true;
    if (unit.IsExternal())
        return true;
    const BusDevice device = BusDevice::Unit(link.project, slot.unit);
    if (ReadBaseUnitInfo(link, device, version).Failed())
        return false;
    const Received<DeviceIdCode> code = IdentifyDevice(link, device);
    if (code.Failed())
        return false;

    const std::optional<BaseUnitType> type = BaseUnitTypeOf(code.value);
    if (!type) {
        link.prompter.ReportError("The connected device is incompatible!", "Information");
        return false;
    }
    unit.unitType = *type;
    if (*type == BaseUnitType::Pikko && slot.slot >= SlotCount(*type)) {
        link.prompter.Inform("Pikko Serie identified!\n\nThe cards 6-8 will be ignored!", "Information");
        return false;
    }
    return true;
}

bool ProgramRemoteSupply(DeviceLink& link, int unit, SupplyTransfer transfer) {
    ProjectData& project = link.project;
    const BaseUnitType type = project.baseUnits[unit].unitType;
    if (!HasRemoteSupply(type) ||
        (transfer == SupplyTransfer::WriteIfPending && !project.remoteSupplyPending))
        return true;

    const bool reading = transfer == SupplyTransfer::Read;
    DeviceVersion& version = project.baseUnitInfo[unit].version;
    if (ReadBaseUnitInfo(link, BusDevice::Unit(project, unit), version).Failed() ||
        !TransferSatInputs(link, unit, reading))
        return false;
    if (KeepsDescription(type, version) &&
        (reading ? ReadBaseUnitText(link, unit) : WriteBaseUnitText(link, unit)).Failed())
        return false;
    if (type != BaseUnitType::Solis && !(reading ? ReadSwitches(link, unit) : WriteSwitches(link, unit)))
        return false;

    project.remoteSupplyPending = false;
    return true;
}

bool ReadUnitConfiguration(DeviceLink& link, int unit) {
    BaseUnitRecord& record = link.project.baseUnits[unit];
    UnitSettings settings = SwitchesOf(record);
    if (ReadUnitSettings(link, BusDevice::Unit(link.project, unit), settings).Failed())
        return false;
    StoreConfigSwitches(std::bit_cast<Switches>(settings), record);
    return true;
}

}  // namespace nexo
