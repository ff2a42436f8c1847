// The MTP configuration file (*.mtp): the filter lists of one card and its processed CA descriptor.
#pragma once

#include "core/project/card_record.h"
#include "platform/bytes.h"

namespace nexo::mtp {

Bytes EncodeConfiguration(const CardRecord& card);

// A missing section keeps its list. False, with the card unchanged, for a foreign or damaged file.
[[nodiscard]] bool DecodeConfiguration(ByteView contents, bool withCaDescriptor, CardRecord& card);

}  // namespace nexo::mtp
