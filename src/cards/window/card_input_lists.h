// What the satellite input pages with card inputs In1 to In4 offer: the SAT inputs each card input can take,
// and the program packets that the chosen SAT inputs deliver.
#pragma once

#include "core/project/card_stream_record.h"
#include "core/project/project_data.h"
#include "ui/controls.h"

namespace nexo {

// What the card-input lists add to a SAT input's satellite name.
QString SatBandSuffix(BandCode band);

constexpr int kCardInputCount = 4;
// The value of "open" in a card-input list; the others are SAT input numbers from 1.
constexpr int kOpenCardInput = 0;

// Whether a card-input list leaves out a SAT input that repeats the satellite and band of an earlier one of
// the SAT inputs that may stand in for later ones.
enum class RepeatedSharedInputs { Listed, Skipped };

// The choices of In1 to In4: "open", then the SAT inputs that each one reaches.
std::array<Choices, kCardInputCount> CardInputChoices(const BaseUnitRecord& unit,
                                                      RepeatedSharedInputs repeated);

// The 0-based SAT input behind each card input, -1 for "open".
std::array<int, kCardInputCount> FeedingSatInputs(const CardStreamRecord& stream);

// The names of the digital program packets that these SAT inputs deliver, sorted regardless of case.
QStringList DeliveredProgramPackets(const SatProgramList& programs,
                                    const std::array<int, kCardInputCount>& feeding);
// The first digital program packet of this name that they deliver; null when there is none.
const SatProgramEntryRecord* FindDeliveredProgramPacket(const SatProgramList& programs,
                                                        const std::array<int, kCardInputCount>& feeding,
                                                        const QString& name);
// The symbol rate of a program packet as the input pages write it: MS/s with two decimals after a comma.
QString ProgramPacketSymbolRate(const SatProgramEntryRecord& entry);

}  // namespace nexo
