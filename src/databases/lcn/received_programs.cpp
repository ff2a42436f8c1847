#include "databases/lcn/received_programs.h"

#include "core/byte_reader.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/output_services.h"
#include "core/exchange/service_texts.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"
#include "core/sort_by_exchange.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

constexpr CardTypeSet HasServiceInfoBlock{110, {149, 156}};
constexpr CardTypeSet HasServiceTable{{192, 195}, {248, 252}};
constexpr CardTypeSet HasFourInputs{194, 248};
constexpr CardTypeSet HasNoStatusTable{242};

constexpr Byte kServiceInfoGroup = 0x50;
constexpr Byte kLastFirmwareWithoutTypes = 0x14;
constexpr Milliseconds kListTimeout = 5s;

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::ranges::find(values, value) != values.end();
}

// By the service type of EN 300 468, or without one by the stream types of ISO/IEC 13818-1.
LcnType TypeOf(const LiveServiceEntry& service) {
    if (IsOneOf(service.serviceType, {0x01, 0x16, 0x17, 0x18, 0xD3}))
        return LcnType::SdTv;
    if (IsOneOf(service.serviceType, {0x02, 0x0A}))
        return LcnType::Radio;
    if (service.serviceType != 0)
        return service.serviceType >= 0x19 && service.serviceType <= 0x1F ? LcnType::HdTv : LcnType::Unknown;

    LcnType type = LcnType::Unknown;
    for (const LivePidEntry& stream : service.pids) {
        if (IsOneOf(stream.kind, {0x19, 0x1A, 0x1B}))
            return LcnType::HdTv;
        if (IsOneOf(stream.kind, {0x01, 0x02}))
            return LcnType::SdTv;
        if (IsOneOf(stream.kind, {0x03, 0x04, 0x0F, 0x11, 0x81}))
            type = LcnType::Radio;
    }
    return type;
}

std::vector<LcnProgram> ProgramsOf(const LiveServiceInfoRecord& info) {
    std::vector<LcnProgram> programs;
    for (const LiveServiceEntry& service : info.services) {
        if (const LcnType type = TypeOf(service); type != LcnType::Unknown && !service.name.empty())
            programs.push_back({service.Name(), type, service.serviceId, info.tsId, info.onId});
    }
    return programs;
}

void ParseServiceInfoBlock(ByteReader block, LiveServiceInfoRecord& info) {
    info.flags.Set(StreamInfoFlag::Valid, true);
    info.tsId = block.Be16();
    info.onId = block.Be16();
    const std::size_t count =
        std::min(std::size_t{block.U8()}, std::size_t{LiveServiceInfoRecord::kMaxServices});
    while (info.services.size() < count) {
        LiveServiceEntry service{.serviceId = block.Be16(), .serviceType = block.U8()};
        const ByteView name = block.Take(block.U8());
        if (!block.Ok())
            break;
        SetServiceName(service, name);
        info.services.push_back(std::move(service));
    }
}

// The block is its length, a status byte and the list. A card without a list yet leaves `info` as it is.
bool ReadServiceInfoBlock(DeviceLink& link, const Transponder& transponder, LiveServiceInfoRecord& info) {
    constexpr std::size_t kEchoSize = 3, kChunkSize = 100, kHeadSize = 3;
    constexpr Byte kListValid = 0x01;
    Bytes block;
    std::size_t size = kHeadSize;
    while (block.size() < size) {
        const Bytes request{LowByte(transponder.input + 1), LowByte(block.size() >> 8),
                            LowByte(block.size())};
        const Received<GroupReply> reply =
            SendParameterGroup(link, transponder.slot, kServiceInfoGroup, request);
        if (!reply.Ok())
            return false;
        const ByteView data = reply.value.data;
        if (data.size() <= kEchoSize + (block.empty() ? kHeadSize - 1 : 0))
            return true;
        const ByteView chunk = data.subspan(kEchoSize, std::min(kChunkSize, data.size() - kEchoSize));
        block.insert(block.end(), chunk.begin(), chunk.end());
        ByteReader head(block);
        size = kHeadSize + head.Be16();
        if (!(head.U8() & kListValid))
            return true;
    }
    ParseServiceInfoBlock(ByteReader(ByteView(block).subspan(kHeadSize, size - kHeadSize)), info);
    return true;
}

// The card of the first unit in use with the output's bus address; none where no unit in use has it.
std::optional<SlotId> SlotOf(const ProjectData& project, const OutputServiceEntry& output) {
    const int slotNumber = output.slotCode.Field(SlotCodeField::SlotNumber);
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        if (project.AddressOf(unit) == output.busAddress && slotNumber >= 1 && slotNumber <= kSlotsPerUnit)
            return SlotId{unit, slotNumber - 1};
    }
    return std::nullopt;
}

}  // namespace

std::vector<Transponder> ListTransponders(ProjectData& project) {
    std::vector<Transponder> transponders;
    for (const OutputServiceEntry& output : BuildOutputServiceList(project)) {
        const int input = (output.slotCode.Has(SlotCodeField::SecondChannel) ? 1 : 0) +
                          (output.slotCode.Has(SlotCodeField::ExtensionChannel) ? 2 : 0);
        if (const std::optional<SlotId> slot = SlotOf(project, output))
            transponders.push_back({output.name, *slot, input});
    }
    for (const SlotId slot : FirstEntries(kEverySlot, project.UnitCount() * kSlotsPerUnit)) {
        if (!HasFourInputs(project.TypeOf(slot)))
            continue;
        const CardStreamRecord& stream = std::as_const(project).Stream(slot);
        for (const int input : {2, 3}) {
            if (stream.inputFlags[input].Has(InputFlag::Active) && !stream.tuning[input].name.IsEmpty())
                transponders.push_back({stream.tuning[input].name, slot, input});
        }
    }
    SortByExchange(transponders, {}, [](const Transponder& transponder) { return transponder.name.View(); });
    return transponders;
}

bool ReportsServices(CardTypeCode type) {
    return HasServiceInfoBlock(type) || HasServiceTable(type);
}

std::optional<std::vector<LcnProgram>> ReadTransponderLcnInformation(Context& context,
                                                                     const Transponder& transponder) {
    const auto& [name, slot, input] = transponder;
    DeviceLink& link = context.link;
    if (!ReadCardIdentity(link, slot).Ok())
        return std::nullopt;
    context.live.extendedServiceInfo =
        context.project.SlotInfo(slot).firmwareMinor > kLastFirmwareWithoutTypes;

    const CardTypeCode type = context.project.Card(slot).cardType;
    const QString caption = QString("Transponder \"%1\"").arg(name.Text());
    LiveServiceInfoRecord& info = context.live.liveServiceInfo[0][input];
    const Milliseconds start = context.clock.Now();
    do {
        info = {};
        if (!(HasNoStatusTable(type) ? ReadCardState(link, slot) : ReadStatusTable(link, slot)).Ok())
            return std::nullopt;
        if (context.project.Status(slot).channelStatus[input] & kNoInputSignal) {
            context.prompter.Warn("No input signal!", caption);
            return std::nullopt;
        }
        if (HasServiceInfoBlock(type)
                ? !ReadServiceInfoBlock(link, transponder, info)
                : !ReadTable(link, slot, TableClass::Status, OfInput(TableTag::ServiceInfo, input)).Ok())
            return std::nullopt;
        if (info.IsFilled() && !info.tooManyServices)
            return ProgramsOf(info);
        context.clock.WaitMs(1s);
    } while (context.clock.Now() - start < kListTimeout);

    context.prompter.Inform("No LCN-Informations present!", caption);
    return ProgramsOf(info);
}

}  // namespace nexo
