/*
 * Decides which switches and options a base unit's type allows, and exchanges the settings with
 * the unit itself. The first two helpers only change the project record. The others talk over the
 * link, and programming and reading both identify the unit before anything else.
 */
#include "hardware/unit_settings.h"

#include "core/link/base_unit.h"
#include "core/link/unit_commands.h"

namespace nexo {
namespace {

// In the first settings byte.
constexpr Byte kSetPowerSupplies = 0x40;
// Together with the bit above, two supplies are sent as 0xC0 and one as 0x40; a read tests this
// bit alone.
constexpr Byte kTwoPowerSupplies = 0x80;

}  // namespace

bool MayHaveSatInputSwitch(BaseUnitType type) {
    return type != BaseUnitType::Lisse && type != BaseUnitType::External;
}

void ApplyUnitTypeRestrictions(BaseUnitRecord& unit) {
    if (!MayHaveSatInputSwitch(unit.unitType))
        unit.configBits.Set(UnitConfig::NoSatInputSwitch);
    if (unit.IsExternal())
        unit.optionBits = {};
}

void KeepOnlyOptionsOfType(BaseUnitRecord& unit) {
    // All bits are cleared first and only the permitted ones copied back, so an option not named
    // below is dropped whatever the type. Solis ends with the fan option alone, Lisse adds the LNC
    // supply, and the rest also keep the RF output supply.
    const Flags<UnitOption> before = std::exchange(unit.optionBits, {});
    const auto keep = [&](UnitOption option) { unit.optionBits.Set(option, before.Has(option)); };
    keep(UnitOption::ConstantFanSpeed);
    if (unit.unitType == BaseUnitType::Solis)
        return;
    keep(UnitOption::SupplyLncInputs);
    if (unit.unitType != BaseUnitType::Lisse)
        keep(UnitOption::SupplyRfOutput);
}

bool ProgramUnitSettings(DeviceLink& link, int unit) {
    // Held by reference, so the type check after identification sees the record as it stands by
    // then.
    const BaseUnitRecord& record = link.project.baseUnits[unit];
    if (!IdentifyBaseUnit(link, {unit, 0}))
        return false;
    // Nothing is sent to such a unit, and the user is told so: "Parameters programmed successfully!" would
    // report a success for an exchange that never took place.
    if (record.IsExternal() || HasFourSatInputs(record.unitType)) {
        link.prompter.Warn(
            "The connected base-unit does not keep these parameters!\n\nNothing was programmed.",
            "Information");
        return false;
    }
    if (!ProgramRemoteSupply(link, unit, SupplyTransfer::Write))
        return false;
    link.prompter.Inform("Parameters programmed successfully!", "Information");
    return true;
}

std::optional<bool> ReadPowerSupplyConfiguration(DeviceLink& link, int unit) {
    UnitSettings settings{};
    if (!IdentifyBaseUnit(link, {unit, 0}) ||
        ReadUnitSettings(link, BusDevice::Unit(link.project, unit), settings).Failed())
        return std::nullopt;
    // False means one supply; a failed identification or read has already returned nothing, so the
    // two can't be confused.
    return (settings[0] & kTwoPowerSupplies) != 0;
}

void ProgramPowerSupplyConfiguration(DeviceLink& link, int unit, bool twoSupplies) {
    const UnitSettings settings{static_cast<Byte>(kSetPowerSupplies | (twoSupplies ? kTwoPowerSupplies : 0)),
                                0};
    if (WriteUnitSettings(link, BusDevice::Unit(link.project, unit), settings).Ok())
        link.prompter.Inform("Power supply configuration programmed successfully!", "Information");
}

}  // namespace nexo
