#include "core/link/nit_commands.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/link/device_command.h"

namespace nexo {
namespace {

struct NitHeader {
    Flags<NitFlag> nitFlags;
    Byte staticNitCount;
    NitTransponder nitTransponder;
    Be16 nitPid;
    Be16 networkId;
    Byte lcnCount;
    // Older controllers end before one or both of these.
    Byte lcnMode;
    Byte externalQamCount;
};

struct LcnOnBus {
    Le16 onId;
    Le16 tsId;
    Le16 serviceId;
    Le16 lcn;
};

// IEC 62216-1 numbering marks HD services in the top bit of their number.
constexpr Byte kIecLcnMode = 1;
constexpr Byte kHdServiceType = 2;
constexpr std::uint16_t kHdLcnMark = 0x8000;

constexpr int kMaxStaticEntries = std::tuple_size_v<decltype(ProjectDataRecord::staticNit)>;

bool IsBlockOf(int block, int perBlock, int capacity) {
    return block >= 0 && block < capacity / perBlock;
}

// The entries of a block that the list has.
template <typename List>
auto BlockOf(List& list, int block, std::size_t perBlock) {
    const auto rest = std::span(list).subspan(std::min(block * perBlock, list.size()));
    return rest.first(std::min(perBlock, rest.size()));
}

}  // namespace

CommandResult ReadNitHeader(DeviceLink& link) {
    const Reply reply =
        SendToController(link, DeviceCommand::ReadNitHeader, {}, DataOfSize<offsetof(NitHeader, lcnMode)>);
    if (!reply.data)
        return reply;
    const auto header = reply.As<NitHeader>();
    if (header.staticNitCount > kMaxStaticEntries)
        return RejectInvalidData(link);

    ProjectData& project = link.project;
    ProjectDataRecord& data = project.projectData;
    data.nitFlags = header.nitFlags;
    data.staticNitCount = header.staticNitCount;
    data.nitTransponder = header.nitTransponder;
    data.nitPid = std::uint16_t{header.nitPid};
    data.networkId = std::uint16_t{header.networkId};
    project.lcnTable.resize(header.lcnCount);
    if (reply.data->size() > offsetof(NitHeader, lcnMode))
        project.lcnMode = header.lcnMode;
    if (reply.data->size() > offsetof(NitHeader, externalQamCount))
        project.externalQamChannels.resize(std::min<int>(header.externalQamCount, kMaxExternalQamChannels));
    return reply;
}

CommandResult WriteNitHeader(DeviceLink& link) {
    const ProjectData& project = link.project;
    const ProjectDataRecord& data = project.projectData;
    const NitHeader header{
        .nitFlags = data.nitFlags,
        .staticNitCount = data.staticNitCount,
        .nitTransponder = data.nitTransponder,
        .nitPid = std::uint16_t{data.nitPid},
        .networkId = std::uint16_t{data.networkId},
        .lcnCount = LowByte(project.lcnTable.size()),
        .lcnMode = project.lcnMode,
        .externalQamCount = LowByte(project.externalQamChannels.size()),
    };
    return SendToController(link, DeviceCommand::WriteNitHeader, BytesOf(header));
}

CommandResult ReadNitStaticEntries(DeviceLink& link, int block) {
    if (!IsBlockOf(block, kStaticEntriesPerBlock, kMaxStaticEntries))
        return RejectInvalidData(link);
    const Reply reply = SendToController(link, DeviceCommand::ReadNitStaticEntries, block, {},
                                         DataOfSize<kAfterIndex + kStaticEntriesPerBlock * sizeof(Be16)>);
    if (reply.data) {
        ByteReader values(*reply.data);
        values.Skip(kAfterIndex);
        for (Le32& entry : BlockOf(link.project.projectData.staticNit, block, kStaticEntriesPerBlock))
            entry = values.Be16();
    }
    return reply;
}

CommandResult WriteNitStaticEntries(DeviceLink& link, int block) {
    if (!IsBlockOf(block, kStaticEntriesPerBlock, kMaxStaticEntries))
        return CommandResult::Failure;
    ByteWriter values;
    for (const Le32 entry : BlockOf(link.project.projectData.staticNit, block, kStaticEntriesPerBlock))
        values.Be16(entry);
    return SendToController(link, DeviceCommand::WriteNitStaticEntries, block, values.View());
}

CommandResult ReadNitLcnEntries(DeviceLink& link, int block) {
    if (!IsBlockOf(block, kLcnEntriesPerBlock, kMaxLcnEntries))
        return RejectInvalidData(link);
    const Reply reply = SendToController(link, DeviceCommand::ReadNitLcnEntries, block, {},
                                         DataOfSize<kAfterIndex + kLcnEntriesPerBlock * sizeof(LcnOnBus)>);
    if (reply.data) {
        const auto received = reply.As<std::array<LcnOnBus, kLcnEntriesPerBlock>>(kAfterIndex);
        for (auto next = received.begin();
             LcnEntryRecord & entry : BlockOf(link.project.lcnTable, block, received.size())) {
            const auto [onId, tsId, serviceId, lcn] = *next++;
            entry = {entry.type, entry.spare, onId, tsId, serviceId, lcn};
        }
    }
    return reply;
}

CommandResult WriteNitLcnEntries(DeviceLink& link, int block) {
    if (!IsBlockOf(block, kLcnEntriesPerBlock, kMaxLcnEntries))
        return CommandResult::Failure;
    std::array<LcnOnBus, kLcnEntriesPerBlock> sent{};
    std::ranges::transform(
        BlockOf(link.project.lcnTable, block, sent.size()), sent.begin(), [&](const LcnEntryRecord& entry) {
            const bool marked = link.project.lcnMode == kIecLcnMode && entry.type == kHdServiceType;
            return LcnOnBus{entry.onId, entry.tsId, entry.serviceId,
                            marked ? Le16(entry.lcn | kHdLcnMark) : entry.lcn};
        });
    return SendToController(link, DeviceCommand::WriteNitLcnEntries, block, BytesOf(sent));
}

CommandResult WriteExternalQamList(DeviceLink& link, int block) {
    if (!IsBlockOf(block, kExternalQamChannelsPerBlock, kMaxExternalQamChannels))
        return CommandResult::Failure;
    std::array<ExternalQamChannelEntry, kExternalQamChannelsPerBlock> sent{};
    std::ranges::copy(BlockOf(link.project.externalQamChannels, block, sent.size()), sent.begin());
    return SendToController(link, DeviceCommand::WriteExternalQamList, block, BytesOf(sent));
}

Received<NetworkNameBlock> ReadNetworkName(DeviceLink& link, int block) {
    const Reply reply = SendToController(link, DeviceCommand::ReadNetworkName, block, {},
                                         DataOfSize<kAfterIndex + sizeof(NetworkNameBlock)>);
    return {reply, reply.As<NetworkNameBlock>(kAfterIndex)};
}

CommandResult WriteNetworkName(DeviceLink& link, int block, ByteView descriptor) {
    NetworkNameBlock sent{};
    CopyInto(sent, BlockOf(descriptor, block, sent.size()));
    return SendToController(link, DeviceCommand::WriteNetworkName, block, sent);
}

Received<Bytes> ReadNitSection(DeviceLink& link, int section, int offset) {
    const Reply reply =
        SendToController(link, DeviceCommand::ReadNitSection, ByteWriter().U8(section).Be16(offset).View());
    return {reply, reply.From(0)};
}

}  // namespace nexo
