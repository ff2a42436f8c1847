/*
 * Reads a card's logbook or deletes it, by one of two routes that the card type decides. Cards
 * with a logbook table exchange it as a table; for the others ReadPages sends one offset after
 * another and gathers the entries until a reply ends the log or the limit is reached.
 * ReadCardLogbook then turns the raw records into entries, last record first.
 */
#include "supervision/logbook/logbook_transfer.h"

#include "core/byte_reader.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"

namespace nexo {
namespace {

constexpr Byte kLogbookGroup = 0x70;
// Travels in the same group as the read offsets, so the offsets that ReadPages counts up must stay
// below it.
constexpr std::uint16_t kDeleteOffset = 0x8000;
constexpr int kEntrySize = 8;
constexpr int kCountWithoutEntries = 3;  // the group code and the offset
constexpr int kMostNotReadyReplies = 5;

struct Paging {
    int entriesAReply;
    int offsetStep;
};

// The second request carries offset 64 here, which is eight entries of 8 bytes, but offset 1 with
// page numbers, where a reply holds two entries.
constexpr Paging kByByteOffset{8, 8 * kEntrySize};
constexpr Paging kByPageNumber{2, 1};

using Records = std::vector<LogbookEntryRecord>;

Received<GroupReply> SendOffset(DeviceLink& link, SlotId slot, std::uint16_t offset) {
    return SendParameterGroup(link, slot, kLogbookGroup, BytesOf(Be16(offset)));
}

// False when the logbook ends in this reply.
bool TakeEntries(const GroupReply& reply, int count, Records& records) {
    // The count includes the group code, which the data leaves out, hence the minus one.
    ByteReader in(FirstEntries(reply.data, reply.count - 1));
    in.Skip(sizeof(Be16));
    for (int i = 0; i < count; ++i) {
        // The braces make the reads run from left to right, in the order of the bytes; parentheses
        // would not guarantee that.
        const LogbookEntryRecord record{in.Be16(), in.Be16(), in.U8(), in.Read<LogbookParameters>()};
        // Event 0 or a reply that is too short ends the log; the entries taken before it stay.
        if (!in.Ok() || record.event == 0)
            return false;
        records.push_back(record);
    }
    return true;
}

std::optional<Records> ReadPages(DeviceLink& link, SlotId slot, Paging paging, Progress& progress) {
    Records records;
    std::uint16_t offset = 0;
    // The count of empty replies covers the whole read and is not reset by a good page. An empty
    // reply leaves the offset alone, so the same page is asked for again.
    for (int notReady = 0; notReady < kMostNotReadyReplies;) {
        const Received<GroupReply> reply = SendOffset(link, slot, offset);
        if (reply.Failed())
            return std::nullopt;
        if (reply.value.count == kCountWithoutEntries) {
            ++notReady;
            link.clock.WaitMs(100ms);
            continue;
        }
        const bool goesOn = TakeEntries(reply.value, paging.entriesAReply, records);
        progress.SetText(QString("%1 Logbook entries were read! (max. 1000 entries)").arg(records.size()));
        if (!goesOn || records.size() >= LiveReadings::kMaxLogbookEntries)
            return records;
        offset += paging.offsetStep;
    }
    link.prompter.Warn("Read Error!", kLogbookCaption);
    progress.SetText({});
    return std::nullopt;
}

std::optional<Records> ReadRecords(DeviceLink& link, SlotId slot, Progress& progress) {
    const CardTypeCode type = link.project.TypeOf(slot);
    if (!HasLogbookTable(type))
        return ReadPages(link, slot, HasPagedTsLogbook(type) ? kByByteOffset : kByPageNumber, progress);

    link.live.logbook.clear();  // It may be another card's, and an answer without the record would keep it.
    if (ReadTable(link, slot, TableClass::Status, {TableTag::Logbook}).Failed())
        return std::nullopt;
    return link.live.logbook;
}

}  // namespace

std::optional<CardLogbook> ReadCardLogbook(DeviceLink& link, SlotId slot, Progress& progress) {
    progress.SetText("Reading of the logbook..");
    const std::optional<Records> records = ReadRecords(link, slot, progress);
    if (!records)
        return std::nullopt;

    CardLogbook logbook;
    for (const LogbookEntryRecord& record : std::views::reverse(*records))
        logbook.push_back(LogbookEntry::From(record, link.project.TypeOf(slot)));
    progress.SetText({});
    return logbook;
}

CommandResult DeleteCardLogbook(DeviceLink& link, SlotId slot) {
    if (HasLogbookTable(link.project.TypeOf(slot)))
        return WriteTable(link, slot, TableClass::Status, TableItem{TableTag::Logbook});
    return SendOffset(link, slot, kDeleteOffset);
}

}  // namespace nexo
