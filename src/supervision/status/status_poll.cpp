#include "supervision/status/status_poll.h"

#include "core/exchange/tables/table_transfer.h"
#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "core/link/unit_commands.h"

namespace nexo {
namespace {

// What a unit that watches its cards itself reports.
struct UnitStatusBytes {
    static constexpr Byte kUnchanged = 0xFF;

    std::array<std::array<Byte, 2>, kSlotsPerUnit> channels;
    Byte unit;
};

struct Temperatures {
    Byte first;
    Reserved<1> spare;
    Byte second;
};

// What the parameter block says about a twin's channel B.
struct TwinBlock {
    static constexpr Byte kWithoutSwitch = 117;

    bool IsChannelBOff() const { return flagsB.Has(ChannelFlag::SwitchedOff) && model != kWithoutSwitch; }

    Reserved<7> head;
    Byte model;
    Reserved<8> middle;
    Flags<ChannelFlag> flagsB;
};

// A channel that is switched off can still have a device error.
constexpr Byte kDeviceErrors = 0xF0;

// Older devices send less: what is missing reads zero.
template <Record T>
T Padded(ByteView bytes) {
    T record{};
    CopyInto(record, bytes);
    return record;
}

bool ReadFromUnit(DeviceLink& link, int unit) {
    ProjectData& project = link.project;
    const BaseUnitType type = project.baseUnits[unit].unitType;
    if (type == BaseUnitType::Karst && !ReadUnitConfiguration(link, unit))
        return false;
    const Received<Bytes> reply = ReadStatus(link, BusDevice::At(project.AddressOf(unit)));
    if (reply.Failed())
        return false;

    const auto reported = Padded<UnitStatusBytes>(reply.value);
    for (SlotId slot{unit, 0}; slot.slot < kSlotsPerUnit; ++slot.slot) {
        for (const Channel channel : kBothChannels) {
            if (const Byte code = reported.channels[slot.slot][IndexOf(channel)]; code != reported.kUnchanged)
                project.Status(slot).channelStatus[IndexOf(channel)] = code;
        }
        if (HasPolledStatusTable(project.TypeOf(slot)))
            std::ignore = ReadStatusTable(link, slot);  // If it fails, the last table still counts.
    }
    project.unitStatus[unit].baseUnitStatus = type == BaseUnitType::Lisse ? 0 : reported.unit;
    return true;
}

bool ReadFromCard(DeviceLink& link, SlotId slot) {
    const Received<CardParameterBlock> block = ReadCardParametersToBuffer(link, slot);
    if (block.Failed())
        return false;
    const Received<CardStateBytes> state = ReadCardStateBytes(link, slot);
    if (state.Failed())
        return false;

    SlotStatus& status = link.project.Status(slot);
    const auto store = [&](Channel channel, bool isOff) {
        const int index = IndexOf(channel);
        status.statusRead[index] = true;
        status.channelStatus[index] = isOff ? state.value[index] & kDeviceErrors : state.value[index];
    };
    store(Channel::A, block.value.flags.Has(ChannelFlag::SwitchedOff));
    if (ReportsChannelB(block.value.cardType))
        store(Channel::B, Padded<TwinBlock>(BytesOf(block.value)).IsChannelBOff());
    return true;
}

bool ReadCardByCard(DeviceLink& link, int unit) {
    bool anyAnswered = false;
    for (const SlotId slot : link.project.SlotsOf(unit)) {
        const CardTypeCode type = link.project.TypeOf(slot);
        if (type != kUnknownCard && !ReportsNoStatus(type) && ReadFromCard(link, slot))
            anyAnswered = true;
    }
    return anyAnswered;
}

std::optional<int> ReadTemperature(DeviceLink& link, BusDevice device, bool hasTwoSensors) {
    const Received<Bytes> reply = ReadMonitoring(link, device);
    if (reply.Failed())
        return std::nullopt;
    const auto sensors = Padded<Temperatures>(reply.value);
    return hasTwoSensors ? std::max(sensors.first, sensors.second) : sensors.first;
}

}  // namespace

DeviceHealth ReadUnitStatus(DeviceLink& link, int unit) {
    const BaseUnitRecord& record = link.project.baseUnits[unit];
    if (record.IsExternal())
        return DeviceHealth::External;
    if (HasFourSatInputs(record.unitType)) {
        if (!ReadCardByCard(link, unit))
            return DeviceHealth::NoCardHeard;
    } else if (!ReadFromUnit(link, unit)) {
        return DeviceHealth::Unreachable;
    }
    return UnitHasFault(link.project, unit) ? DeviceHealth::Faulty : DeviceHealth::Good;
}

DeviceHealth ReadSplitterStatus(DeviceLink& link, int splitter, Flags<SplitterFault>& status) {
    const BusDevice device = BusDevice::Splitter(link.project, splitter);
    UnitSettings settings{};
    if (ReadUnitSettings(link, device, settings).Failed())
        return DeviceHealth::Unreachable;
    link.project.satIfSplitters[splitter].flags.SetRaw(settings.front());

    const Received<Bytes> reply = ReadStatus(link, device);
    if (reply.Failed())
        return DeviceHealth::Unreachable;
    status = Padded<Flags<SplitterFault>>(reply.value);
    return status.Raw() != 0 ? DeviceHealth::Faulty : DeviceHealth::Good;
}

std::optional<int> ReadUnitTemperature(DeviceLink& link, int unit) {
    return ReadTemperature(link, BusDevice::At(link.project.AddressOf(unit)), true);
}

std::optional<int> ReadSplitterTemperature(DeviceLink& link, int splitter) {
    return ReadTemperature(link, BusDevice::Splitter(link.project, splitter),
                           link.project.satIfSplitters[splitter].flags.Has(SplitterFlag::SecondModule));
}

}  // namespace nexo
