#include "core/exchange/tables/table_transfer.h"

#include <functional>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/exchange/tables/config_table.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/link/card_commands.h"
#include "core/link/device_request.h"
#include "core/project/chosen_levels.h"

namespace nexo {
namespace {

constexpr std::size_t kBlockDataSize = 128;
constexpr std::size_t kBlockOverhead = 3;  // the control byte and the CRC
constexpr int kTriesPerBlock = 6;

enum class Control : Byte {
    Request = 0x81,
    FirstBlock = 0x83,
    NextBlock = 0x03,
    Taken = 0x0C,
    Repeat = 0x04
};

// The CRC also covers a count byte that doesn't travel.
std::uint16_t BlockCrc(Byte control, ByteView data, std::uint16_t previous) {
    return Crc16(ByteWriter().U8(data.size() + kBlockOverhead).U8(control).Append(data).View(), previous);
}

struct Block {
    // One that is too short to be a block has no data.
    explicit Block(ByteView bytes) {
        ByteReader in(bytes);
        control = in.U8();
        data = ToBytes(in.Take(std::max(bytes.size(), kBlockOverhead) - kBlockOverhead));
        crc = in.Be16();
    }

    Byte control = 0;
    Bytes data;
    std::uint16_t crc = 0;
};

// One table's way to or from a card. Each direction has its own chain of CRCs.
class Transfer {
public:
    Transfer(DeviceLink& link, SlotId slot) : link_(link), slot_(slot) {}

    // The card acknowledges each block with a block of its own, and these go on in a chain of CRCs of their
    // own, begun by the reply to the first. Only that reply is not judged: what the card answers is not
    // looked at. But a reply that does not go on from the one before is a copy of an earlier one, such as
    // a line that sends every reply twice delivers while the next block's reply is awaited: taken, it would
    // stand for that block, and a refusal of the last block would end in success.
    //
    // Where blocks of other tables went again to the card while this one was between two blocks (after a
    // refusal that a copy had hidden), its chain is broken: it starts again from its first block.
    CommandResult Write(ByteView table) {
        for (std::size_t sent = 0; sent < table.size(); sent += kBlockDataSize) {
            const ByteView data = table.subspan(sent, std::min(kBlockDataSize, table.size() - sent));
            const bool first = sent == 0;
            const LineMemory::Moment before = link_.line.Now();
            // The chain as it stands for this block: the link may ask it about later replies too.
            const auto reply = Send(
                first ? Control::FirstBlock : Control::NextBlock, data,
                first ? IsOwn{} : [crc = receiveCrc_](ByteView block) { return GoesOnFrom(block, crc); });
            if (reply.Failed())
                return reply;
            if (link_.line.HappenedSince(before, LineMemory::Event::TableChainBroken)) {
                sendCrc_ = 0;
                return Write(table);
            }
            if (const Block block(reply.value); IsBlock(reply.value))
                receiveCrc_ = first ? BlockCrc(block.control, block.data, 0) : block.crc;
        }
        return {};
    }

    Received<Bytes> Read(ByteView request) {
        const Received<Bytes> reply = Send(Control::Request, request);
        if (reply.Failed())
            return reply;
        // The first block only starts the chain: its own CRC is not compared.
        const Block first(reply.value);
        lastCrcField_ = first.crc;
        Take(first, BlockCrc(first.control, first.data, 0));

        // A table that announces more than the buffer holds, or that is too short to announce a size, would
        // be read past its end: it is refused aloud.
        const std::optional<std::size_t> size = ConfigTableSize(table_);
        if (!size || *size > kMaxTransferredTableSize)
            return ReportInvalidAnswer(link_);
        while (table_.size() < *size) {
            if (const CommandResult result = ReadNextBlock(); result.Failed())
                return result;
        }
        table_.resize(*size);
        return {CommandResult::Success, std::move(table_)};
    }

private:
    using IsOwn = std::function<bool(ByteView block)>;

    Received<Bytes> Send(Control control, ByteView data, const IsOwn& isOwn = {}) {
        sendCrc_ = BlockCrc(static_cast<Byte>(control), data, sendCrc_);
        ByteWriter block;
        block.U8(static_cast<Byte>(control)).Append(data).Be16(sendCrc_);
        return SendConfigTableBlock(link_, slot_, block.View(), isOwn);
    }

    // A reply too short for a block carries no CRC, and tells nothing.
    static bool IsBlock(ByteView bytes) { return bytes.size() >= kBlockOverhead; }

    static bool GoesOnFrom(ByteView bytes, std::uint16_t previous) {
        const Block block(bytes);
        return !IsBlock(bytes) || block.crc == BlockCrc(block.control, block.data, previous);
    }

    CommandResult ReadNextBlock() {
        for (int attempt = 0; attempt < kTriesPerBlock; ++attempt) {
            const Received<Bytes> reply =
                Send(attempt == 0 ? Control::Taken : Control::Repeat, BytesOf(Be16(lastCrcField_)));
            if (reply.Failed())
                return reply;
            const Block block(reply.value);
            lastCrcField_ = block.crc;
            if (!block.data.empty() && block.crc == BlockCrc(block.control, block.data, receiveCrc_)) {
                Take(block, block.crc);
                return {};
            }
        }
        // Without a message of its own: the questions of SendDeviceCommand are all the user gets.
        return CommandResult::Failure;
    }

    void Take(const Block& block, std::uint16_t crc) {
        receiveCrc_ = crc;
        std::ranges::copy(FirstEntries(block.data, kBlockDataSize), std::back_inserter(table_));
    }

    DeviceLink& link_;
    SlotId slot_;
    std::uint16_t sendCrc_ = 0;
    std::uint16_t receiveCrc_ = 0;
    std::uint16_t lastCrcField_ = 0;  // as received, right or wrong: each acknowledgement quotes it
    Bytes table_;
};

struct StoredTable {
    CommandResult result;
    std::vector<TableItem> outputLevels;
};

StoredTable ReadAndStore(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item,
                         OutputScope scope) {
    const Received<Bytes> table = FetchTable(link, slot, tableClass, item);
    if (table.Failed())
        return {table};
    // A table that the parse refused would otherwise count as read, and the records keep what it left: it is
    // said, and fails.
    std::optional<ParsedTable> parsed = ParseConfigTable(link.project, link.live, slot, table.value, scope);
    if (!parsed)
        return {ReportInvalidAnswer(link)};
    return {table, std::move(parsed->outputLevels)};
}

// Sends a table, and remembers it for as long as a reply that contradicts the answer to one of its blocks may
// come: Yes to that sends it again from its first block (SentTransfer).
CommandResult WriteWhole(DeviceLink& link, SlotId slot, const Bytes& table) {
    const Milliseconds from = link.clock.Now();
    const CommandResult written = Transfer(link, slot).Write(table);
    if (written.Failed())
        return written;
    link.line.Ended({
        .commands = {static_cast<Byte>(DeviceCommand::ConfigTableBlock)},
        .address = static_cast<Byte>(link.project.AddressOf(slot.unit)),
        .slotNumber = static_cast<Byte>(slot.SlotNumber()),
        .card = slot,
        .from = from,
        .to = link.clock.Now(),
        .sendAgain = [&link, slot, table] { return WriteWhole(link, slot, table); },
    });
    return written;
}

}  // namespace

std::uint16_t Crc16(ByteView bytes, std::uint16_t previous) {
    constexpr std::uint32_t kPolynomial = 0x1800500;
    constexpr std::uint32_t kCarry = 0x1000000;
    std::uint32_t shifter = previous << 8;
    for (const Byte byte : bytes) {
        shifter |= byte;
        for (int bit = 0; bit < 8; ++bit) {
            shifter <<= 1;
            if (shifter & kCarry)
                shifter ^= kPolynomial;
        }
    }
    return static_cast<std::uint16_t>(shifter >> 8);
}

CommandResult ReportInvalidAnswer(DeviceLink& link) {
    link.prompter.Inform("The received configuration table is invalid?", "Communication error!");
    return CommandResult::Failure;
}

Received<Bytes> FetchTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item) {
    return Transfer(link, slot).Read(BuildTableRequest(link.live, tableClass, item));
}

CommandResult ReadTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item,
                        OutputScope scope) {
    return ReadAndStore(link, slot, tableClass, item, scope).result;
}

CommandResult WriteTable(DeviceLink& link, SlotId slot, TableClass tableClass, TableItem item) {
    return WriteTable(link, slot, tableClass, std::span(&item, 1));
}

CommandResult WriteTable(DeviceLink& link, SlotId slot, TableClass tableClass,
                         std::span<const TableItem> items) {
    const Bytes table = BuildConfigTable(link.project, link.live, slot, tableClass, items);
    if (table.size() > kMaxTransferredTableSize) {
        link.prompter.Warn("The configuration is too large for the card!\n\nPlease delete filters!",
                           "Warning!");
        return CommandResult::Failure;
    }
    return WriteWhole(link, slot, table);
}

CommandResult TableExchange::Read(TableClass tableClass, TableItem item, OutputScope scope) {
    const StoredTable stored = ReadAndStore(link_, slot_, tableClass, item, scope);
    if (!stored.result.Ok())
        return stored.result;
    const CardTypeCode type = link_.project.TypeOf(slot_);
    for (const TableItem level : stored.outputLevels) {
        const int output = level.part - 1;
        if (output >= 0 && output < LevelOutputCount(type) && level == OutputLevelRecord(type, output))
            ForgetChosenLevelOfOutput(link_.project, slot_, output);
    }
    if (Exchanged(stored.outputLevels))
        link_.project.ForgetChosenLevels(slot_);
    return stored.result;
}

CommandResult TableExchange::Write(TableClass tableClass, std::span<const TableItem> items) {
    const CommandResult result = WriteTable(link_, slot_, tableClass, items);
    if (result.Ok())
        Exchanged(items);
    return result;
}

bool TableExchange::Exchanged(std::span<const TableItem> items) {
    CardRecord& card = link_.project.Card(slot_);
    const int outputs = LevelOutputCount(card.cardType);
    for (const TableItem item : items) {
        const int output = item.part - 1;
        if (output >= 0 && output < outputs && item == OutputLevelRecord(card.cardType, output))
            outputs_.set(output);
    }
    const bool everyOutput = outputs > 0 && std::cmp_equal(outputs_.count(), outputs);
    if (everyOutput)
        card.parametersRead = 1;
    return everyOutput;
}

}  // namespace nexo
