// Numbers as the windows and printouts show them. Decimal marks are literal, never the locale's.
#pragma once

#include <algorithm>
#include <optional>

#include "core/project/base_unit_record.h"

namespace nexo {

// The four digits, e.g. "0482". Nibbles above 9 give ':' to '?'.
QString BcdToAscii(Bcd4 digits);

// The first four characters as digits; "474" is taken as "0474". Anything but a digit counts as 0.
Bcd4 PackBcd4(const QString& text);

// At least four upper-case digits.
QString FormatHex4(unsigned value);

// Reads a text as "%hx" does: blanks, a sign and "0x" may come before the digits ("+1A" is 0x001A, "-1"
// 0xFFFF). Nothing when no hexadecimal digit follows them.
std::optional<std::uint16_t> ParseHexWord(const QString& text);

// A count of tenths, hundredths, ...: FormatDecimal(4740, 1) is "474,0".
QString FormatDecimal(int value, int decimals, QChar mark = ',');

// The reverse, for a whole text with a comma or point: ParseDecimal("27,5", 2) is 2750. Further decimals are
// cut.
std::optional<int> ParseDecimal(const QString& text, int decimals);

// The number at the start of a text, as in "474 MHz"; 0 when there is none.
int LeadingInt(const QString& text);

// ASCII's blanks (space, tab, line feed, vertical tab, form feed, carriage return) and digits. What a start
// reads, it reads with these rather than a regular expression, so that the start leaves that library unused.
constexpr bool IsAsciiBlank(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
constexpr bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The longest start of the text whose characters all pass.
QStringView LeadingPart(QStringView text, auto passes) {
    return text.first(std::ranges::find_if_not(text, passes) - text.begin());
}

enum class FrequencyForm {
    Tv,  // 0.1 MHz: "474,0", "048,2"
    Fm,  // 10 kHz, without the leading 1 from 100 MHz on: "87,50", "107,50"
};

QString FormatBcdFrequency(Bcd4 frequency, FrequencyForm form = FrequencyForm::Tv);

// How a typed output frequency becomes four digits. Only the first five characters are read, and a text
// without a number gives 0000.
enum class OutputFrequencyDigits {
    Tenths,      // "306,0", "306" and "306," give 3060; "50,5" gives 0505; "858,25" gives 8582
    Hundredths,  // below 100 MHz: "12,5" gives 1250; from 100 MHz on without the leading 1: "112,34" gives
                 // 1230
};
Bcd4 PackOutputFrequencyBcd(const QString& text, OutputFrequencyDigits digits);

// An FM frequency in 10 kHz: 0750 is 10750.
int FmFrequency(Bcd4 stored);

// An input frequency: "1234", "950", "0000".
QString GetCardBcdText(Bcd4 inputFrequency);

// An input symbol rate: "27,50", or "27,500" with a fifth digit.
QString FormatSymbolRate(Bcd4 inputSymbolRate, std::optional<int> fifthDigit = {});

// An output symbol rate: "6,900".
QString FormatOutputSymbolRate(Bcd4 outputSymbolRate);

// "02.15", or "02.15B" on the card types that have revisions.
QString FormatCardVersion(CardTypeCode type, const SlotInfoEntry& info);

}  // namespace nexo
