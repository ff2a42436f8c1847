// The entries of a list of levels, and the byte that stands for each.
#pragma once

#include "platform/bytes.h"
#include "ui/controls.h"

namespace nexo {

// All in 0.1 dB. The byte is signed, and counts the attenuation in `unit`s.
struct LevelScale {
    // "+0.5 dB", "0.0 dB", "-0.5 dB", from top to bottom.
    Choices Entries() const;
    // The entry's byte for a stored one, which may lie between two entries.
    Byte EntryOf(Byte stored) const { return stored - stored % (step / unit); }

    int top;
    int bottom;
    int step;
    int unit;
};

}  // namespace nexo
