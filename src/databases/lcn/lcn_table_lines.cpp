/*
 * Picks the mode, the ID format and the raw table lines out of an LCN file, and scans the fields
 * of such a line. The two scanners drop what they read from the front of the caller's view, so
 * calling them in turn walks along the line.
 */
#include "databases/lcn/lcn_table_lines.h"

#include <cctype>

#include "core/files/sections.h"

namespace nexo {
namespace {

constexpr std::size_t kLongestLine = 259;
constexpr SectionSearch kSearch{.lookAhead = true, .skipLineEnd = true};
constexpr Byte kModeBits = 0x0F;

int DigitOf(char c, int base) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isdigit(byte))
        return c - '0';
    if (base == 16 && std::isxdigit(byte))
        return std::tolower(byte) - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<LcnTableLines> ReadLcnTableLines(ByteView file) {
    ByteReader reader(file);
    LcnTableLines table;
    if (SeekFileSection(reader, "[ID-Format]", kSearch))
        table.hexIds = !reader.AtEnd() && reader.U8() == 'h';
    if (!SeekFileSection(reader, "[LCN-Tab]", kSearch))
        return std::nullopt;
    while (std::optional<std::string> line = ReadTextLine(reader, kLongestLine))
        table.lines.push_back(std::move(*line));
    return table;
}

Byte ReadLcnTableMode(ByteView file) {
    ByteReader reader(file);
    if (!SeekFileSection(reader, "[LCN-Mode]", kSearch) || reader.AtEnd())
        return 0;
    // The digit '1' is 0x31 and gives 1.
    return reader.U8() & kModeBits;
}

std::optional<int> ScanShort(std::string_view& line, int base) {
    std::size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    const bool negative = at < line.size() && line[at] == '-';
    if (at < line.size() && (line[at] == '-' || line[at] == '+'))
        ++at;
    // The prefix counts only with a digit behind it: "0x;" reads as 0 and leaves "x;".
    if (base == 16 && (line.substr(at, 2) == "0x" || line.substr(at, 2) == "0X") && at + 2 < line.size() &&
        DigitOf(line[at + 2], base) >= 0)
        at += 2;
    const std::size_t digits = at;
    int value = 0;
    // Cutting at each step keeps a long number from overflowing the int, and ends the same as one
    // cut at the end: 70000 gives 4464.
    for (; at < line.size() && DigitOf(line[at], base) >= 0; ++at)
        value = (value * base + DigitOf(line[at], base)) & 0xFFFF;  // a short keeps the low 16 bits
    if (at == digits)
        return std::nullopt;
    line.remove_prefix(at);
    // The result lies in 0 to 65535 also with a sign: "-1" gives 65535.
    return negative ? -value & 0xFFFF : value;
}

bool ScanSeparator(std::string_view& line) {
    if (!line.starts_with(';'))
        return false;
    line.remove_prefix(1);
    return true;
}

}  // namespace nexo
