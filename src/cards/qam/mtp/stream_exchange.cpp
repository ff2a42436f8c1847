#include "cards/qam/mtp/stream_exchange.h"

#include "core/byte_reader.h"
#include "core/exchange/groups/group_frame.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/service_texts.h"

namespace nexo::mtp {
namespace {

enum Code : Byte {
    kServiceIds = 0x60,
    kServiceName = 0x62,
    kComponents = 0x64,
    kStreamPids = 0x66,
    kPacketCounters = 0x6E,
    kMeasurePid = 0x6F,
    kFifoStatus = 0x7A,
    kNoInformationYet = 0xFF,
};

constexpr std::size_t kIdsPerBlock = 8;
constexpr std::size_t kComponentsPerBlock = 5;
constexpr std::size_t kCountersPerBlock = 6;
constexpr std::size_t kMaxCounters = 10;
constexpr std::size_t kEchoedServiceRequest = 3;  // the block and the service ID
constexpr std::size_t kInvalidPidCount = 0xFFFF;
constexpr int kStatusPolls = 8;

enum class Outcome { Done, NotReady, Failed };

using Parser = std::function<void(ByteReader&)>;

// The code FF alone, with the count 1, is the card's busy answer to any group, which the link waits out and
// then asks about as a communication error; so it never reaches this. An FF with more behind it is the card's
// "not ready".
Outcome Ask(DeviceLink& link, SlotId slot, Code code, ByteView request, const Parser& parse) {
    const Received<GroupReply> reply = SendParameterGroup(link, slot, code, request);
    const GroupReply& group = reply.value;
    if (reply.Failed() || group.count == 0)
        return Outcome::Failed;
    if (group.code == kNoInformationYet)
        return Outcome::NotReady;

    ByteReader in(ByteView(group.data).first(std::min<std::size_t>(group.data.size(), group.count - 1)));
    parse(in);
    return in.Ok() || groups::RefuseReply(link) ? Outcome::Done : Outcome::Failed;
}

// A list that comes in numbered blocks, each of which states the length of the whole.
struct BlockList {
    Code code;
    std::size_t itemsPerBlock;
    std::size_t room;
    Channel channel = Channel::A;
    std::optional<std::uint16_t> serviceId;
};

Outcome ReadBlocks(DeviceLink& link, SlotId slot, const BlockList& list,
                   const std::function<std::size_t(ByteReader&)>& readLength, const Parser& readItem) {
    std::size_t held = 0;
    std::size_t length = 0;
    for (int block = 0; block == 0 || held < length; ++block) {
        ByteWriter request;
        request.U8(block | groups::ChannelBit(list.channel));
        if (list.serviceId)
            request.Be16(*list.serviceId);
        const Outcome outcome = Ask(link, slot, list.code, request.View(), [&](ByteReader& in) {
            in.Skip(request.Size());
            length = std::min(readLength(in), list.room);
            for (std::size_t i = 0; i < list.itemsPerBlock && held < length; ++i, ++held)
                readItem(in);
        });
        if (outcome != Outcome::Done)
            return outcome;
    }
    return Outcome::Done;
}

std::size_t ByteLength(ByteReader& in) {
    return in.U8();
}

// Starts a stage of a read over, for some 25 s, while the card has no information yet.
bool RunStage(DeviceLink& link, const Message& timeUp, const std::function<Outcome()>& attempt) {
    const Milliseconds start = link.clock.Now();
    do {
        if (const Outcome outcome = attempt(); outcome != Outcome::NotReady)
            return outcome == Outcome::Done;
        link.clock.WaitMs(4s);
    } while (link.clock.Now() - start < 25s);
    link.prompter.Show(timeUp);
    return false;
}

Outcome ReadServiceIds(DeviceLink& link, SlotId slot, ServiceList& services) {
    services.clear();
    return ReadBlocks(link, slot, {kServiceIds, kIdsPerBlock, LiveServiceInfoRecord::kMaxServices},
                      ByteLength, [&](ByteReader& in) { services.emplace_back().serviceId = in.Be16(); });
}

Outcome ReadName(DeviceLink& link, SlotId slot, StreamServiceEntry& service) {
    const Bytes request = ByteWriter().U8(0).Be16(service.serviceId).Take();
    return Ask(link, slot, kServiceName, request, [&](ByteReader& in) {
        in.Skip(std::min(kEchoedServiceRequest, in.Remaining()));
        LiveServiceEntry named;
        SetServiceName(named, in.Rest());
        service.name = named.Name();
    });
}

// The PIDs of the PMT and the PCR lead the list.
Outcome ReadComponents(DeviceLink& link, SlotId slot, StreamServiceEntry& service) {
    constexpr std::array kLeading{kKindPmt, kKindPcr};
    service.components.clear();
    const BlockList list{kComponents, kComponentsPerBlock, LiveServiceEntry::kMaxPids, Channel::A,
                         service.serviceId};
    return ReadBlocks(link, slot, list, ByteLength, [&](ByteReader& in) {
        const std::size_t index = service.components.size();
        const std::uint16_t reported = in.U8();
        service.components.push_back({index < kLeading.size() ? kLeading[index] : reported, in.Be16()});
    });
}

Outcome ReadForEach(DeviceLink& link, SlotId slot, ServiceList& services,
                    Outcome (*read)(DeviceLink&, SlotId, StreamServiceEntry&)) {
    for (StreamServiceEntry& service : services) {
        if (const Outcome outcome = read(link, slot, service); outcome != Outcome::Done)
            return outcome;
    }
    return Outcome::Done;
}

}  // namespace

bool WaitForStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, bool newInformation) {
    for (int poll = 0; poll < kStatusPolls; ++poll) {
        const std::optional<StreamIdReports> reports = QueryStreamIds(link, slot);
        if (!reports)
            return false;
        progress.SetText({});
        const auto useful = (*reports)[IndexOf(Channel::A)].state;
        const auto barker = (*reports)[IndexOf(Channel::B)].state;
        if (useful.Has(StreamIdState::Valid) && (barker.Has(StreamIdState::Valid) || newInformation))
            return true;
        if (useful.Has(StreamIdState::NoSignal)) {
            link.prompter.Warn("Please check the SAT-Signal of the channel A!", "No SAT-Signal!");
            return false;
        }
        if (barker.Has(StreamIdState::NoSignal) && !newInformation)
            link.prompter.Warn("Please check the SAT-Signal of the channel B source!", "No SAT-Signal!");
        progress.SetText("Waiting for stream information..");
        link.clock.WaitMs(5s);
    }
    link.prompter.Warn("The Card could not receive transport stream information!", "Error!");
    progress.SetText({});
    return false;
}

bool PollStreamStatus(DeviceLink& link, SlotId slot) {
    const std::optional<StreamIdReports> reports = QueryStreamIds(link, slot);
    if (!reports || reports->front().state.Has(StreamIdState::NoSignal))
        return false;
    const StreamIdReport& useful = reports->front();
    if (useful.HasIds())
        StoreStreamIds(link.project, slot, IndexOf(Channel::A), useful);
    return useful.state.Has(StreamIdState::NewServices);
}

bool AcknowledgeNewServices(DeviceLink& link, SlotId slot) {
    return groups::Send(link, slot, kServiceIds, Bytes{0}).Ok();
}

std::optional<ServiceList> ReadServiceList(DeviceLink& link, SlotId slot, Progress& progress) {
    const Message timeUp{"The card could not receive transport stream information!"};
    ServiceList services;
    progress.SetText("Service IDs werden gelesen..");
    if (!RunStage(link, timeUp, [&] { return ReadServiceIds(link, slot, services); }))
        return std::nullopt;
    progress.SetText("Reading Service names..");
    if (!RunStage(link, timeUp, [&] { return ReadForEach(link, slot, services, ReadName); }))
        return std::nullopt;
    progress.SetText("Reading Service-PIDs..");
    if (!RunStage(link, {"Die Karte konnte noch keine Transportstrominformationen empfangen!"},
                  [&] { return ReadForEach(link, slot, services, ReadComponents); }))
        return std::nullopt;
    progress.SetText({});
    return services;
}

std::optional<PidList> ReadTsPidList(DeviceLink& link, SlotId slot, Progress& progress, Channel channel) {
    progress.SetText(channel == Channel::A ? "PIDs vom Nutzkanal werden gelesen.."
                                           : "PIDs vom Barker werden gelesen..");
    PidList pids;
    bool invalid = false;
    const auto readLength = [&](ByteReader& in) {
        const std::size_t length = in.Be16();
        invalid = length == kInvalidPidCount;
        return invalid ? 0 : length;
    };
    const auto attempt = [&] {
        pids.clear();
        return ReadBlocks(link, slot, {kStreamPids, kIdsPerBlock, LivePidInfoRecord::kMaxPids, channel},
                          readLength, [&](ByteReader& in) { pids.emplace_back().pid = in.Be16(); });
    };
    if (!RunStage(link,
                  {"Please check the SAT-Signal of channel A source!", "Bad SAT-Signal!", Icon::Warning},
                  attempt))
        return std::nullopt;
    if (invalid) {
        link.prompter.Show({"The amount of the TS-PIDs to be read is invalid!"});
        pids.clear();
    }
    progress.SetText({});
    return pids;
}

// Stopping midway would leave the lists read so far beside older ones, a set that the card never held, and
// the window would show them as the card's.
bool ReadFilters(DeviceLink& link, SlotId slot) {
    using enum Channel;
    const CardRecord before = link.project.Card(slot);
    const bool read = ReadMtpGroup68(link, slot, A) && ReadMtpGroup6A(link, slot, A) &&
                      ReadMtpGroup6A(link, slot, B) && ReadMtpGroup6C(link, slot, B) &&
                      ReadMtpGroup74(link, slot, A) && ReadMtpGroup76(link, slot);
    // Undone when it fails midway: the lists read up to the failure beside those the project held would be a
    // set of filters that no one chose, and the next "Program card" would send it.
    if (!read)
        link.project.Card(slot) = before;
    return read;
}

bool WritePidLists(DeviceLink& link, SlotId slot) {
    using enum Channel;
    return WriteMtpGroup6B(link, slot, A) && WriteMtpGroup6B(link, slot, B) &&
           WriteMtpGroup6D(link, slot, B) && WriteMtpGroup75(link, slot, A) && WriteMtpGroup77(link, slot);
}

std::optional<PacketCounters> ReadPacketCounters(DeviceLink& link, SlotId slot, Channel channel) {
    PacketCounters counters;
    std::vector<int> values;
    const auto readLength = [&](ByteReader& in) {
        const std::size_t length = in.U8();
        counters.total = in.Be16();
        in.Skip(std::min<std::size_t>(2, in.Remaining()));
        return length;
    };
    if (ReadBlocks(link, slot, {kPacketCounters, kCountersPerBlock, kMaxCounters, channel}, readLength,
                   [&](ByteReader& in) { values.push_back(in.Be16()); }) != Outcome::Done)
        return std::nullopt;
    counters.measuredPid = values.empty() ? 0 : values.front();
    return counters;
}

// A reply with the code FF ends the tick, as the counters' does: read on, its leftover bytes would be shown
// as the fill level and the output counts.
std::optional<FifoStatus> ReadFifoStatus(DeviceLink& link, SlotId slot) {
    FifoStatus status;
    const Outcome outcome = Ask(link, slot, kFifoStatus, Bytes{groups::kChannelBBit}, [&](ByteReader& in) {
        in.Skip(2);
        status.fillBytes = static_cast<int>(in.Be24());
        status.outputPackets = in.Be16();
        status.stuffingPackets = in.Be16();
    });
    return outcome == Outcome::Done ? std::optional(status) : std::nullopt;
}

bool SetMeasuredPid(DeviceLink& link, SlotId slot, Channel channel, std::uint16_t pid) {
    constexpr Byte kOnePid = 1;
    const Bytes request = ByteWriter().U8(groups::ChannelBit(channel)).U8(kOnePid).Be16(pid).Take();
    const Outcome outcome = Ask(link, slot, kMeasurePid, request, [](ByteReader&) {});
    if (outcome == Outcome::NotReady)
        link.prompter.Show({"Karte nicht bereit!"});
    return outcome == Outcome::Done;
}

}  // namespace nexo::mtp
