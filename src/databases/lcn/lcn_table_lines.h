// The table lines of a project's LCN file as the bus controller's table and the printout take them, and the
// fields of such a line as a C library's scanf reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace nexo {

struct LcnTableLines {
    bool hexIds = false;  // the line under "[ID-Format]" begins with 'h'
    std::vector<std::string> lines;
};

// "[ID-Format]" is sought first, then "[LCN-Tab]" behind it, or from the start when there is no
// "[ID-Format]": a table that stands before its format is no table. Nothing when there is no table.
std::optional<LcnTableLines> ReadLcnTableLines(ByteView file);

// The low four bits of the first byte under "[LCN-Mode]"; 0 without one.
Byte ReadLcnTableMode(ByteView file);

// A number of a line as a short: blanks, a sign, then digits in `base` (16 may begin with "0x"); its low
// 16 bits. Nothing, and the line as it was, when no digit stands there.
std::optional<int> ScanShort(std::string_view& line, int base);

// Takes the ';' that must follow a field.
bool ScanSeparator(std::string_view& line);

}  // namespace nexo
