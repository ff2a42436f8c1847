// Which levels each card type has, what they are called, and which lists they are chosen from.
#pragma once

#include "core/project/card_families.h"
#include "measurement/level_scale.h"

namespace nexo {

// The transmodulators and AV encoders, whose levels come in tenths of a dB and have a tilt.
inline constexpr CardTypeSet HasTiltWindow = IsAvEncoderCard | CardTypeSet{{149, 156}};

// What each of the channels A and B has besides the level.
enum class FineAdjustment { None, TLevels, IfLevel, RfOffset };

struct LevelLayout {
    CardTypeSet types;
    LevelScale scale;
    QStringList levels;  // one label an output
    FineAdjustment fine = FineAdjustment::None;
    QStringList tilts;
};

const LevelLayout& LevelLayoutOf(CardTypeCode type);

}  // namespace nexo
