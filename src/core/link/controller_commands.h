// The bus controller's own settings, alarms and address lists. Reads go into the record they are given, so
// that a caller can read into a copy. Identification and version: unit_commands.h with kBusController.
#pragma once

#include "core/link/unit_commands.h"

namespace nexo {

enum class ModemField : Byte {
    Type = 0x7F,  // a ModemType
    Written = 0x80,
};

struct ControllerSettings {
    std::array<char, 8> identCode;
    Byte answerAfterCode;  // 2n - 1 for n rings
    Flags<ModemField> modem;
    // A Kobo 1 has none of the rest.
    std::array<char, 6> simPin;
    Flags<AlarmCause> alarmFlags;
    Byte temperatureLimit;
    TimeReference timeReference;
};

static_assert(sizeof(ControllerSettings) == 20);

CommandResult ReadControllerSettings(DeviceLink& link, ControllerSettings& settings);
// As much as the project's type of controller takes.
CommandResult WriteControllerSettings(DeviceLink& link, const ControllerSettings& settings);

// The first command of a modem connection. The controller refuses a wrong code with this status.
constexpr Byte kWrongIdentCode = 224;
CommandResult ModemIdentify(DeviceLink& link, std::string_view identCode);

// Only whether the controller answers counts.
CommandResult ReadControllerStatus(DeviceLink& link);

CommandResult ReadSwitchingPattern(DeviceLink& link, int index, BusControllerRecord& controller);
CommandResult WriteSwitchingPattern(DeviceLink& link, int index, const BusControllerRecord& controller);

// Call numbers end at the first character that is neither a digit nor '+'.
CommandResult ReadSmsNumber(DeviceLink& link, int index, BusControllerRecord& controller);
CommandResult WriteSmsNumber(DeviceLink& link, int index, const BusControllerRecord& controller);
CommandResult ReadEmailServiceNumber(DeviceLink& link, BusControllerRecord& controller);
CommandResult WriteEmailServiceNumber(DeviceLink& link, const BusControllerRecord& controller);
CommandResult ReadEmailAddress(DeviceLink& link, int index, BusControllerRecord& controller);
CommandResult WriteEmailAddress(DeviceLink& link, int index, const BusControllerRecord& controller);

// infoText1 alone, as older controllers know it.
CommandResult ReadInfoText(DeviceLink& link, BusControllerRecord& controller);
CommandResult WriteInfoText(DeviceLink& link, const BusControllerRecord& controller);
// Part 0 is infoText1, part 1 infoText2.
CommandResult ReadInfoTextPart(DeviceLink& link, int part, BusControllerRecord& controller);
CommandResult WriteInfoTextPart(DeviceLink& link, int part, const BusControllerRecord& controller);

// These tell the controller what the project holds.
CommandResult WriteUnitBusAddresses(DeviceLink& link);
CommandResult WriteSplitterBusAddresses(DeviceLink& link);
CommandResult WriteUnitCardTypes(DeviceLink& link, int unit);

}  // namespace nexo
