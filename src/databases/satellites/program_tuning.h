// From an entry of a unit's program list to the bytes that tune a card to it.
#pragma once

#include "core/project/project_data.h"
#include "core/project/stream_settings.h"

namespace nexo {

// These take the reception standard, in their stream record, in place of a code rate.
inline constexpr CardTypeSet TakesSearchMode{196, 198, 199, 202, 203, {248, 252}};

// False for cards without a satellite tuner, and for a channel that has another kind of input fitted.
bool HasProgramChoice(const ProjectData& project, SlotId slot, Channel channel);

// Gives a channel the program: name, SAT input, tuning and stream names, and output defaults where the card
// has none yet. Asks and checks nothing.
void AssignProgram(ProjectData& project, SlotId slot, Channel channel, const SatProgramEntryRecord& entry);

// Only the tuning: the frequency, and the sound or the symbol rate, code rate and identifiers.
void TuneToProgram(CardRecord& card, Channel channel, const SatProgramEntryRecord& entry);

// In 10 kBd, rounded unless the card type tunes more finely.
Bcd4 InputSymbolRateOf(const SatProgramEntryRecord& entry, CardTypeCode type);

void SetSearchMode(Flags<InputFlag>& inputFlags, const SatProgramEntryRecord& entry);

// For channel A without a program: both channels get the usual sound carriers and settings.
void SetDefaultAnalogSound(CardRecord& card);

// Completes "7" to "7,000" and "7,2" to "7,200". False, and the text stays, unless it is 5 to 10 MHz.
[[nodiscard]] bool CheckSoundCarrierText(QString& text);

}  // namespace nexo
