// The program's files are made of sections: a bracketed heading, a line end, then raw bytes or lines of text.
#pragma once

#include <optional>
#include <string>

#include "core/byte_reader.h"

namespace nexo {

struct SectionSearch {
    // Where the heading stands twice within 1000 bytes and the second has data, take the second.
    bool lookAhead = false;
    bool skipLineEnd = true;
};

// Searches forwards and stands behind the heading; without one, the position stays.
[[nodiscard]] bool SeekFileSection(ByteReader& file, std::string_view heading, SectionSearch search = {});

// The next line without its line end; nothing at the end of the file. A line of more than maxLength
// bytes comes in pieces.
std::optional<std::string> ReadTextLine(ByteReader& file, std::size_t maxLength = std::string::npos);

// Reads up to `width` bytes; a '#' or a line end ends the field and is taken with it.
std::string ReadCfgField(ByteReader& file, std::size_t width);

}  // namespace nexo
