// A base unit with its SAT inputs, cards and multiswitch, and what it said about itself when identified.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

enum class BaseUnitType : Byte {
    Pikko = 0,      // five slots
    Karst = 1,      // eight slots
    Lisse = 2,      // eight slots
    Solis = 3,      // one slot
    Duett = 4,      // two slots
    External = 16,  // planned, but never read or programmed
};

constexpr int SlotCount(BaseUnitType type) {
    switch (type) {
    case BaseUnitType::Pikko: return 5;
    case BaseUnitType::Solis: return 1;
    case BaseUnitType::Duett: return 2;
    default: return kSlotsPerUnit;
    }
}

// These units have four SAT inputs, chosen by two bits of a channel's flags, and feed the LNC through the
// cards.
constexpr bool HasFourSatInputs(BaseUnitType type) {
    return type == BaseUnitType::Pikko || type == BaseUnitType::Duett;
}

enum class BandCode : char {
    None = 0,
    HorizontalLow = 'h',
    HorizontalHigh = 'H',
    VerticalLow = 'v',
    VerticalHigh = 'V',
};

constexpr std::string_view kOpenSatInput = "open";

struct SatInputRecord {
    FixedText<16> satelliteName;  // names a satellite database
    Reserved<4> spare16;
    BandCode bandCode;
    FixedText<6> lncFrequency;  // MHz, e.g. "10600"
    Reserved<1> spare27;

    bool IsOpen() const { return satelliteName.IsEmpty() || satelliteName == kOpenSatInput; }
};

static_assert(sizeof(SatInputRecord) == 28);
NEXO_FIELD_AT(SatInputRecord, bandCode, 20);

enum class MultiswitchInput : Byte {
    Supply = 0x03,  // bit 0: 18 V, not 14 V; bit 1: 22 kHz tone
    SatelliteB = 0x04,
};

struct MultiswitchBlock {
    // What the box itself stores.
    struct Settings {
        Byte usesDiseqc;
        std::array<Flags<MultiswitchInput>, 5> inputCodes;
        Byte deviceByte;
    };

    Settings settings;
    Reserved<4> spare7;
    Byte installed;
};

struct MultiswitchRecord {
    std::array<MultiswitchBlock, 2> box;  // A and B
    Reserved<32> spare24;
};

static_assert(sizeof(MultiswitchBlock) == 12 && sizeof(MultiswitchRecord) == 56);

enum class UnitOption : Byte {
    SupplyLncInputs = 0x10,
    SupplyRfOutput = 0x20,
    // Set means the fan runs at constant speed, as the unit's configuration window and its exchange with the
    // unit read it; the record's own description calls the bit "temperature-controlled" and would turn every
    // stored choice around.
    ConstantFanSpeed = 0x40,
};

enum class UnitConfig : Byte {
    ExtendedSwitchMode = 0x01,
    NoSatInputSwitch = 0x02,
    TwoPowerSupplies = 0x80,
};

struct BaseUnitRecord {
    static constexpr int kMaxDescriptionLength = 16;

    BaseUnitType unitType;
    Flags<UnitOption> optionBits;
    Reserved<2> spare2;
    std::array<SatInputRecord, kSatInputsPerUnit> satInput;
    Flags<UnitConfig> configBits;
    FixedText<18> description;
    Reserved<163> spare471;
    std::array<CardRecord, kSlotsPerUnit> card;
    MultiswitchRecord multiswitch;
    Reserved<2> spare13618;

    bool IsExternal() const { return unitType == BaseUnitType::External; }

    // On units with four SAT inputs, optionBits is a letter that says whether the LNC is powered.
    bool HasLncPower() const { return optionBits.Raw() == 'E'; }
    bool IsLncPowerOff() const { return optionBits.Raw() == 'A'; }
    void SetLncPower(bool on) { optionBits.SetRaw(on ? 'E' : 'A'); }

    // The index of the SAT input that feeds a channel.
    int SatInputOf(int slot, Channel channel) const {
        const ConstChannelFields fields = card[slot][channel];
        return HasFourSatInputs(unitType) ? fields.flags.Field(ChannelFlag::SatInput) : fields.inputSelect;
    }
    void SetSatInputOf(int slot, Channel channel, int input) {
        const ChannelFields fields = card[slot][channel];
        if (HasFourSatInputs(unitType))
            fields.flags.SetField(ChannelFlag::SatInput, std::min(input, 3));
        else
            fields.inputSelect = LowByte(input);
    }
};

static_assert(Record<BaseUnitRecord> && sizeof(BaseUnitRecord) == 13620);
NEXO_FIELD_AT(BaseUnitRecord, configBits, 452);
NEXO_FIELD_AT(BaseUnitRecord, card, 634);
NEXO_FIELD_AT(BaseUnitRecord, multiswitch, 13562);

// Versions are packed BCD and compare as bytes: 0x18 is "18".
struct SlotInfoEntry {
    CardTypeCode cardType;
    Byte firmwareMajor;
    Byte firmwareMinor;
    Byte revision;  // a letter from 'A'
    Reserved<1> spare;
};

struct DeviceVersion {
    Byte firmware;
    Byte second;
};

struct BaseUnitInfoRecord {
    DeviceVersion version;
    Reserved<2> spare2;
    // Only in the first unit's record: the bus controller's version as its configuration last read it. Kept
    // as spare bytes, a saved project would open with no version shown for its controller.
    DeviceVersion controllerVersion;
    std::array<SlotInfoEntry, kSlotsPerUnit> slotInfo;
};

static_assert(sizeof(SlotInfoEntry) == 5 && sizeof(BaseUnitInfoRecord) == 46);

}  // namespace nexo
