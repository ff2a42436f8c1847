// The bus controller: its modem, alarms and the switching patterns of time-shared RF channels.
#pragma once

#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

enum class BusControllerType : Byte { Kobo1, Kobo2, Kobo3, Kobo4 };

enum class ModemType : Byte {
    Analog,
    Gsm,
    IpGateway,  // only ever reported by a Kobo 3, which can then be reached over TCP
};

enum class AlarmCause : Byte {
    HardwareError = 0x01,
    InputSignalError = 0x02,
    Temperature = 0x04,
};

enum class PatternCard : Byte {
    Number = 0x7F,
    ChannelB = 0x80,
};

struct SwitchingPatternEntry {
    Byte unit;
    Flags<PatternCard> card;
    Le16 minutes;  // since midnight
};

using SwitchingPattern = std::array<SwitchingPatternEntry, 6>;

struct TimeReference {
    BusAddress busAddress;
    Byte card;
};

struct BusControllerRecord {
    ModemType modemType;
    BusControllerType controllerType;
    Byte answerAfter;
    FixedText<9> identCode;
    FixedText<7> simPin;
    FixedText<31> infoText1;
    std::array<FixedText<21>, 3> smsNumber;
    Flags<AlarmCause> alarmFlags;
    Byte temperatureLimit;  // °C
    TimeReference timeReference;
    Reserved<1> spare117;
    std::array<SwitchingPattern, 10> switchingPattern;
    FixedText<31> infoText2;
    FixedText<21> emailServiceNumber;
    std::array<FixedText<33>, 3> emailAddress;  // '*' stands for the at sign
    Reserved<1> spare509;

    bool IsKobo4() const { return controllerType == BusControllerType::Kobo4; }
    bool IsIpGateway() const {
        return controllerType == BusControllerType::Kobo3 && modemType == ModemType::IpGateway;
    }
};

static_assert(Record<BusControllerRecord> && sizeof(BusControllerRecord) == 510);
NEXO_FIELD_AT(BusControllerRecord, alarmFlags, 113);
NEXO_FIELD_AT(BusControllerRecord, switchingPattern, 118);
NEXO_FIELD_AT(BusControllerRecord, emailAddress, 410);

}  // namespace nexo
