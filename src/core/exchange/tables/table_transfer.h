// Moves configuration tables to and from a card, in blocks that a running CRC protects. Whatever goes wrong
// has been reported to the user when these return.
//
//     ReadTable(link, slot, TableClass::Status, {TableTag::CardStatus})
//     ReadTable(link, slot, TableClass::Status, OfInput(TableTag::ServiceInfo, 0))
//     WriteTable(link, slot, TableClass::OutputLevels, OfOutput(TableTag::RfOutput, 1))
#pragma once

#include <bitset>

#include "core/exchange/tables/table_item.h"
#include "core/link/device_link.h"
#include "core/project/slot_id.h"
#include "core/project/stream_settings.h"

namespace nexo {

// What a card takes or gives at most.
constexpr std::size_t kMaxTransferredTableSize = 32000;

// Polynomial 0x8005, no zero bits appended. A chain of blocks goes on from the CRC of the block before.
std::uint16_t Crc16(ByteView bytes, std::uint16_t previous = 0);

// Asks for a record and stores the answer in the project or the live readings: all of it, or nothing. Neither
// this nor WriteTable marks the output levels as the card's: a TableExchange does.
CommandResult ReadTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item,
                        OutputScope scope = OutputScope::Everything);

// The same answer as the card gives it, head included. Nothing is stored.
Received<Bytes> FetchTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item);

// One table of these records, built from the project.
CommandResult WriteTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item);
CommandResult WriteTable(DeviceLink& link, SlotId slot, TableClass tableClass,
                         std::span<const TableItem> items);

// The tables of one operation on a card, which also keeps the mark that the project has the card's output
// levels: it is set once every output that keeps its level in a record (LevelOutputCount) has given or taken
// its own record (OutputLevelRecord) in this operation, and left as it was until then. A read or write that
// breaks off on the way leaves the outputs that it never reached with the project's levels, which programming
// would otherwise write back over those set on the card. A level read from an output's record ends the user's
// choice of it in a level window, and a read of every output all the choices.
class TableExchange {
public:
    TableExchange(DeviceLink& link, SlotId slot) : link_(link), slot_(slot) {}

    CommandResult Read(TableClass tableClass, TableItem item, OutputScope scope = OutputScope::Everything);
    CommandResult Write(TableClass tableClass, TableItem item) {
        return Write(tableClass, std::span(&item, 1));
    }
    CommandResult Write(TableClass tableClass, std::span<const TableItem> items);

private:
    // Whether every output has now given or taken its level.
    bool Exchanged(std::span<const TableItem> items);

    DeviceLink& link_;
    SlotId slot_;
    std::bitset<kStreamOutputCount> outputs_;
};

// Tells the user that a card's answer, table or XML, can't be used. The result is a failure.
CommandResult ReportInvalidAnswer(DeviceLink& link);

// Into project.Status(slot).
inline CommandResult ReadStatusTable(DeviceLink& link, SlotId slot) {
    return ReadTable(link, slot, TableClass::Status, {TableTag::CardStatus});
}

}  // namespace nexo
