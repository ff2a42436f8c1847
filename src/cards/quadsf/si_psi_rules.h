// How the SI/PSI pages of a Quad-SF card show one output's processing and filters, and take them back into
// the card's stream record. Output a is fed by input a; taking an output in clears what it would carry of
// the other inputs.
#pragma once

#include "core/project/card_record.h"
#include "core/project/card_stream_record.h"
#include "core/prompter.h"

namespace nexo {

int SiPsiOutputCount(CardTypeCode type);
// "Output A1", ... or "Output A", "Output B".
QStringList SiPsiOutputTitles(CardTypeCode type);
// These cards have no service filter: the whole input stream passes, and PIDs are dropped by remapping them
// to 1FFF.
bool PassesWholeStream(CardTypeCode type);

// What one output's page holds. Identifiers that the user types are kept as texts until they are stored.
struct SiPsiPageValues {
    bool siProcessing = false;
    bool passUnreferencedPids = false;
    bool dropFilter = false;
    std::vector<Le16> serviceIds;
    bool catProcessing = false;
    QString caSystemId;
    QString operatorId;
    std::vector<RemapPair> pidRemaps;
    bool manualInsertion = false;
    QString tsId;
    QString onId;
};

// On the cards that pass the whole stream, showing an output switches its SI/PSI processing and buffering
// on in the record, as the card then always has them.
SiPsiPageValues ShowOutputOnPage(CardStreamRecord& stream, CardTypeCode type, int output);

// Sets `hexDisplay` when manual insertion is on, as its identifiers are hexadecimal.
void UpdateOutputFromPage(CardStreamRecord& stream, const CardRecord& card, int output,
                          const SiPsiPageValues& values, bool& hexDisplay);

// A service ID or PID that an output would carry more than once. Of the service IDs only the first per output
// is reported; PIDs are reported for each equal pair, apart from the null PID.
struct IdConflict {
    enum class Kind { Service, Pid };

    Kind kind;
    std::uint16_t value;
    int output;
};

std::vector<IdConflict> FindOutputIdConflicts(const CardStreamRecord& stream, int outputCount);
// Warns of each in turn; false when the user cancelled.
bool CheckOutputIdConflicts(const CardStreamRecord& stream, int outputCount, Prompter& prompter);

}  // namespace nexo
