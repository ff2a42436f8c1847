// The TSR configuration file: one output's SI/PSI configuration, repetition rates and the routing lists of
// its four inputs, so that they can be taken to another output or card. Each block is its record's bytes.
#pragma once

#include "core/project/card_stream_record.h"

namespace nexo {

constexpr std::size_t kTsrFileSize = 76430;

Bytes EncodeTsrFile(const CardStreamRecord& stream, int output);

// Loads a file into the output it is for. The inputs that the file names for its own output are taken as
// this output's; the cable NIT and the global SDT other and EIT other sources in force stay. False, with
// nothing changed, for anything but a whole file.
bool DecodeTsrFile(ByteView file, CardStreamRecord& stream, int output);

}  // namespace nexo
