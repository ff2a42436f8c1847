#include "core/exchange/groups/mtp_groups.h"

#include "core/byte_reader.h"
#include "core/exchange/groups/group_frame.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/output_services.h"
#include "core/exchange/service_filters.h"
#include "core/project/mtp_lists.h"

namespace nexo {
namespace {

enum Code : Byte {
    kWriteLock = 0x49,
    kReadLock = 0x4A,
    kReadServiceIds = 0x68,
    kWriteServiceIds = 0x69,
    kReadPids = 0x6A,
    kWritePids = 0x6B,
    kReadRemaps = 0x6C,
    kWriteRemaps = 0x6D,
    kWriteOtherFilters = 0x73,
    kReadCaSystemIds = 0x74,
    kWriteCaSystemIds = 0x75,
    kReadSiSources = 0x76,
    kWriteSiSources = 0x77,
};

using Words = std::vector<std::uint16_t>;

// A list travels in pages: the page's number, the number of entries in all, then the page's entries.
struct PageShape {
    std::size_t wordsPerEntry;
    std::size_t entriesPerPage;

    std::size_t WordsPerPage() const { return wordsPerEntry * entriesPerPage; }
};

constexpr PageShape kIdPages{1, 8};
constexpr PageShape kPairPages{2, 4};
constexpr PageShape kFilterPages{3, 3};
constexpr int kMaxOtherFilters = 64;

struct PagedList {
    Code code;
    Channel channel;
    PageShape shape;
};

// An empty list is still one page.
bool WritePages(DeviceLink& link, SlotId slot, const PagedList& list, const Words& words) {
    std::size_t sent = 0;
    for (int page = 0; page == 0 || sent < words.size(); ++page) {
        ByteWriter out;
        out.U8(page | groups::ChannelBit(list.channel)).U8(words.size() / list.shape.wordsPerEntry);
        for (const std::size_t end = std::min(sent + list.shape.WordsPerPage(), words.size()); sent < end;)
            out.Be16(words[sent++]);
        if (!groups::Write(link, slot, list.code, out.View()))
            return false;
    }
    return true;
}

// `store` gets the whole list, of at most `room` entries, or is not called at all: stored page by page, a
// read that fails halfway would leave a list of the first pages under the old count, which the next
// programming sends to the card as its filter.
bool ReadPages(DeviceLink& link, SlotId slot, const PagedList& list, std::size_t room,
               const std::function<void(const Words&)>& store) {
    Words words;
    std::size_t total = 0;
    for (int page = 0; page == 0 || words.size() < total; ++page) {
        const Bytes request{LowByte(page | groups::ChannelBit(list.channel))};
        const Reply reply = groups::Send(link, slot, list.code, request);
        if (!reply.data)
            return reply.Ok();

        ByteReader in(*reply.data);
        in.Skip(1);
        const std::size_t announced = in.U8();
        if (page == 0)
            total = announced * list.shape.wordsPerEntry;
        for (std::size_t i = 0; i < list.shape.WordsPerPage() && words.size() < total; ++i)
            words.push_back(in.Be16());
        if (!in.Ok() || announced > room)
            return groups::RefuseReply(link);
    }
    store(words);
    return true;
}

template <int kRoom>
bool ReadIds(DeviceLink& link, SlotId slot, Code code, Channel channel, CountedList<Le16, kRoom>& ids) {
    return ReadPages(link, slot, {code, channel, kIdPages}, kRoom,
                     [&](const Words& words) { ids.Assign(words); });
}

bool WriteIds(DeviceLink& link, SlotId slot, Code code, Channel channel, std::span<const Le16> ids) {
    return WritePages(link, slot, {code, channel, kIdPages}, Words(ids.begin(), ids.end()));
}

MtpView& Mtp(DeviceLink& link, SlotId slot) {
    return link.project.Card(slot).As<MtpView>();
}

bool IsCatOrNit(std::uint16_t pid) {
    return pid == kCatPid || pid == kNitPid;
}

bool BecomesCatOrNit(const MtpLists& lists, std::uint16_t pid) {
    return IsCatOrNit(pid) || std::ranges::any_of(lists.remaps.InUse(), [pid](RemapPair pair) {
               return pair.from == pid && IsCatOrNit(pair.to);
           });
}

// The PID of the Barker channel that carries a table.
std::uint16_t SourceOf(const MtpLists& barker, std::uint16_t tablePid) {
    std::uint16_t source = tablePid;
    for (const RemapPair& pair : barker.remaps.InUse()) {
        if (pair.to == tablePid)
            source = pair.from;
    }
    return source;
}

}  // namespace

bool ReadMtpGroup68(DeviceLink& link, SlotId slot, Channel channel) {
    return ReadIds(link, slot, kReadServiceIds, channel, Mtp(link, slot)[channel].serviceIds);
}

bool WriteMtpGroup69(DeviceLink& link, SlotId slot, Channel channel) {
    return WriteIds(link, slot, kWriteServiceIds, channel, Mtp(link, slot)[channel].serviceIds.InUse());
}

bool ReadMtpGroup6A(DeviceLink& link, SlotId slot, Channel channel) {
    auto& pids = Mtp(link, slot)[channel].pids;
    return ReadPages(link, slot, {kReadPids, channel, kIdPages}, pids.kRoom, [&](Words words) {
        std::ranges::transform(words, words.begin(), PidWithoutMarker);
        pids.Assign(words);
    });
}

bool WriteMtpGroup6B(DeviceLink& link, SlotId slot, Channel channel) {
    const MtpLists& lists = Mtp(link, slot)[channel];
    Words words;
    for (const std::uint16_t pid : lists.pids.InUse())
        words.push_back(channel == Channel::B && BecomesCatOrNit(lists, pid) ? pid | kPidMarker : pid);
    return WritePages(link, slot, {kWritePids, channel, kIdPages}, words);
}

bool ReadMtpGroup6C(DeviceLink& link, SlotId slot, Channel channel) {
    auto& remaps = Mtp(link, slot)[channel].remaps;
    return ReadPages(link, slot, {kReadRemaps, channel, kPairPages}, remaps.kRoom, [&](const Words& words) {
        remaps.Clear();
        for (std::size_t i = 0; i < words.size(); i += kPairPages.wordsPerEntry)
            remaps.Add({PidWithoutMarker(words[i]), PidWithoutMarker(words[i + 1])});
    });
}

bool WriteMtpGroup6D(DeviceLink& link, SlotId slot, Channel channel) {
    const MtpView& mtp = Mtp(link, slot);
    const bool processesSi = !mtp.flags.Has(MtpFlag::SiProcessingOff);
    Words words;
    for (const RemapPair& pair : mtp[channel].remaps.InUse()) {
        words.push_back(pair.from);
        words.push_back(pair.to | (processesSi && IsCatOrNit(pair.to) ? kPidMarker : 0));
    }
    return WritePages(link, slot, {kWriteRemaps, channel, kPairPages}, words);
}

bool ReadMtpGroup74(DeviceLink& link, SlotId slot, Channel channel) {
    return ReadIds(link, slot, kReadCaSystemIds, channel, Mtp(link, slot)[channel].caSystemIds);
}

bool WriteMtpGroup75(DeviceLink& link, SlotId slot, Channel channel) {
    return WriteIds(link, slot, kWriteCaSystemIds, channel, Mtp(link, slot)[channel].caSystemIds.InUse());
}

bool WriteCardGroup73(DeviceLink& link, SlotId slot) {
    const auto filters = CountProjectServiceFilters(link.project, link.prompter, slot);
    if (!filters)
        return false;
    Words words;
    for (const ProjectServiceFilterEntry& filter : FirstEntries(*filters, kMaxOtherFilters))
        words.insert(words.end(), {filter.tsId, filter.onId, filter.serviceId});
    return WritePages(link, slot, {kWriteOtherFilters, Channel::A, kFilterPages}, words);
}

bool ReadMtpGroup76(DeviceLink& link, SlotId slot) {
    return groups::Read(link, slot, kReadSiSources, {},
                        [&](const Reply& reply) { Mtp(link, slot).flags.SetRaw(reply.At(0)); });
}

bool WriteMtpGroup77(DeviceLink& link, SlotId slot) {
    MtpView& mtp = Mtp(link, slot);
    Flags<MtpFlag> flags;
    flags.Set(MtpFlag::SiProcessingOff, mtp.flags.Has(MtpFlag::SiProcessingOff));
    flags.Set(MtpFlag::NitFromBarker, mtp.barker.Supplies(kNitPid));
    flags.Set(MtpFlag::CatFromBarker, mtp.barker.Supplies(kCatPid));
    mtp.flags = flags;

    flags.Set(MtpFlag::CableNit, UsesStaticNit(link.project.projectData));
    ByteWriter out;
    out.Write(flags).Be16(SourceOf(mtp.barker, kNitPid)).Be16(SourceOf(mtp.barker, kCatPid));
    return groups::Write(link, slot, kWriteSiSources, out.View());
}

bool ReadMtpGroup4A(DeviceLink& link, SlotId slot) {
    return groups::Read(link, slot, kReadLock, {}, [&](const Reply& reply) {
        const auto reports = reply.As<StreamIdReports>();
        for (const Channel channel : kBothChannels) {
            const StreamIdReport& report = reports[IndexOf(channel)];
            const ChannelFields fields = link.project.Card(slot)[channel];
            if (report.state.Has(StreamIdState::Valid) && fields.tsId == 0 && fields.onId == 0)
                report.StoreIn(fields);
        }
    });
}

bool WriteMtpGroup49(DeviceLink& link, SlotId slot) {
    constexpr Byte kUnlocked = 0;
    constexpr Byte kLocked = 1;
    const CardRecord& card = link.project.Card(slot);
    if (card[Channel::A].IsOn() && (card.tsIdB == 0 || card.onIdB == 0)) {
        link.prompter.Warn(
            "The lock information for the channel B source are invalid!\n\n"
            "Please aasign over the SAT-database a valid\nTS-ID and original network-ID!",
            QString("%1. Grundeinheit / %2. Karte").arg(slot.UnitNumber()).arg(slot.SlotNumber()));
        return false;
    }
    ByteWriter out;
    out.Be16(card.tsIdA).Be16(card.onIdA).U8(kUnlocked).Be16(card.tsIdB).Be16(card.onIdB).U8(kLocked);
    return groups::Write(link, slot, kWriteLock, out.View());
}

}  // namespace nexo
