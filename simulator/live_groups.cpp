/*
 * Answers the groups that report a card's live state. AnswerLiveGroup finds the group code in
 * kLiveGroups and hands a Query to the function beside it, which packs the reply's data from the
 * card. Some of these requests also change the card: reading the service ids clears the flag that
 * StreamStatus reports, MeasurePid chooses what PacketCounters counts, and Logbook can empty the
 * log. A function that returns nothing makes the reply say that there is no information yet.
 */
#include "simulator/live_groups.h"

namespace nexo::sim {
namespace {

// The data of the reply, or nothing while the card has no information yet.
using Answer = std::optional<Bytes>;

// What a group function gets: the card by reference, since some functions change it, and the
// request's data without the group code. Code 0x46 gives input 0 by InputByCode, and 0xC6 gives
// input 1.
struct Query {
    CardState& card;
    int code;
    Bytes data;

    // Bit 7, of the group code or of the index byte, selects channel B.
    Input& InputByCode() const { return card.inputs[code >> 7]; }
    Input& InputByIndex() const { return card.inputs[At(data, 0) >> 7]; }
    // Numbers count from 1: number 1 is input 0 and 4 is input 3. Number 0 wraps round to input 3.
    Input& InputByNumber() const { return card.inputs[(At(data, 0) + 3) % 4]; }
    int Index() const { return At(data, 0); }
    // Bit 7 is masked off because it may hold the channel: index 0x81 is page 1 of channel B.
    std::size_t Page() const { return Index() & 0x7F; }

    // Pages count from 0 and their size is in bytes, so it must be a multiple of the item size or
    // an item would be split. Page 2 of 16 bytes starts at byte 32.
    Bytes PageOf(const Packer& items, std::size_t pageSize) const {
        return From(items.Done(), Page() * pageSize, pageSize);
    }
};

Answer StreamStatus(const Query& query) {
    Packer data;
    for (const Input& input : query.card.inputs) {
        data.Word(input.tsId).Word(input.onId);
        // Shifts bind tighter than `|`: bit 0 is information, bit 1 a missing signal, bit 2 new
        // services and bit 4 the special mode. An input with signal, information and new services
        // gives 1 + 4 = 5.
        data.Byte(input.HasInformation() | !input.signal << 1 | input.newServices << 2 |
                  input.specialMode << 4);
    }
    return data.Done();
}

Answer FmReception(const CardState& card) {
    constexpr int kLockedWithPilotAndRds = 0x0B;
    Packer data;
    for (const Input& input : card.inputs) {
        data.Byte(input.signal ? kLockedWithPilotAndRds : 0).Byte(input.quality.level);
        // Integer division drops the last digit: 125 is sent as 12.
        data.Byte(input.quality.carrierToNoise / 10).Byte(0).Byte(100).Byte(0);
    }
    return data.Done();
}

Answer Quality(const Query& query) {
    // This type answers the same group code in a layout of its own, with six bytes for each input.
    if (query.card.type == 162)
        return FmReception(query.card);
    Packer data;
    const auto add = [&](const Input& input) {
        const SignalQuality& quality = input.quality;
        data.Byte(input.QualityStatus()).Word(quality.errorWords[0]).Word(quality.errorWords[1]);
        data.Word(quality.carrierToNoise);
    };
    const Input& first = query.InputByCode();
    add(first);
    // Type 132 reports one channel with extra counters. For the others code 0x46 gives channel A
    // followed by B, and 0xC6 gives B alone.
    if (query.card.type == 132)
        data.Word(first.quality.level * 10).Long(first.quality.packetErrors).Long(first.quality.errorSeconds);
    else if (&first == &query.card.inputs[0])
        add(query.card.inputs[1]);
    return data.Done();
}

Answer CurrentServiceName(const Query& query) {
    const Input& input = query.InputByCode();
    // Without services the name is empty, but the group is still answered as a normal one and not
    // as "no information yet".
    return BytesOf(input.services.empty() ? "" : input.services.front().name);
}

Answer DecoderStatus(const Query&) {
    // Sixteen zero bytes. The parentheses matter: braces would make a single byte of value 16.
    return Bytes(16);
}

// Without an index this asks for a CI extension, and there is none.
Answer RdsInformation(const Query& query) {
    constexpr int kHasName = 0x80;
    if (query.data.empty())
        return Bytes{0};
    const Input& input = query.InputByNumber();
    if (input.services.empty())
        return Packer().Byte(query.Index()).Byte(0).Done();
    return Packer().Byte(query.Index()).Byte(kHasName).Text(input.services.front().name).Done();
}

Answer FifoLevels(const Query& query) {
    const Fifo& fifo = query.card.fifo;
    return Packer().Number(fifo.peakBytes, 3).Number(fifo.lostPackets, 3).Number(fifo.fillBytes, 3).Done();
}

Answer FifoStatus(const Query& query) {
    const Fifo& fifo = query.card.fifo;
    Packer data;
    data.Byte(query.Index()).Zeros(1).Number(fifo.fillBytes, 3);
    return data.Word(fifo.outputPackets).Word(fifo.stuffingPackets).Done();
}

Answer ServiceInfoBlock(const Query& query) {
    const Input& input = query.InputByNumber();
    Packer list;
    list.Word(input.tsId).Word(input.onId).Byte(input.services.size());
    for (const Service& service : input.services)
        list.Word(service.id).Byte(service.type).CountedText(service.name);
    // The leading length counts the list alone, without itself and the status byte. An input with
    // no services has a list of 5 bytes and a block of 8.
    const Bytes block =
        Packer().Word(list.Done().size()).Byte(input.HasInformation()).Add(list.Done()).Done();
    // Bytes 1 and 2 of the request are an offset into the whole block, its length word included.
    // The reply repeats the input number and the offset, then gives up to 100 bytes, so a caller
    // steps through a longer block with offsets 0, 100, 200.
    return Packer().Add(Slice(query.data, 0, 3)).Add(Slice(block, WordAt(query.data, 1), 100)).Done();
}

Answer ServiceIds(const Query& query) {
    Input& input = query.card.inputs[0];
    if (!input.HasInformation())
        return std::nullopt;
    // Reading any page counts as having seen the new services, and bit 2 of StreamStatus goes out.
    // A request that comes before there is information leaves the flag alone.
    input.newServices = false;
    Packer ids;
    for (const Service& service : input.services)
        ids.Word(service.id);
    // The count is that of the whole list, not of the page, which tells the caller how many pages
    // to ask for. Ten services give eight ids on page 0 and two on page 1.
    return Packer().Byte(query.Index()).Byte(input.services.size()).Add(query.PageOf(ids, 16)).Done();
}

// The id follows the index byte. The callers turn null into the reply for "no information yet", so
// an id that is not found looks the same as a tuner without information.
const Service* RequestedService(const Query& query) {
    const Input& input = query.card.inputs[0];
    return input.HasInformation() ? input.FindService(WordAt(query.data, 1)) : nullptr;
}

Answer ServiceName(const Query& query) {
    const Service* service = RequestedService(query);
    if (!service)
        return std::nullopt;
    return Packer().Add(Slice(query.data, 0, 3)).Text(service->name).Done();
}

// The PIDs of the PMT and the PCR lead the list.
Answer ServiceComponents(const Query& query) {
    const Service* service = RequestedService(query);
    if (!service)
        return std::nullopt;
    Packer items;
    // Each entry is a type byte and a PID word; these two have type 0.
    items.Byte(0).Word(service->pmtPid).Byte(0).Word(service->pcrPid);
    for (const Component& component : service->components)
        items.Byte(component.streamType).Word(component.pid);
    Packer data;
    // Three bytes an entry and 15 a page make five entries. A service with four components counts
    // six: page 0 holds the two leading PIDs and three components, page 1 the last one.
    return data.Add(Slice(query.data, 0, 3))
        .Byte(items.Done().size() / 3)
        .Add(query.PageOf(items, 15))
        .Done();
}

Answer StreamPids(const Query& query) {
    if (!query.InputByIndex().HasInformation())
        return std::nullopt;
    Packer pids;
    for (const int pid : query.InputByIndex().Pids())
        pids.Word(pid);
    // Two bytes a PID make eight on a page, and the count covers all pages.
    return Packer().Byte(query.Index()).Word(pids.Done().size() / 2).Add(query.PageOf(pids, 16)).Done();
}

Answer PacketCounters(const Query& query) {
    const Input& input = query.InputByIndex();
    Packer counts;
    for (const int pid : input.measuredPids)
        counts.Word(input.PacketsOf(pid));
    Packer data;
    // The counts carry no PIDs: they stand in the order of `measuredPids`, six to a page.
    data.Byte(query.Index()).Byte(input.measuredPids.size()).Word(input.totalPackets).Zeros(2);
    return data.Add(query.PageOf(counts, 12)).Done();
}

Answer MeasurePid(const Query& query) {
    // Replaces the whole list, so the channel chosen by the index byte counts a single PID from
    // then on. The empty data returned still make a normal reply, unlike no data at all.
    query.InputByIndex().measuredPids = {WordAt(query.data, 2)};
    return Bytes{};
}

// The service-filter cards give eight entries from a byte offset, with times in seconds; the others give two
// entries a page, with a day number and a packed time.
Answer Logbook(const Query& query) {
    constexpr std::size_t kClear = 0x8000;
    const std::size_t offset = WordAt(query.data, 0);
    // This offset is a command: it empties the log, and the request's data come back as the
    // answer.
    if (offset == kClear) {
        query.card.logbook.clear();
        return query.data;
    }
    const bool inSeconds = query.card.type >= 149 && query.card.type <= 156;
    Packer entries;
    for (const LogEntry& entry : query.card.logbook) {
        const CalendarTime time = ToCalendarTime(entry.time);
        // The packed time has the hour from bit 11, the minute from bit 5 and half the seconds
        // below: 10:00:08 becomes 10 * 2048 + 4 = 0x5004. Odd seconds are lost.
        if (inSeconds)
            entries.Long(entry.time);
        else
            entries.Word(time.day).Word(time.hour << 11 | time.minute << 5 | time.second / 2);
        entries.Byte(entry.code).Add(entry.parameters);
    }
    // Both layouts rely on eight bytes an entry: four of time, one of code and three of
    // parameters. The offset is in bytes for the first kind and in pages for the other, where page
    // 3 starts at byte 48, the seventh entry.
    const Bytes page = inSeconds ? Slice(entries.Done(), offset, 64) : Slice(entries.Done(), offset * 16, 16);
    return Packer().Word(offset).Add(page).Done();
}

// Codes that differ only in bit 7 share a function, which tells the channels apart by the code in
// its Query. A group that is missing here is left to the caller of AnswerLiveGroup.
constexpr std::pair<int, Answer (*)(const Query&)> kLiveGroups[] = {
    {0x05, CurrentServiceName},
    {0x85, CurrentServiceName},
    {0x06, DecoderStatus},
    {0x86, DecoderStatus},
    {0x28, RdsInformation},
    {0x42, StreamStatus},
    {0x46, Quality},
    {0xC6, Quality},
    {0x48, FifoLevels},
    {0x50, ServiceInfoBlock},
    {0x60, ServiceIds},
    {0x62, ServiceName},
    {0x64, ServiceComponents},
    {0x66, StreamPids},
    {0x6E, PacketCounters},
    {0x6F, MeasurePid},
    {0x70, Logbook},
    {0x7A, FifoStatus},
};

// Code FF with a byte after it: without that byte it would mean "busy".
Reply NoInformationYet(const Request& request) {
    return Reply::Data(Packer().Byte(At(request.data, 0)).Byte(2).Byte(0xFF).Byte(0).Done());
}

}  // namespace

// Takes plain 86400-second days, with no time zone. 1710410400 is 19796 days and 36000 seconds,
// which gives day 60383 at 10:00:00.
CalendarTime ToCalendarTime(std::uint32_t secondsSince1970) {
    constexpr int kDayOf1970 = 40587;
    constexpr int kSecondsADay = 86400;
    const int days = secondsSince1970 / kSecondsADay;
    const int seconds = secondsSince1970 % kSecondsADay;
    return {kDayOf1970 + days, seconds / 3600, seconds / 60 % 60, seconds % 60};
}

std::optional<Reply> AnswerLiveGroup(CardState& card, const Request& request) {
    for (const auto& [code, answer] : kLiveGroups) {
        if (request.Group() != code)
            continue;
        const Answer data = answer({card, code, request.GroupData()});
        // Two kinds of nothing meet here: a known group without information still gets a reply,
        // while an unknown code returns no reply below.
        return data ? Reply::Group(request, *data) : NoInformationYet(request);
    }
    return std::nullopt;
}

}  // namespace nexo::sim
