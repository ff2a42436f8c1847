#include "supervision/logbook/logbook_entry.h"

#include <QDate>

#include "supervision/logbook/logbook_events.h"

namespace nexo {
namespace {

enum class PackedTime : std::uint16_t { Hour = 0xF800, Minute = 0x07E0, DoubleSeconds = 0x001F };

constexpr int kSecondsADay = 86400;
constexpr int kDayOf1970 = 40587;
constexpr auto kNoClock = "no RTC";

}  // namespace

LogbookEntry LogbookEntry::From(const LogbookEntryRecord& record, CardTypeCode type) {
    if (HasTsLogbook(type)) {
        const std::uint32_t seconds = std::uint32_t{record.timeHigh} << 16 | record.timeLow;
        const int days = static_cast<int>(seconds / kSecondsADay);
        const int ofDay = static_cast<int>(seconds % kSecondsADay);
        return {kDayOf1970 + days,  ofDay / 3600, ofDay / 60 % 60,
                ofDay % 60 / 2 * 2, record.event, record.parameters};
    }
    Flags<PackedTime> time;
    time.SetRaw(record.timeLow);
    using enum PackedTime;
    return {record.timeHigh, time.Field(Hour), time.Field(Minute), time.Field(DoubleSeconds) * 2,
            record.event,    record.parameters};
}

QString LogbookEntry::DateText() const {
    return FormatLogbookDate(dayNumber);
}

QString LogbookEntry::TimeText() const {
    return QString::asprintf("%02d:%02d:%02d", hour, minute, second);
}

QString LogbookEntry::EventText(CardTypeCode type) const {
    return HasTsLogbook(type) ? DescribeTsLogbookEvent(type, event, parameters)
                              : DescribeLogbookEvent(event, parameters);
}

// By the calendar. The usual approximate conversion of a day number holds only up to February 2100: it shows
// 1 March 2100 as 29.02.2100, a day that never comes, and each later date a day early.
QString FormatLogbookDate(int dayNumber) {
    const QDate date = QDate(1970, 1, 1).addDays(dayNumber - kDayOf1970);
    const QDate afterRestart(2004, 1, 1);
    return date.year() < 2000 || date == afterRestart ? kNoClock : date.toString("dd.MM.yyyy");
}

std::string FormatLogbookFile(const CardLogbook& logbook, CardTypeCode type) {
    QString text;
    int number = 0;
    for (const LogbookEntry& entry : logbook) {
        const QString date = entry.DateText() == kNoClock ? "  no RTC  " : entry.DateText();
        const QStringList cells{QString::asprintf("%04d", ++number), date, entry.TimeText(),
                                entry.EventText(type)};
        text += cells.join('\t') + "\r\n";
    }
    return ToCp1252(text);
}

}  // namespace nexo
