// Configuration tables as bytes: built from a slot's records and parsed back into them. Neither marks the
// levels of the output records as the card's: a project file passes through here too, and only an exchange
// with the card tells that the project has its levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/exchange/tables/table_item.h"
#include "core/project/slot_id.h"

namespace nexo {

class ProjectData;
struct CardRecord;
struct CardStreamRecord;
struct LiveReadings;

// The class and the 24-bit length of what follows.
constexpr std::size_t kTableHeadSize = 4;

// The size of the table that begins with these bytes, its head included; nothing when they are too few.
std::optional<std::size_t> ConfigTableSize(ByteView head);

// One byte below 128; else 0x80 plus the number of bytes that follow.
Bytes EncodeBerLength(std::size_t length);

// The table that asks a card for one record.
Bytes BuildTableRequest(const LiveReadings& live, TableClass tableClass, TableItem item);

// Building also settles, in the records themselves, what the card must not get otherwise: the NIT switches
// follow the project's, for instance. The lists of an output are written for all four inputs.
Bytes BuildConfigTable(ProjectData& project, LiveReadings& live, SlotId slot, TableClass tableClass,
                       std::span<const TableItem> items);

// What a parsed table held that the records themselves don't say.
struct ParsedTable {
    std::vector<TableItem> outputLevels;  // the output records whose level was stored
};

// Stores every record that we know and skips the others. A malformed table is refused and changes nothing.
[[nodiscard]] std::optional<ParsedTable> ParseConfigTable(ProjectData& project, LiveReadings& live,
                                                          SlotId slot, ByteView table,
                                                          OutputScope scope = OutputScope::Everything);

// Where the records of a stored table are tried before they are stored: a blank project, and one card and
// stream record that stand in for the slot's. Tries leave their values there, which no try depends on.
struct TrialRecords {
    ProjectData& project;
    LiveReadings& live;
    CardRecord& card;
    CardStreamRecord& stream;
};

// For the table that a project file keeps. Unlike a card's, a table is not refused for a record that can't
// be taken: tried first, that record is left out whole, and the others are stored. A value that its field
// can't hold is not taken. Each is added to `leftOut`, e.g. "tag 69: output 9" or
// "tag 69 output 1 / frequency: 1234500".
void ParseStoredConfigTable(ProjectData& project, LiveReadings& live, SlotId slot, ByteView table,
                            const TrialRecords& trial, std::vector<std::string>& leftOut);

}  // namespace nexo
