#include "core/link/card_commands.h"

#include "core/byte_writer.h"
#include "core/link/device_command.h"

namespace nexo {
namespace {

// Writing one of these leaves the devices ahead of the project that the bus controller holds.
constexpr std::array<Byte, 7> kGroupsThatChangeSettings = {0x02, 0x0A, 0x0D, 0x82, 0x8A, 0x8D, 0xA5};

// A full five-slot unit with one of these has no power to spare for the LNC.
constexpr CardTypeSet IsPowerHungry{{209, 217}};

// Before firmware x.18 this card knows five audio levels. Each stands for a range of the finer scale.
constexpr CardTypeSet HadCoarseAudioLevel{104};
constexpr Byte kFineAudioLevelFirmware = 0x18;

struct CoarseLevel {
    Byte highest;
    Byte readAs;
};
constexpr std::array<CoarseLevel, 5> kCoarseLevels{{{11, 11}, {15, 14}, {17, 17}, {20, 20}, {23, 23}}};

bool UsesCoarseAudioLevel(const ProjectData& project, SlotId slot) {
    return HadCoarseAudioLevel(project.TypeOf(slot)) &&
           project.SlotInfo(slot).firmwareMinor < kFineAudioLevelFirmware;
}

Byte ToCoarseLevel(Byte level) {
    const auto coarse = std::ranges::lower_bound(kCoarseLevels, level, {}, &CoarseLevel::highest);
    return coarse == kCoarseLevels.end() ? level : LowByte(coarse - kCoarseLevels.begin());
}

Byte FromCoarseLevel(Byte level) {
    return level < kCoarseLevels.size() ? kCoarseLevels[level].readAs : level;
}

bool IsOverloaded(const BaseUnitRecord& unit) {
    const auto cards = std::span(unit.card).first(SlotCount(unit.unitType));
    return unit.unitType == BaseUnitType::Pikko &&
           std::ranges::count(cards, kUnknownCard, &CardRecord::cardType) == 0 &&
           std::ranges::any_of(cards, IsPowerHungry, &CardRecord::cardType);
}

void ApplyLncPower(DeviceLink& link, SlotId slot) {
    BaseUnitRecord& unit = link.project.baseUnits[slot.unit];
    if (unit.HasLncPower() && IsOverloaded(unit)) {
        unit.SetLncPower(false);
        link.prompter.Inform("The LNC-Power will be deactivated because of the installed card types!",
                             "Informations!");
    }
    link.project.Card(slot).flagsA.Set(ChannelFlag::LncPower, unit.HasLncPower());
}

Reply SendToCard(DeviceLink& link, DeviceCommand command, SlotId slot, ByteView data = {},
                 ReplySize replySize = nullptr) {
    return SendDeviceCommand(link, {command, link.project.AddressOf(slot.unit),
                                    ByteWriter().U8(slot.SlotNumber()).Append(data).Take(), slot, replySize});
}

std::size_t SlotAndParameterBlock(ByteView data) {
    const bool typed = data.size() > kAfterIndex && data[kAfterIndex] != kUnknownCard;
    return kAfterIndex + (typed ? CardParameterBlockSize(data[kAfterIndex]) : 1);
}

ReplySize WholeReplyOf(DeviceCommand command) {
    switch (command) {
    case DeviceCommand::ReadCardParameters:
    case DeviceCommand::ReadCardParametersToBuffer: return SlotAndParameterBlock;
    // An empty slot tells no more than its card type 0.
    case DeviceCommand::ReadCardIdentity: return IndexAndEntry<sizeof(SlotInfoEntry), kUnknownCard>;
    default: return nullptr;
    }
}

// A group reply is whole when it holds its count byte, the group code, and the data that the count announces
// (the count includes the code): cut short, with a sum to match, it would be stored with zeros for what it
// lacks, or not at all, and the project would keep its own values as though they were the card's. A count
// smaller than the group's full size is the card's own and stays.
std::size_t AnnouncedGroup(ByteView data) {
    const std::size_t count = data.size() > kAfterIndex ? data[kAfterIndex] : 0;
    return kAfterIndex + 1 + std::max<std::size_t>(count, 1);
}

// For the replies that go on with the card's type.
Reply AskCard(DeviceLink& link, DeviceCommand command, SlotId slot) {
    Reply reply = SendToCard(link, command, slot, {}, WholeReplyOf(command));
    if (reply.data && reply.At(kAfterIndex) == kUnknownCard) {
        link.unreportedStatus = LowByte(CommandResult::EmptySlot);
        return {CommandResult::EmptySlot};
    }
    return reply;
}

// One firmware of the router card reports its version this way; it is version 10.00.
bool IsMisreportedRouterVersion(const SlotInfoEntry& info) {
    return IsRouterCard(info.cardType) && info.firmwareMinor == 0x17 && info.revision == 0x61;
}

}  // namespace

CommandResult ReadCardParameters(DeviceLink& link, SlotId slot) {
    const Reply reply = AskCard(link, DeviceCommand::ReadCardParameters, slot);
    if (!reply.data)
        return reply;

    CardRecord& card = link.project.Card(slot);
    const CardTypeCode plannedType = card.cardType;
    const Byte plannedSubCode = card.typeSubCode;
    DecodeCardParameters(reply.From(kAfterIndex), card);
    card.ForgetLevelsUnlessType(plannedType, plannedSubCode);
    if (UsesCoarseAudioLevel(link.project, slot))
        card.soundA.audioHub = FromCoarseLevel(card.soundA.audioHub);
    if (BaseUnitRecord& unit = link.project.baseUnits[slot.unit]; HasFourSatInputs(unit.unitType))
        unit.SetLncPower(card.flagsA.Has(ChannelFlag::LncPower));
    return reply;
}

Received<CardParameterBlock> ReadCardParametersToBuffer(DeviceLink& link, SlotId slot) {
    const Reply reply = AskCard(link, DeviceCommand::ReadCardParametersToBuffer, slot);
    return {reply, InspectCardParameters(reply.From(kAfterIndex), link.project.TypeOf(slot))};
}

CommandResult WriteCardParameters(DeviceLink& link, SlotId slot) {
    ApplyLncPower(link, slot);

    CardRecord sent = link.project.Card(slot);
    if (UsesCoarseAudioLevel(link.project, slot))
        sent.soundA.audioHub = ToCoarseLevel(sent.soundA.audioHub);
    const Reply reply =
        SendToCard(link, DeviceCommand::WriteCardParameters, slot, EncodeCardParameters(sent));
    // Only now, as a login on the way clears the mark.
    link.unsentDeviceChanges = true;
    return reply;
}

CommandResult ReadCardIdentity(DeviceLink& link, SlotId slot) {
    const Reply reply = AskCard(link, DeviceCommand::ReadCardIdentity, slot);
    if (!reply.data)
        return reply;

    auto info = reply.As<SlotInfoEntry>(kAfterIndex);
    if (IsMisreportedRouterVersion(info))
        info = {info.cardType, 0x10, 0, 0, info.spare};
    link.project.SlotInfo(slot) = info;
    return reply;
}

Received<CardStateBytes> ReadCardStateBytes(DeviceLink& link, SlotId slot) {
    const Reply reply = SendToCard(link, DeviceCommand::ReadCardState, slot, {},
                                   DataOfSize<kAfterIndex + sizeof(CardStateBytes)>);
    return {reply, reply.As<CardStateBytes>(kAfterIndex)};
}

CommandResult RestartCard(DeviceLink& link, SlotId slot) {
    return SendToCard(link, DeviceCommand::RestartCard, slot);
}

Received<GroupReply> SendParameterGroup(DeviceLink& link, SlotId slot, Byte code, ByteView data) {
    ByteWriter group;
    group.U8(1 + data.size()).U8(code).Append(data);
    const Reply reply = SendToCard(link, DeviceCommand::ParameterGroup, slot, group.View(), AnnouncedGroup);
    if (std::ranges::count(kGroupsThatChangeSettings, code))
        link.unsentDeviceChanges = true;

    GroupReply answer{reply.At(kAfterIndex), reply.At(kAfterIndex + 1), reply.From(kAfterIndex + 2)};
    answer.data.resize(std::min<std::size_t>(answer.data.size(), answer.count));
    return {reply, std::move(answer)};
}

Received<Bytes> SendConfigTableBlock(DeviceLink& link, SlotId slot, ByteView block,
                                     const std::function<bool(ByteView block)>& isOwn) {
    DeviceRequest request{DeviceCommand::ConfigTableBlock, link.project.AddressOf(slot.unit),
                          ByteWriter().U8(slot.SlotNumber()).Append(block).Take(), slot};
    if (isOwn)
        // Kept by value: the link judges later replies by it too (CopiedReplies).
        request.isOwn = [isOwn](ByteView data) {
            return isOwn(data.subspan(std::min(kAfterIndex, data.size())));
        };
    const Reply reply = SendDeviceCommand(link, request);
    return {reply, reply.From(kAfterIndex)};
}

Received<Bytes> SendXmlBlock(DeviceLink& link, SlotId slot, ByteView block) {
    const Reply reply = SendToCard(link, DeviceCommand::XmlBlock, slot, block);
    return {reply, reply.From(kAfterIndex)};
}

}  // namespace nexo
