/*
 * Fetches a card's clock over the device link as text and logs it beside the PC's time.
 * CreateTimeTestFile starts an empty log, to which AppendTimeTestLine adds one line per
 * ReferenceTime; both report a failure through Reported.
 */
#include "remote/controller/reference_time.h"

#include "core/exchange/groups/parameter_groups.h"
#include "core/project/live_readings.h"
#include "core/project/number_text.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// Day 0 of the Modified Julian Date is 17 November 1858; 51544 gives " 1.01.2000".
QString FormatDay(int modifiedJulianDate) {
    const QDate date = QDate(1858, 11, 17).addDays(modifiedJulianDate);
    return QString::asprintf("%2d.%02d.%4d", date.day(), date.month(), date.year());
}

bool Reported(Prompter& prompter, const QString& path, const WriteResult& written) {
    if (!written) {
        prompter.Warn(
            written.Explain("The file can not be saved!\n\nPerhaps the file is write protected!", path),
            "File Error!");
    }
    return written.Ok();
}

}  // namespace

// No value means that the exchange failed; a card that answers with an invalid clock gives the
// default "? : ?".
std::optional<ReferenceTime> ReadReferenceCardTime(DeviceLink& link, SlotId slot) {
    if (!ExchangeParameterGroup(link, slot, ParameterGroup::ReadCardClock))
        return std::nullopt;
    const CardClock& clock = link.live.cardClock;
    if (clock.invalid)
        return ReferenceTime{};
    // The BCD bytes 0x14 and 0x05 become "1405", then "14:05". Day number 0 means that the card
    // has no date.
    return ReferenceTime{.valid = true,
                         .time = BcdToAscii({clock.hour, clock.minute}).insert(2, ':'),
                         .date = clock.dayNumber != 0 ? FormatDay(clock.dayNumber) : QString()};
}

bool CreateTimeTestFile(Prompter& prompter, const QString& path) {
    return Reported(prompter, path, WriteWholeFile(path, {}));
}

bool AppendTimeTestLine(Prompter& prompter, const QString& path, const QDateTime& pcTime,
                        const ReferenceTime& card) {
    const QByteArray line =
        QString("PC: %1 -> Karte: %2\r\n").arg(pcTime.toString("HH:mm dd.MM.yyyy"), card.time).toLatin1();
    const OpenedFile opened = OpenPlainFile(path, OpenFor::Appending);
    if (!opened.file)
        return Reported(prompter, path, WriteResult::Failed(opened.why));
    QFile& file = *opened.file;
    // Written data may still sit in the buffer, so a full disk may show only at the flush.
    const bool appended = file.write(line) == line.size() && file.flush();
    return Reported(prompter, path, appended ? WriteResult() : WriteResult::Failed(file.errorString()));
}

}  // namespace nexo
