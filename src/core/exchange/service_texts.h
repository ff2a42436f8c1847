// The names of a transport stream's services and components.
#pragma once

#include <optional>

#include "core/project/live_stream_info.h"

namespace nexo {

// E.g. "(0x0101 ==> 0x0201 - 0.192 Mbps) - Audio MPEG-2 (deu)". The entry's marks say whether it is remapped.
QString DescribeStreamComponent(const LivePidEntry& component, bool withRate);

// Converts from ISO 8859-5 to Windows-1251 when the text looks Cyrillic, and says whether it did.
bool ConvertCyrillicText(std::string& text);

// From the bytes that a card reports: without DVB's control codes, and in a code page that we can show.
void SetServiceName(LiveServiceEntry& service, ByteView reported);

}  // namespace nexo
