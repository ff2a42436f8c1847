/*
 * Moves configuration tables to and from a card in blocks whose CRCs are chained, and keeps the
 * records written. Answer checks a block and passes it to TakeBlock, which either collects a
 * written table until it is complete or starts or continues an answer. A finished table is split
 * into records, which are carried out as commands or stored. A read looks for a stored record
 * first and falls back on OwnRecord.
 */
#include "simulator/table_memory.h"

#include <utility>

#include "simulator/table_records.h"

namespace nexo::sim {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kTableHeaderSize = 4;
constexpr std::size_t kSiConfigSize = 45;

enum Control : int { kRead = 0x81, kWrite = 0x83, kMore = 0x03, kTaken = 0x0C, kRepeat = 0x04 };
constexpr int kStartsChain = 0x80;

// The size is in three bytes, high byte first, and leaves out the header: 00 01 02 means 258, so
// 262 in all.
std::size_t TableSize(const Bytes& table) {
    return kTableHeaderSize + (At(table, 1) << 16 | WordAt(table, 2));
}

std::vector<std::pair<int, Bytes>> SplitRecords(const Bytes& table) {
    std::vector<std::pair<int, Bytes>> records;
    for (std::size_t position = kTableHeaderSize; position < table.size();) {
        const int tag = At(table, position++);
        std::size_t size = At(table, position++);
        // From 0x80 up, the low two bits tell how many size bytes follow: 82 01 2C means 300.
        if (size & 0x80) {
            std::size_t digits = size & 0x03;
            for (size = 0; digits > 0; --digits)
                size = size << 8 | At(table, position++);
        }
        if (tag == table_tag::kTexts)
            size += 2;  // This record declares two bytes less than it has.
        records.emplace_back(tag, From(table, position, size));
        position += size;
    }
    return records;
}

void AddRecord(Packer& table, int tag, const Bytes& value) {
    const std::size_t size = value.size();
    table.Byte(tag);
    if (size < 0x80)
        table.Byte(size);
    else if (size < 0x100)
        table.Byte(0x81).Byte(size);
    else
        table.Byte(0x82).Word(size);
    table.Add(value);
}

// The indexes that a read request names; a 0 in it stands for 1 to 4.
std::vector<Bytes> RequestedIndexes(int tag, const Bytes& request) {
    // Starting from one empty index gives a tag without index bytes exactly one result. A request
    // of 0, 2 for a two-byte index grows to 1-2, 2-2, 3-2 and 4-2.
    std::vector<Bytes> indexes = {{}};
    for (const std::uint8_t wanted : Slice(request, 0, IndexSize(tag))) {
        std::vector<Bytes> longer;
        for (const Bytes& index : indexes) {
            for (const std::uint8_t number : wanted ? Bytes{wanted} : Bytes{1, 2, 3, 4})
                longer.push_back(Packer().Add(index).Byte(number).Done());
        }
        indexes = longer;
    }
    return indexes;
}

// The CRC also covers the count, which does not travel.
std::uint16_t BlockCrc(int control, const Bytes& data, std::uint16_t previous) {
    // The 3 stands for the control byte and the two CRC bytes.
    return TableCrc(Packer().Byte(data.size() + 3).Byte(control).Add(data).Done(), previous);
}

Bytes MakeBlock(int control, const Bytes& data, std::uint16_t& chain) {
    chain = BlockCrc(control, data, chain);
    return Packer().Byte(control).Add(data).Word(chain).Done();
}

}  // namespace

std::uint16_t TableCrc(ByteSpan bytes, std::uint16_t previous) {
    std::uint16_t crc = previous;
    for (const std::uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit)
            crc = (crc << 1 | (byte >> bit & 1)) ^ (crc & 0x8000 ? 0x8005 : 0);
    }
    return crc;
}

Reply TableMemory::Answer(CardState& card, const Request& request) {
    const Bytes& frame = request.data;
    if (frame.size() < 4)
        return Reply::Status(status::kBadBlock);
    const int control = frame[1];
    const Bytes data = Slice(frame, 2, frame.size() - 4);
    const std::uint16_t crc = BlockCrc(control, data, control & kStartsChain ? 0 : receiveCrc_);
    // A repeated follow-up block fails here, because receiveCrc_ has moved on. It then equals
    // lastRequest_ and gets lastBlock_ again, without its data being added twice.
    if (crc == WordAt(frame, frame.size() - 2)) {
        receiveCrc_ = crc;
        lastRequest_ = frame;
        lastBlock_ = TakeBlock(card, control, data);
    } else if (frame != lastRequest_) {  // A block comes twice when the reply to it was lost.
        return Reply::Status(status::kBadBlock);
    }
    return Reply::Data(Packer().Byte(frame[0]).Add(lastBlock_).Done());
}

void TableMemory::Put(int tag, const Bytes& value) {
    // One SI record may carry several outputs.
    const bool several = tag == table_tag::kSiConfig && value.size() > kSiConfigSize;
    // A value of 90 bytes becomes two records of 45, each stored under its own first byte as
    // index.
    records_[{tag, Slice(value, 0, IndexSize(tag))}] = several ? From(value, 0, kSiConfigSize) : value;
    if (several)
        Put(tag, From(value, kSiConfigSize));
}

std::optional<Bytes> TableMemory::Record(int tag, const Bytes& index) const {
    const auto found = records_.find({tag, index});
    return found == records_.end() ? std::nullopt : std::optional(found->second);
}

Bytes TableMemory::TakeBlock(CardState& card, int control, const Bytes& data) {
    if (control & kStartsChain) {
        // A new chain drops a half-received table and restarts both the answer position and the
        // sending CRC.
        received_.clear();
        answered_ = 0;
        sendCrc_ = 0;
    }
    switch (control) {
    case kRead:
        answer_ = AnswerTable(card, data);
        spoilAnswer(answer_);
        return NextAnswerBlock();
    case kTaken: return NextAnswerBlock();
    // Leaves answered_ and sendCrc_ alone, so the next kTaken goes on with the right block.
    case kRepeat: return lastBlock_;
    default: break;
    }
    received_.insert(received_.end(), data.begin(), data.end());
    if (received_.size() >= TableSize(received_))
        Store(card, written.emplace_back(std::exchange(received_, {})));
    return MakeBlock(kTaken, {}, sendCrc_);
}

Bytes TableMemory::NextAnswerBlock() {
    // The first block starts a chain and the others continue it: an answer of 300 bytes goes out
    // as 128, 128 and 44.
    const int control = answered_ == 0 ? kWrite : kMore;
    const Bytes data = From(answer_, answered_, kBlockSize);
    answered_ += data.size();
    return MakeBlock(control, data, sendCrc_);
}

void TableMemory::Store(CardState& card, const Bytes& table) {
    for (const auto& [tag, value] : SplitRecords(table)) {
        if (!CarryOutRecord(card, tag, value))
            Put(tag, value);
    }
}

Bytes TableMemory::AnswerTable(CardState& card, const Bytes& request) const {
    Packer records;
    for (const auto& [tag, value] : SplitRecords(request)) {
        for (const Bytes& index : RequestedIndexes(tag, value)) {
            // Puts the concrete index in place of the requested one and keeps the bytes behind it,
            // such as the flags of a kServices request.
            const Bytes query = Packer().Add(index).Add(From(value, index.size())).Done();
            const auto stored = Record(tag, index);
            AddRecord(records, tag, stored ? *stored : OwnRecord(card, tag, query));
        }
    }
    return Packer().Byte(At(request, 0)).Number(records.Done().size(), 3).Add(records.Done()).Done();
}

}  // namespace nexo::sim
