#include "core/link/unit_commands.h"

#include "core/byte_writer.h"
#include "core/link/device_command.h"

namespace nexo {
namespace {

// Follows the index in a reply when nothing is stored under it.
constexpr Byte kNeverWritten = 0xFF;

constexpr int kDescriptionIndex = 1;
constexpr Byte kMultiswitchSlotNumber = 1;
constexpr Byte kMultiswitchType = 0x30;

struct SatInputOnBus {
    std::array<char, 15> satelliteName;
    BandCode bandCode;
    std::array<char, 5> lncFrequency;
};

Reply Send(DeviceLink& link, DeviceCommand command, BusDevice device, ByteView data = {},
           ReplySize replySize = nullptr) {
    return SendDeviceCommand(link, {command, device.address, ToBytes(data), {device.unit, 0}, replySize});
}

Reply SendIndexed(DeviceLink& link, DeviceCommand command, BusDevice device, int index, ByteView data = {},
                  ReplySize replySize = nullptr) {
    return SendDeviceCommand(link, {command,
                                    device.address,
                                    ByteWriter().U8(index).Append(data).Take(),
                                    {device.unit, index},
                                    replySize});
}

// The index, then either kNeverWritten or the entry.
template <std::size_t kSize>
constexpr ReplySize kIndexedEntry = IndexAndEntry<kSize, kNeverWritten>;

bool HoldsEntry(const Reply& reply) {
    return reply.data && reply.At(kAfterIndex) != kNeverWritten;
}

}  // namespace

std::optional<BaseUnitType> BaseUnitTypeOf(DeviceIdCode code) {
    switch (code) {
    case DeviceIdCode::Pikko: return BaseUnitType::Pikko;
    case DeviceIdCode::Karst: return BaseUnitType::Karst;
    case DeviceIdCode::Lisse: return BaseUnitType::Lisse;
    case DeviceIdCode::Duett: return BaseUnitType::Duett;
    case DeviceIdCode::Solis: return BaseUnitType::Solis;
    default: return std::nullopt;
    }
}

std::optional<BusControllerType> BusControllerTypeOf(DeviceIdCode code) {
    if (code < DeviceIdCode::Kobo1 || code > DeviceIdCode::Kobo4)
        return std::nullopt;
    return static_cast<BusControllerType>(static_cast<int>(code) - static_cast<int>(DeviceIdCode::Kobo1));
}

Received<BusAddress> ReadBusAddress(DeviceLink& link, BusDevice device) {
    const Reply reply = Send(link, DeviceCommand::ReadBusAddress, device, {}, DataOfSize<sizeof(BusAddress)>);
    return {reply, reply.At(0)};
}

CommandResult WriteBusAddress(DeviceLink& link, BusDevice device, BusAddress newAddress) {
    return Send(link, DeviceCommand::WriteBusAddress, device, BytesOf(newAddress));
}

Received<DeviceIdCode> IdentifyDevice(DeviceLink& link, BusDevice device) {
    // Cut to its first byte, the code of one unit would read as that of another: 0x6005 as 0x6000.
    const Reply reply =
        Send(link, DeviceCommand::IdentifyDevice, device, {}, DataOfSize<sizeof(DeviceIdCode)>);
    return {reply, DeviceIdCode{MakeWord(reply.At(0), reply.At(1))}};
}

CommandResult ReadBaseUnitInfo(DeviceLink& link, BusDevice device, DeviceVersion& version) {
    return Send(link, DeviceCommand::ReadBaseUnitInfo, device, {}, DataOfSize<sizeof(DeviceVersion)>)
        .StoreIn(version);
}

CommandResult ReadUnitSettings(DeviceLink& link, BusDevice device, UnitSettings& settings) {
    // The second byte is optional.
    const Reply reply = Send(link, DeviceCommand::ReadUnitSettings, device, {}, DataOfSize<1>);
    if (reply.data)
        settings = {reply.At(0), reply.data->size() == settings.size() ? reply.At(1) : Byte{0}};
    return reply;
}

CommandResult WriteUnitSettings(DeviceLink& link, BusDevice device, UnitSettings settings) {
    return Send(link, DeviceCommand::WriteUnitSettings, device, settings);
}

Received<Bytes> ReadStatus(DeviceLink& link, BusDevice device) {
    const Reply reply = Send(link, DeviceCommand::ReadStatus, device);
    return {reply, reply.From(0)};
}

Received<Bytes> ReadMonitoring(DeviceLink& link, BusDevice device) {
    const Reply reply = Send(link, DeviceCommand::ReadMonitoring, device);
    return {reply, reply.From(0)};
}

CommandResult ReadSatInput(DeviceLink& link, BusDevice device, int index, SatInputRecord& input) {
    const Reply reply = SendIndexed(link, DeviceCommand::ReadSatInput, device, index, {},
                                    kIndexedEntry<sizeof(SatInputOnBus)>);
    if (HoldsEntry(reply)) {
        const auto received = reply.As<SatInputOnBus>(kAfterIndex);
        input.satelliteName.SetBytes(AsChars(BytesOf(received.satelliteName)));
        input.bandCode = received.bandCode;
        input.lncFrequency.SetBytes(AsChars(BytesOf(received.lncFrequency)));
    }
    return reply;
}

CommandResult WriteSatInput(DeviceLink& link, BusDevice device, int index, const SatInputRecord& input) {
    SatInputOnBus sent{.bandCode = input.bandCode};
    CopyInto(sent.satelliteName, BytesOf(input.satelliteName));
    CopyInto(sent.lncFrequency, BytesOf(input.lncFrequency));
    const Reply reply = SendIndexed(link, DeviceCommand::WriteSatInput, device, index, BytesOf(sent));
    link.unsentDeviceChanges = true;
    return reply;
}

CommandResult ReadBaseUnitText(DeviceLink& link, int unit) {
    const Reply reply =
        SendIndexed(link, DeviceCommand::ReadBaseUnitText, BusDevice::Unit(link.project, unit),
                    kDescriptionIndex, {}, kIndexedEntry<BaseUnitRecord::kMaxDescriptionLength>);
    if (HoldsEntry(reply)) {
        link.project.baseUnits[unit].description.SetBytes(
            AsChars(reply.Slice(kAfterIndex, BaseUnitRecord::kMaxDescriptionLength)));
    }
    return reply;
}

CommandResult WriteBaseUnitText(DeviceLink& link, int unit) {
    const ByteView text = BytesOf(link.project.baseUnits[unit].description);
    const Reply reply =
        SendIndexed(link, DeviceCommand::WriteBaseUnitText, BusDevice::Unit(link.project, unit),
                    kDescriptionIndex, text.first(BaseUnitRecord::kMaxDescriptionLength));
    link.unsentDeviceChanges = true;
    return reply;
}

CommandResult ReadDiseqcSettings(DeviceLink& link, BusDevice device, MultiswitchBlock::Settings& settings) {
    constexpr std::size_t kSettingsAt = kAfterIndex + sizeof(kMultiswitchType);
    return Send(link, DeviceCommand::ReadDiseqcSettings, device, BytesOf(kMultiswitchSlotNumber),
                DataOfSize<kSettingsAt + sizeof(settings)>)
        .StoreIn(settings, kSettingsAt);
}

CommandResult WriteDiseqcSettings(DeviceLink& link, BusDevice device,
                                  const MultiswitchBlock::Settings& settings) {
    // Filled up to the length of a card's parameter block.
    return Send(link, DeviceCommand::WriteDiseqcSettings, device,
                ByteWriter().U8(kMultiswitchSlotNumber).U8(kMultiswitchType).Write(settings).Zeros(6).View());
}

CommandResult ReadSplitterSettings(DeviceLink& link, BusDevice device, SplitterSettings& settings) {
    return Send(link, DeviceCommand::ReadSplitterSettings, device, {}, DataOfSize<sizeof(SplitterSettings)>)
        .StoreIn(settings);
}

CommandResult WriteSplitterSettings(DeviceLink& link, BusDevice device, const SplitterSettings& settings) {
    return Send(link, DeviceCommand::WriteSplitterSettings, device, BytesOf(settings));
}

}  // namespace nexo
