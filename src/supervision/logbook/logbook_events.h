// What the event codes of the cards' logbooks mean.
#pragma once

#include "supervision/logbook/logbook_entry.h"

namespace nexo {

// Of the MTP cards.
QString DescribeLogbookEvent(Byte code, const LogbookParameters& parameters);

// Of the transport-stream cards.
QString DescribeTsLogbookEvent(CardTypeCode type, Byte code, const LogbookParameters& parameters);

}  // namespace nexo
