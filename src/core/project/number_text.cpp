/*
 * Converts between stored numbers and the text that is shown or typed for them: four-digit BCD,
 * hexadecimal words and scaled integers. BcdToAscii() and PackBcd4() are the two ends for BCD; the
 * BCD formatters take the four characters and put a mark at a fixed place, while
 * PackOutputFrequencyBcd() writes a typed frequency out afresh before packing it. FM frequencies
 * from 100 MHz on are stored without that hundred, so packing drops it and FmFrequency() adds it
 * back. Nothing here keeps state between calls.
 */
#include "core/project/number_text.h"

#include <QRegularExpression>

namespace nexo {
namespace {

constexpr CardTypeSet HasRevisionLetter{92,         98,         102, {104, 108}, {110, 113}, {120, 124},
                                        {128, 132}, {144, 156}, 162, {192, 196}, {198, 206}, {208, 231},
                                        242,        245,        246, {248, 252}};
constexpr Byte kFirstRevision = 'A';
constexpr Byte kLastRevision = 144;

// Stored values up to this one lack the hundred: 0 to 800 stand for 100,00 to 108,00 MHz, while
// 8750 is 87,50 MHz as it stands.
constexpr int kHighestShortenedFm = 800;  // 108,00 MHz
constexpr int kHundredMegahertzFm = 10000;

QString WithComma(Bcd4 digits, int position) {
    return BcdToAscii(digits).insert(position, ',');
}

}  // namespace

QString BcdToAscii(Bcd4 digits) {
    QString text;
    for (const int shift : {12, 8, 4, 0})
        text += QChar('0' + (digits.Word() >> shift & 0x0F));
    return text;
}

Bcd4 PackBcd4(const QString& text) {
    // Three characters get a zero in front, other short texts get zeros behind: "474" becomes
    // "0474", but "47" becomes "4700".
    const QString four = (text.size() == 3 ? '0' + text : text).leftJustified(4, '0', true);
    int value = 0;
    for (const QChar c : four)
        value = value * 10 + (c >= '0' && c <= '9' ? c.digitValue() : 0);
    return Bcd4::FromInt(value);
}

QString FormatHex4(unsigned value) {
    return QString::asprintf("%.4X", value);
}

std::optional<std::uint16_t> ParseHexWord(const QString& text) {
    const auto isHexDigit = [](QChar c) {
        return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    QStringView rest = QStringView(text).sliced(LeadingPart(text, IsAsciiBlank).size());
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.sliced(1);
    // The prefix goes only when a hexadecimal digit follows it. In "0xG" the 0 is itself the
    // number, so the result is 0 and not nothing.
    if (rest.size() > 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X') && isHexDigit(rest[2]))
        rest = rest.sliced(2);
    const QStringView digits = LeadingPart(rest, isHexDigit);
    if (digits.empty())
        return std::nullopt;

    // The word keeps the low 16 bits of the number, negated for a minus; a number too large for the 64 bits
    // that are read gives all ones.
    constexpr qsizetype kReadDigits = 16;
    constexpr unsigned kWord = 0x10000;
    // Leading zeros don't count towards the limit, so a long run of them before "1A" still gives
    // 0x001A. The sign has no effect on the overflow result.
    if (digits.sliced(LeadingPart(digits, [](QChar c) { return c == u'0'; }).size()).size() > kReadDigits)
        return 0xFFFF;
    // Four hexadecimal digits are exactly the low 16 bits: "12345" gives 0x2345.
    const unsigned value = digits.right(4).toUInt(nullptr, 16);
    return static_cast<std::uint16_t>(negative ? (kWord - value) % kWord : value);
}

QString FormatDecimal(int value, int decimals, QChar mark) {
    // The wider type lets the lowest int lose its sign without overflow. Padding to one digit more
    // than the decimals keeps a digit before the mark: 5 with two decimals is "005", then "0,05".
    QString text = QString::number(std::abs(qint64{value})).rightJustified(decimals + 1, '0');
    if (decimals > 0)
        text.insert(text.size() - decimals, mark);
    return value < 0 ? '-' + text : text;
}

std::optional<int> ParseDecimal(const QString& text, int decimals) {
    static const QRegularExpression kDecimal(R"(^\s*([+-]?)(?=[,.]?[0-9])([0-9]*)[,.]?([0-9]*)\s*$)");
    const QRegularExpressionMatch match = kDecimal.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QString fraction = match.captured(3).leftJustified(decimals, '0', true);
    bool fits = false;
    // The added 0 keeps this a number when no digit is left, as for ",5" with no decimals. "27,5"
    // with two decimals becomes "02750", thus 2750. A number beyond int gives nothing.
    const int value = (match.captured(1) + '0' + match.captured(2) + fraction).toInt(&fits);
    return fits ? std::optional(value) : std::nullopt;
}

int LeadingInt(const QString& text) {
    const QStringView rest = QStringView(text).sliced(LeadingPart(text, IsAsciiBlank).size());
    const qsizetype sign = rest.startsWith(u'+') || rest.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = LeadingPart(rest.sliced(sign), IsAsciiDigit).size();
    // A sign without digits gives 0, and so does a number too large for int, as toInt() returns 0
    // when it fails.
    return digits > 0 ? rest.first(sign + digits).toInt() : 0;
}

QString FormatBcdFrequency(Bcd4 frequency, FrequencyForm form) {
    if (form == FrequencyForm::Tv)
        return WithComma(frequency, 3);
    return frequency.ToInt() > kHighestShortenedFm ? WithComma(frequency, 2)
                                                   : FormatDecimal(FmFrequency(frequency), 2);
}

int FmFrequency(Bcd4 stored) {
    return stored.ToInt() + (stored.ToInt() > kHighestShortenedFm ? 0 : kHundredMegahertzFm);
}

QString GetCardBcdText(Bcd4 inputFrequency) {
    const QString digits = BcdToAscii(inputFrequency);
    // One leading zero goes at most: 0950 is "950", but 0050 is "050".
    return inputFrequency != Bcd4() && digits.startsWith('0') ? digits.mid(1) : digits;
}

QString FormatSymbolRate(Bcd4 inputSymbolRate, std::optional<int> fifthDigit) {
    const QString text = WithComma(inputSymbolRate, 2);
    return fifthDigit ? text + QChar('0' + *fifthDigit) : text;
}

QString FormatOutputSymbolRate(Bcd4 outputSymbolRate) {
    return WithComma(outputSymbolRate, 1);
}

QString FormatCardVersion(CardTypeCode type, const SlotInfoEntry& info) {
    // The two bytes form one four-digit value, major first: 0x02 and 0x15 give "0215", then
    // "02.15".
    const QString version = BcdToAscii({info.firmwareMajor, info.firmwareMinor}).insert(2, '.');
    if (!HasRevisionLetter(type) || info.revision < kFirstRevision || info.revision > kLastRevision)
        return version;
    return version + FromCp1252(AsChars({&info.revision, 1}));
}

Bcd4 PackOutputFrequencyBcd(const QString& text, OutputFrequencyDigits digits) {
    static const QRegularExpression kNumber(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    constexpr qsizetype kReadLength = 5;
    double value = kNumber.match(text.left(kReadLength).replace(',', '.')).captured(0).toDouble();
    int decimals = 1;
    if (digits == OutputFrequencyDigits::Hundredths) {
        constexpr double kDroppedHundred = 100.0;
        decimals = 2;
        // 112.3 becomes 12.3 and is packed as 1230. 100 becomes 0000, which FmFrequency() turns
        // back into 10000.
        if (value >= kDroppedHundred)
            value -= kDroppedHundred;
    }
    // Five characters, e.g. "050.5" or "12.50", of which the first four digits are kept. The number is
    // written out again, never packed as typed: "306," as typed would give three digits and 30,6 MHz, an
    // output frequency ten times too low.
    QString packed = QString::asprintf("%.*f", decimals, value).rightJustified(kReadLength, '0');
    // The point must go before packing, since PackBcd4() would count it as a digit 0.
    packed.remove('.');
    return PackBcd4(packed.left(4));
}

}  // namespace nexo
