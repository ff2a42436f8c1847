#include "planning/overview/unit_detection.h"

#include "core/link/unit_commands.h"

namespace nexo {
namespace {

constexpr auto kCaption = "Information";
constexpr Byte kLastSlowFirmware = 0x20;

bool AcceptModel(Prompter& prompter, const UnitModel& found, int plannedSlots) {
    const int foundSlots = SlotCount(found.type);
    if (foundSlots < plannedSlots) {
        return prompter.AskYesNo(QString("Device type \"%1\" identified!\n\nThe inputs of the cards %2-8 "
                                         "will be deleted!\n\nContinue?")
                                     .arg(found.name)
                                     .arg(foundSlots + 1),
                                 kCaption);
    }
    if (foundSlots == kSlotsPerUnit && plannedSlots != kSlotsPerUnit)
        prompter.Inform(QString("%1 identified!\n\nThe cards 6-8 will be enabled!").arg(found.name),
                        kCaption);
    return true;
}

}  // namespace

std::optional<UnitModel> DetectBaseUnitType(DeviceLink& link, int unit, Detection detection) {
    ProjectData& project = link.project;
    const BaseUnitType planned = project.baseUnits[unit].unitType;
    if (planned == BaseUnitType::External)
        return ModelOf(planned);

    const BusDevice device = BusDevice::Unit(project, unit);
    DeviceVersion& version = project.baseUnitInfo[unit].version;
    if (version.firmware > kLastSlowFirmware)
        link.shortReplyWaitOnce = true;
    if (ReadBaseUnitInfo(link, device, version).Failed())
        return std::nullopt;
    const Received<DeviceIdCode> code = IdentifyDevice(link, device);
    if (code.Failed())
        return std::nullopt;

    const std::optional<BaseUnitType> type = BaseUnitTypeOf(code.value);
    if (!type) {
        link.prompter.ReportError("The connected device is incompatible!", kCaption);
        return std::nullopt;
    }
    if (detection == Detection::Interactive) {
        if (!AcceptModel(link.prompter, ModelOf(*type), SlotCount(planned)))
            return std::nullopt;
        SetUnitType(project, unit, *type);
    }
    return ModelOf(*type);
}

}  // namespace nexo
