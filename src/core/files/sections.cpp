#include "core/files/sections.h"

namespace nexo {
namespace {

constexpr std::size_t kLineEndSize = 2;
constexpr std::size_t kLookAheadReach = 1000;

// CR LF as written, or the LF of a file that was edited by hand. Two bytes skipped behind a lone LF would
// take the first byte of the section's data with them.
void SkipLineEnd(ByteReader& file) {
    file.Skip(AsChars(file.Rest()).starts_with('\n') ? 1 : kLineEndSize);
}

void SeekRepeatedHeading(ByteReader& file, std::string_view heading) {
    const std::string_view rest = AsChars(file.Rest());
    const std::string_view reach = rest.substr(0, kLookAheadReach + heading.size());
    for (auto at = reach.find(heading, 1); at != reach.npos; at = reach.find(heading, at + 1)) {
        // An empty section is followed by its own line end, the next section's, and that one's bracket.
        const std::string_view behind = rest.substr(at + heading.size());
        if (behind.size() > 2 * kLineEndSize && behind[2 * kLineEndSize] != '[')
            return file.Skip(at + heading.size() + kLineEndSize);
    }
}

}  // namespace

bool SeekFileSection(ByteReader& file, std::string_view heading, SectionSearch search) {
    const std::size_t at = AsChars(file.Rest()).find(heading);
    if (at == std::string_view::npos || at + heading.size() + kLineEndSize > file.Remaining())
        return false;

    file.Skip(at + heading.size());
    if (search.skipLineEnd)
        SkipLineEnd(file);
    if (search.lookAhead)
        SeekRepeatedHeading(file, heading);
    return true;
}

std::optional<std::string> ReadTextLine(ByteReader& file, std::size_t maxLength) {
    if (file.AtEnd())
        return std::nullopt;

    const std::string_view rest = AsChars(file.Rest()).substr(0, maxLength);
    std::string line(rest.substr(0, std::min(rest.find('\n'), rest.size() - 1) + 1));
    file.Skip(line.size());
    for (std::size_t i = 0; i < kLineEndSize && !line.empty() && static_cast<Byte>(line.back()) < 0x10; ++i)
        line.pop_back();
    return line;
}

std::string ReadCfgField(ByteReader& file, std::size_t width) {
    const std::string_view window = AsChars(file.Rest()).substr(0, width);
    const std::string_view field = window.substr(0, window.find_first_of("#\r\n"));
    file.Skip(std::min(field.size() + 1, window.size()));
    return std::string(field);
}

}  // namespace nexo
