// An entry of a card's logbook, and the texts that the list, the printout and the file show for it.
#pragma once

#include <QStringList>

#include "core/project/live_readings.h"

namespace nexo {

// The transport-stream cards count seconds since 1970 and share one table of events; the MTP cards give a
// day number and a packed time, and have the other.
inline constexpr CardTypeSet HasPagedTsLogbook{{149, 156}};
inline constexpr CardTypeSet HasLogbookTable = IsQuadRCard | IsRouterCard;
inline constexpr CardTypeSet HasTsLogbook = HasPagedTsLogbook | HasLogbookTable;

using LogbookParameters = std::array<Byte, 3>;

struct LogbookEntry {
    static LogbookEntry From(const LogbookEntryRecord& record, CardTypeCode type);

    QString DateText() const;
    QString TimeText() const;
    QString EventText(CardTypeCode type) const;

    int dayNumber;  // Modified Julian Date
    int hour;
    int minute;
    int second;  // always even
    Byte event;
    LogbookParameters parameters;
};

// As it is shown: the entry received last comes first.
using CardLogbook = std::vector<LogbookEntry>;

// "30.06.2009", or "no RTC" for the dates that a card without the time reports.
QString FormatLogbookDate(int dayNumber);

// The contents of a *.log file: a line for each entry.
std::string FormatLogbookFile(const CardLogbook& logbook, CardTypeCode type);

}  // namespace nexo
