// The calibration of a PAL modulator's two output frequencies, in hundredths of a kHz.
#pragma once

#include <optional>

#include "core/project/card_record.h"
#include "core/prompter.h"

namespace nexo {

inline constexpr int kRfOffsetLength = 7;  // "-120,00"

QString FormatRfOffset(const CardRecord& card, Channel channel);

// Nothing for more than two decimals or 120 kHz. A missing whole part or fraction counts as 0.
std::optional<int> ParseRfOffset(const QString& text);

// Stores both offsets or, after telling the user why, neither.
bool StoreRfOffsets(CardRecord& card, Prompter& prompter, const QString& textA, const QString& textB);

}  // namespace nexo
