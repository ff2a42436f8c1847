// The lists of a COFDM RF output (modulation, bandwidth, guard interval, code rate), as the AV encoder and
// the service-filter cards keep them in the modulation byte and in the byte that the QAM cards use for the
// leading digits of the symbol rate.
#pragma once

#include "core/project/card_record.h"
#include "ui/bindings.h"

namespace nexo {

struct CofdmLists {
    QComboBox* modulation;
    QComboBox* bandwidth;
    QComboBox* guardInterval;
    QComboBox* codeRate;
};

// The four lists, named "modulation", "bandwidth", "guardInterval" and "fec" with the suffix.
CofdmLists MakeCofdmLists(const QString& suffix = {});

// Both bytes are written whole: the modulation in the low half and the bandwidth in the upper half of the
// first, the code rate in the low half and the guard interval in the upper half of the second. Each code is
// read from its whole half, but the modulation from bits 0 and 1 and the code rate from bits 0 to 2; a code
// that no item stands for shows "16 QAM", "8" (MHz), "1/4" and "2/3".
void BindCofdmLists(Bindings& bindings, ChannelFields fields, const CofdmLists& lists);

}  // namespace nexo
