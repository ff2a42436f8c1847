// Reading and programming one card of any type, as the base-unit overview does it for each slot. Both step
// the bar up to its limit, and the user has been told of any failure.
#pragma once

#include <optional>

#include "core/exchange/sequences/card_sequence.h"

namespace nexo {

enum class CardReadResult {
    Done,
    NoCard,
    Unreachable,  // not even the parameter block came
    Incomplete,   // a later exchange failed
};

// The cards whose program names a read looks up in the unit's satellite programs.
inline constexpr CardTypeSet HasProgramLookup =
    kEveryCard - CardTypeSet{{74, 77}, {82, 84}, 86,  88,         91,  92,  105,       106, 109,
                             122,      128,      132, {144, 148}, 160, 161, 208,       212, 213,
                             215,      216,      218, 220,        227, 231, {222, 225}};

// Takes over the card's type and all its settings, and names its output channels and programs. Unless the
// result is Done, the slot stays as it was.
[[nodiscard]] CardReadResult ReadWholeCard(DeviceLink& link, SlotId slot, Progress& progress,
                                           const Settings& settings);

// Sends all settings, the parameter block last. The caller has made sure that the card is of the slot's type.
// With `parametersAt` the bar goes there just before the parameter block is sent.
[[nodiscard]] bool ProgramWholeCard(DeviceLink& link, SlotId slot, Progress& progress,
                                    const Settings& settings, std::optional<int> parametersAt = {});

}  // namespace nexo
