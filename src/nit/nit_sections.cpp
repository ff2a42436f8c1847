/*
 * Fetches the NIT from the device in 64-byte chunks and decodes it. ReadNitSections assembles one
 * section after another, checking length and CRC, until a status byte says that no other follows;
 * one failure discards what was read before it. ParseNit then needs no link: it works on the
 * collected bytes alone, descending through nested loops with readers confined to each loop.
 */
#include "nit/nit_sections.h"

#include "core/byte_reader.h"
#include "core/link/device_command.h"
#include "core/link/nit_commands.h"

namespace nexo {
namespace {

constexpr int kMaxSections = 10;
constexpr std::size_t kMaxSectionSize = 1024;
// The table id and the two bytes of the length field. The length counts only what comes after
// them.
constexpr std::size_t kSizeUpToLength = 3;
constexpr std::size_t kCrcSize = 4;

constexpr Byte kNoValidNit = 0xFF;
constexpr Byte kAnotherSectionFollows = 0x80;

constexpr Byte kNetworkNameTag = 0x40;
constexpr Byte kCableDeliveryTag = 0x44;

struct Chunk {
    Byte status;
    Reserved<2> spare;
    std::array<Byte, 64> bytes;
};

// Bits 1 to 5 of the byte; the bits on either side are not part of the version number.
enum class VersionField : Byte { Number = 0x3E };

struct SectionHeader {
    Byte tableId;
    Be16 length;
    Be16 networkId;
    Flags<VersionField> version;
    Byte sectionNumber;
    Byte lastSectionNumber;
};

struct Section {
    Bytes bytes;
    bool anotherFollows = false;
};

// The upper four bits of such a field are not part of the length: 0xF00A means 10 bytes.
std::size_t TwelveBitLength(std::uint16_t field) {
    return field & 0x0FFF;
}

// CRC-32/MPEG-2 leaves no remainder over a section that ends in its own CRC.
bool CheckSectionCrc(ByteView section) {
    constexpr std::uint32_t kPolynomial = 0x04C11DB7;
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint32_t byte : section) {
        crc ^= byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc << 1 ^ (crc >> 31 ? kPolynomial : 0);
    }
    // A length field of 0 gives a section of three bytes, which has no room for a CRC and is
    // refused whatever the remainder.
    return section.size() > kSizeUpToLength && crc == 0;
}

// Returning nullopt_t lets functions with different optional results report and leave in a single
// statement.
std::nullopt_t Reject(DeviceLink& link) {
    std::ignore = RejectInvalidData(link);
    return std::nullopt;
}

std::optional<Chunk> ReadChunk(DeviceLink& link, int section, std::size_t offset) {
    const Received<Bytes> reply = ReadNitSection(link, section, static_cast<int>(offset));
    if (reply.Failed())
        return std::nullopt;
    // The status byte is tested for this value only at the start of a section; in later chunks it
    // is ignored.
    if (offset == 0 && ByteReader(reply.value).U8() == kNoValidNit) {
        link.prompter.Warn("Keine gültige NIT vorhanden!");
        return std::nullopt;
    }
    // What a short reply leaves out is either padding or fails the CRC.
    Chunk chunk{};
    CopyInto(chunk, reply.value);
    return chunk;
}

std::optional<Section> ReadSection(DeviceLink& link, int number) {
    std::optional<Chunk> chunk = ReadChunk(link, number, 0);
    if (!chunk)
        return std::nullopt;
    Section section{ToBytes(chunk->bytes), (chunk->status & kAnotherSectionFollows) != 0};
    const std::size_t size =
        kSizeUpToLength + TwelveBitLength(ByteReader(section.bytes).Read<SectionHeader>().length);
    // Twelve bits can announce up to 4098 bytes in total. Refusing more than 1024 before the loop
    // keeps a section to 16 chunks at most.
    if (size > kMaxSectionSize)
        return Reject(link);
    // The bytes gathered so far are the next offset. A section of 150 bytes is read at 0, 64 and
    // 128, and the 192 bytes are then cut to 150 so that the CRC check ends on the CRC. Each pass
    // adds a full 64 bytes, even after a short reply, so the loop ends.
    while (section.bytes.size() < size) {
        chunk = ReadChunk(link, number, section.bytes.size());
        if (!chunk)
            return std::nullopt;
        std::ranges::copy(chunk->bytes, std::back_inserter(section.bytes));
    }
    section.bytes.resize(size);
    if (!CheckSectionCrc(section.bytes)) {
        link.prompter.Warn("CRC-Fehler!");
        return std::nullopt;
    }
    return section;
}

// Leaves the outer reader behind the loop. The parsers below depend on this to find whatever comes
// next.
ByteReader TakeLoop(ByteReader& from) {
    return from.Sub(TwelveBitLength(from.Be16()));
}

// The data of the loop's descriptors with this tag.
std::vector<ByteView> FindDescriptors(ByteReader loop, Byte wanted) {
    std::vector<ByteView> found;
    while (!loop.AtEnd()) {
        const Byte tag = loop.U8();
        const ByteView data = loop.Take(loop.U8());
        if (loop.Ok() && tag == wanted)
            found.push_back(data);
    }
    return found;
}

bool ParseCableDelivery(ByteReader data, OutputServiceEntry& stream) {
    // Of eight digits in units of 100 Hz, those from 100 MHz down to 0.1 MHz.
    stream.frequency = Bcd4::FromWord(static_cast<std::uint16_t>(data.Be32() >> 12));
    data.Skip(2);  // outer FEC
    stream.modulation = data.U8();
    // The tens are kept too: four digits alone would show 27,500 MS/s as 7,500.
    const Byte hundredsAndTens = data.U8();
    // 27,5 MS/s arrives as the bytes 02 75 00 and one more: the tens become 2 and the four digits
    // 7500. The last byte, with the seventh digit and the inner FEC, is not read.
    stream.symbolRateTens = static_cast<Byte>((hundredsAndTens >> 4) * 10 + (hundredsAndTens & 0x0F));
    stream.symbolRate = data.Bcd();
    return data.Ok();
}

void ParseNitTransportStreams(ByteReader loop, std::vector<OutputServiceEntry>& streams) {
    while (!loop.AtEnd()) {
        OutputServiceEntry stream;
        stream.tsId = loop.Be16();
        stream.onId = loop.Be16();
        // A stream without a cable descriptor gives no row. With two descriptors, the second row
        // has the default identifiers, since the exchange resets the entry; a descriptor that is
        // cut short leaves them for the next one.
        for (const ByteView data : FindDescriptors(TakeLoop(loop), kCableDeliveryTag)) {
            // The identifiers stand in a stream's first row only.
            if (ParseCableDelivery(ByteReader(data), stream))
                streams.push_back(std::exchange(stream, {}));
        }
    }
}

void ParseSection(ByteView section, NitContents& nit) {
    // The CRC is kept out of the loops. The minimum guards the subtraction for sections shorter
    // than four bytes.
    ByteReader body(section.first(section.size() - std::min(section.size(), kCrcSize)));
    body.Skip(sizeof(SectionHeader));
    const std::vector<ByteView> names = FindDescriptors(TakeLoop(body), kNetworkNameTag);
    // The first name found holds for the whole NIT; names in later sections are ignored.
    if (!nit.networkName && !names.empty()) {
        const std::string_view name = AsChars(names.front());
        nit.networkName = FromCp1252(name.substr(0, name.find('\0')));
    }
    ParseNitTransportStreams(TakeLoop(body), nit.streams);
}

}  // namespace

std::optional<std::vector<Bytes>> ReadNitSections(DeviceLink& link) {
    std::vector<Bytes> sections;
    for (int number = 0; number < kMaxSections; ++number) {
        std::optional<Section> section = ReadSection(link, number);
        if (!section)
            return std::nullopt;
        sections.push_back(std::move(section->bytes));
        // Only the bytes have been moved out, so the flag can still be read.
        if (!section->anotherFollows)
            return sections;
    }
    // Reached when the tenth section still announces another; the ten already read are dropped.
    return Reject(link);
}

NitContents ParseNit(std::span<const Bytes> sections) {
    if (sections.empty())
        return {};
    const auto header = ByteReader(sections.front()).Read<SectionHeader>();
    NitContents nit;
    nit.version = header.version.Field(VersionField::Number);
    // Section numbers start at 0, so a last number of 2 means three sections. Sections beyond this
    // count are not parsed.
    nit.sectionCount = header.lastSectionNumber + 1;
    nit.networkId = header.networkId;
    for (const Bytes& section : FirstEntries(sections, nit.sectionCount))
        ParseSection(section, nit);
    return nit;
}

}  // namespace nexo
