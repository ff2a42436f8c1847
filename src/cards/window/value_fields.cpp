#include "cards/window/value_fields.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasTwoOutputPairs{149, 150, 192, 195};  // A1, A2, B1, B2
constexpr CardTypeSet HasOneOutputBlock{151};                 // A, B, A3, A4

constexpr int kLowestProgramRate = 1000;   // kS/s, on an output with a program
constexpr int kHighestProgramRate = 7500;  // kS/s
constexpr int kHighestAsiRate = 100000;    // kbit/s

// The number that a text starts with, blanks before it aside, as the digits typed. Nothing is converted
// here, so that no length of text can overflow.
struct TypedNumber {
    bool negative = false;
    QStringView whole;     // leading zeros included
    bool marked = false;   // a comma or point follows the whole digits
    QStringView fraction;  // the digits after it
};

std::optional<TypedNumber> LeadingNumber(QStringView text) {
    text = text.sliced(LeadingPart(text, IsAsciiBlank).size());
    TypedNumber number;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        number.negative = text.front() == u'-';
        text = text.sliced(1);
    }
    number.whole = LeadingPart(text, IsAsciiDigit);
    text = text.sliced(number.whole.size());
    if (text.startsWith(u',') || text.startsWith(u'.')) {
        number.marked = true;
        number.fraction = LeadingPart(text.sliced(1), IsAsciiDigit);
    }
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        return std::nullopt;
    return number;
}

// A number that the field's kind can read: not negative. An empty text is read as 0 by the callers; a text
// with no number, such as "abc", is refused, where reading it as 0 would silently store a value never typed.
std::optional<TypedNumber> UnsignedNumber(QStringView text) {
    std::optional<TypedNumber> number = LeadingNumber(text);
    return number && !number->negative ? number : std::nullopt;
}

bool IsBlankText(const QString& text) {
    return QStringView(text).trimmed().isEmpty();
}

int DigitValue(QChar digit) {
    return digit.unicode() - u'0';
}

bool IsZero(QChar c) {
    return c == u'0';
}

QStringView WithoutLeadingZeros(QStringView digits) {
    return digits.sliced(LeadingPart(digits, IsZero).size());
}

bool AllZeros(QStringView digits) {
    return std::ranges::all_of(digits, IsZero);
}

// The value of digits that have at most `most` digits after their leading zeros; nothing for more.
std::optional<int> ValueOf(QStringView digits, qsizetype most) {
    digits = WithoutLeadingZeros(digits);
    if (digits.size() > most)
        return std::nullopt;
    int value = 0;
    for (const QChar digit : digits)
        value = value * 10 + DigitValue(digit);
    return value;
}

// The first `places` digits as so many places: ("5", 3) is 500. Further digits are cut.
int Places(QStringView digits, qsizetype places) {
    int value = 0;
    for (qsizetype i = 0; i < places; ++i)
        value = value * 10 + (i < digits.size() ? DigitValue(digits[i]) : 0);
    return value;
}

// Whether the digit after the first `places` rounds them up.
int RoundingAfter(QStringView digits, qsizetype places) {
    return digits.size() > places && digits[places] >= u'5' ? 1 : 0;
}

// The first characters of a text, blanks before them aside, as the card's short fields read it.
QStringView Head(const QString& text, qsizetype length) {
    return QStringView(text).trimmed().left(length);
}

// Tenths of a MHz as the field's four digits. Only the first five characters count. Below 100 MHz the value
// is rounded to its tenths; from 100 MHz on the characters typed are the field's digits with the comma left
// out, further ones cut ("4740" is 474,0, "1000" 100,0, "0474" 047,4, "474,09" 474,0).
std::optional<int> TvTenths(const QString& text) {
    constexpr qsizetype kCounted = 5;
    constexpr int kHundredMegahertz = 100;
    constexpr qsizetype kFieldDigits = 4;
    const QStringView head = Head(text, kCounted);
    if (head.isEmpty())
        return 0;
    const std::optional<TypedNumber> number = UnsignedNumber(head);
    if (!number)
        return std::nullopt;
    const std::optional<int> megahertz = ValueOf(number->whole, 3);
    if (megahertz && *megahertz < kHundredMegahertz)
        return *megahertz * 10 + Places(number->fraction, 1) + RoundingAfter(number->fraction, 1);
    // Every character is a digit of the field, one that is no digit counts as 0; missing ones too, so a
    // comma that ends the text ("474,") stands for no tenths, not for a digit shifted right.
    const QStringView typed = head.startsWith(u'+') ? head.sliced(1) : head;
    QString digits = typed.toString().remove(u',').remove(u'.');
    digits = digits.leftJustified(kFieldDigits, u'0', true);
    int tenths = 0;
    for (const QChar c : digits)
        tenths = tenths * 10 + (IsAsciiDigit(c) ? DigitValue(c) : 0);
    return tenths;
}

// Hundredths of a MHz as the field holds them: 87,50 is 8750, 104,50 is 0450. Read as a number, "9,5" is
// 09,50, where padding the typed text would make it 95,00, ten times what was typed; a frequency beyond what
// the four digits can hold is refused, where cutting it would store another one.
std::optional<int> FmHundredths(const QString& text) {
    constexpr qsizetype kCounted = 6;
    constexpr int kDroppedHundred = 100;  // MHz
    constexpr int kHighestField = 9999;
    const QStringView head = Head(text, kCounted);
    if (head.isEmpty())
        return 0;
    const std::optional<TypedNumber> number = UnsignedNumber(head);
    if (!number)
        return std::nullopt;
    // From 1000 MHz on the comma was left out: each digit beyond the third belongs behind it.
    QStringView whole = WithoutLeadingZeros(number->whole);
    QString fraction = number->fraction.toString();
    if (whole.size() > 3) {
        fraction.prepend(whole.sliced(3));
        whole = whole.first(3);
    }
    const int megahertz = *ValueOf(whole, 3);
    if (megahertz < kDroppedHundred)
        return megahertz * 100 + Places(fraction, 2);
    const int hundredths =
        (megahertz - kDroppedHundred) * 100 + Places(fraction, 2) + RoundingAfter(fraction, 2);
    return hundredths <= kHighestField ? std::optional(hundredths) : std::nullopt;
}

std::optional<Bcd4> FourDigits(std::optional<int> value) {
    return value ? std::optional(Bcd4::FromInt(*value)) : std::nullopt;
}

QString OutputLabel(CardTypeCode type, int output) {
    if (output >= kFirstExtensionChannel)
        return HasOneOutputBlock(type) ? QString("A%1 !").arg(output + 1) : QString("B%1 !").arg(output - 1);
    if (HasTwoOutputPairs(type))
        return QString("A%1 !").arg(output + 1);
    return output == 0 ? "A !" : "B !";
}

Message FrequencyRefused() {
    return {"The entered frequency is invalid!", "Information!"};
}

Message InputSymbolRateRefused() {
    return {"The entered input symbol rate is invalid!\n\nValid inputs: 0,00 to 99,99 MS/s", "Information!"};
}

// An output with a program is limited to the rates that the card can send it with.
bool HasProgram(const ProjectData& project, SlotId slot, int output) {
    if (output >= kFirstExtensionChannel)
        return !project.Stream(slot).tuning[output].name.IsEmpty();
    return !project.Card(slot)[output == 0 ? Channel::A : Channel::B].programName.IsEmpty();
}

}  // namespace

std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form) {
    return FourDigits(form == FrequencyForm::Fm ? FmHundredths(text) : TvTenths(text));
}

std::optional<Bcd4> ParseSatIfFrequency(const QString& text) {
    if (IsBlankText(text))
        return Bcd4();
    // Mend: a text without a number ("Ku") is refused with "The entered frequency is invalid!". Packed digit
    // by digit it was stored as 0000, and the input tuned to no frequency without a word.
    // The number counts, not its characters: "95,5" is 95 MHz (the field holds whole MHz). Packing the
    // first four characters, the comma as a 0, would tune the input to 9505 MHz.
    const std::optional<TypedNumber> number = UnsignedNumber(text);
    return FourDigits(number ? ValueOf(number->whole, 4) : std::nullopt);
}

std::optional<int> ParseInputSymbolRate(const QString& text) {
    if (IsBlankText(text))
        return 0;
    const std::optional<TypedNumber> number = UnsignedNumber(text);
    if (!number)
        return std::nullopt;
    // With a comma the whole MS/s are a number, on every channel: "6,9" is 6,90 and "0,5" is 0,50 MS/s.
    // Packed digit by digit with the comma left out, channel A's "6,9" would be 69,00 MS/s and "0,5" 05,00,
    // rates that no one typed. So a rate of 100 MS/s or more is refused: "100,5" would be 10,05 MS/s.
    const std::optional<int> megabaud = ValueOf(number->whole, 2);
    if (number->marked || megabaud)
        return megabaud ? std::optional(*megabaud * 1000 + Places(number->fraction, 3)) : std::nullopt;
    // The field's own digits, the comma left out: "150" stands for 01,50 as three of four digits do.
    constexpr qsizetype kFieldDigits = 5;
    if (number->whole.size() > kFieldDigits)
        return std::nullopt;
    const QString digits =
        number->whole.size() == 3 ? '0' + number->whole.toString() : number->whole.toString();
    return Places(digits, 2) * 1000 + Places(QStringView(digits).sliced(2), 3);
}

std::optional<int> ParseOutputSymbolRate(const QString& text) {
    constexpr qsizetype kCounted = 5;  // characters, the commas aside
    constexpr qsizetype kFieldDigits = 4;
    const QStringView typed = QStringView(text).trimmed();
    if (typed.isEmpty())
        return 0;
    // Refused even for an output without a program, which takes any rate: a text with no number, or with
    // more digits than the field holds, packed as it stands would send the card a rate that no one typed.
    if (typed.size() - typed.count(u',') > kCounted)
        return std::nullopt;
    const std::optional<TypedNumber> number = UnsignedNumber(typed);
    if (!number)
        return std::nullopt;
    if (!number->marked)
        return number->whole.size() <= kFieldDigits ? std::optional(Places(number->whole, kFieldDigits))
                                                    : std::nullopt;
    // Mend: the whole MS/s are a number, so "06,9" is 6,900 as "6,9" is. Taken as digits with the comma left
    // out, it would be 0,690, which an output with a program refuses, though the user typed 6,9 MS/s.
    const std::optional<int> megabaud = ValueOf(number->whole, 1);
    if (!megabaud || number->fraction.size() > kFieldDigits - 1)
        return std::nullopt;
    return *megabaud * 1000 + Places(number->fraction, kFieldDigits - 1);
}

// Mbit/s: "38," is 38,000, where counting the characters behind the comma would make it 38 kbit/s. Decimals
// beyond the third are cut: counted into the multiplier, "1,2345" would be 12,345 Mbit/s. A negative rate
// is refused, where its digits alone would pass for a rate.
std::optional<int> ParseAsiDataRate(const QString& text) {
    const std::optional<TypedNumber> number = LeadingNumber(text);
    if (!number)
        return 0;
    if (number->negative)
        return std::nullopt;
    const std::optional<int> megabits = ValueOf(number->whole, 3);
    const std::optional<int> rate =
        megabits ? std::optional(*megabits * 1000 + Places(number->fraction, 3)) : std::nullopt;
    return rate <= kHighestAsiRate ? rate : std::nullopt;
}

std::optional<std::uint16_t> ParseId(const QString& text, IdBase base) {
    QStringView rest = QStringView(text).sliced(LeadingPart(text, IsAsciiBlank).size());
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.sliced(1);
    if (rest.isEmpty() || IsAsciiBlank(rest.front()))
        return std::nullopt;  // blanks come before the sign, not after it
    std::optional<std::uint16_t> value;
    if (base == IdBase::Hex) {
        value = ParseHexWord(rest.toString());
    } else if (const QStringView digits = LeadingPart(rest, IsAsciiDigit); !digits.isEmpty()) {
        value = 0;
        for (const QChar digit : digits)
            value = static_cast<std::uint16_t>(*value * 10 + DigitValue(digit));
    }
    if (!value || !negative)
        return value;
    return static_cast<std::uint16_t>(-*value);
}

bool FrequencyTextWithin(const QString& text, int lowestTenths, int highestTenths) {
    constexpr qsizetype kCounted = 6;
    const std::optional<TypedNumber> number = LeadingNumber(QStringView(text).left(kCounted));
    if (!number)
        return lowestTenths <= 0 && highestTenths >= 0;
    const bool zero = AllZeros(number->whole) && AllZeros(number->fraction);
    if (number->negative && !zero)
        return false;  // below every range of frequencies
    const int tenths = *ValueOf(number->whole, kCounted) * 10 + Places(number->fraction, 1);
    const bool finer = number->fraction.size() > 1 && !AllZeros(number->fraction.sliced(1));
    return tenths >= lowestTenths && (tenths < highestTenths || (tenths == highestTenths && !finer));
}

TextKind<Bcd4> FrequencyText(FrequencyForm form) {
    return {
        .show = [form](const Bcd4& field) { return FormatBcdFrequency(field, form); },
        .read = [form](const QString& text) { return ParseFrequency(text, form); },
        .refusal = FrequencyRefused(),
    };
}

TextKind<Bcd4> FrequencyInBandText(int lowestTenths, int highestTenths, std::function<bool()> applies,
                                   Message refusal) {
    TextKind<Bcd4> kind = FrequencyText();
    kind.check = [=](const QString& text) -> std::optional<Message> {
        if (!applies() || FrequencyTextWithin(text, lowestTenths, highestTenths))
            return std::nullopt;
        return refusal;
    };
    return kind;
}

TextKind<Bcd4> BcdDigitsText() {
    return {.show = BcdToAscii, .read = [](const QString& text) { return std::optional(PackBcd4(text)); }};
}

TextKind<Bcd4> SatIfFrequencyText() {
    return {.show = GetCardBcdText, .read = ParseSatIfFrequency, .refusal = FrequencyRefused()};
}

TextKind<Bcd4> InputSymbolRateText() {
    return {
        .show = [](const Bcd4& field) { return FormatSymbolRate(field); },
        .read =
            [](const QString& text) {
                const std::optional<int> rate = ParseInputSymbolRate(text);
                return FourDigits(rate ? std::optional(*rate / 10) : std::nullopt);  // the fifth digit is cut
            },
        .refusal = InputSymbolRateRefused(),
    };
}

TextKind<FiveDigitSymbolRate> FiveDigitSymbolRateText() {
    return {
        .show = [](const FiveDigitSymbolRate& value) { return FormatSymbolRate(value.rate, value.fifth); },
        .read = [](const QString& text) -> std::optional<FiveDigitSymbolRate> {
            const std::optional<int> rate = ParseInputSymbolRate(text);
            if (!rate)
                return std::nullopt;
            return FiveDigitSymbolRate{Bcd4::FromInt(*rate / 10), *rate % 10};
        },
        .refusal = InputSymbolRateRefused(),
    };
}

FieldAccess<FiveDigitSymbolRate> FiveDigitSymbolRateOf(CardRecord& card, Channel channel) {
    return {
        [&card, channel] {
            return FiveDigitSymbolRate{card[channel].inputSymbolRate, card.FifthSymbolRateDigit(channel)};
        },
        [&card, channel](const FiveDigitSymbolRate& value) {
            card[channel].inputSymbolRate = value.rate;
            card.SetFifthSymbolRateDigit(channel, value.fifth);
        },
    };
}

TextKind<Bcd4> OutputSymbolRateText(const ProjectData& project, SlotId slot, int output, LeadingZeros zeros) {
    std::function<Bcd4(const Bcd4&)> normalise;
    if (zeros == LeadingZeros::ShowUsualRate)
        normalise = [](const Bcd4& rate) {
            return rate.High() == 0 ? Bcd4::FromInt(kUsualOutputSymbolRate) : rate;
        };
    return {
        .show = [](const Bcd4& rate) { return FormatOutputSymbolRate(rate); },
        .read =
            [&project, slot, output](const QString& text) {
                std::optional<int> rate = ParseOutputSymbolRate(text);
                if (rate && HasProgram(project, slot, output) &&
                    (*rate < kLowestProgramRate || *rate > kHighestProgramRate))
                    rate.reset();
                return FourDigits(rate);
            },
        .refusal = {"The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s",
                    "Error RF-Output " + OutputLabel(project.TypeOf(slot), output)},
        .normalise = std::move(normalise),
    };
}

TextKind<std::int32_t> AsiRateText(int output) {
    return {
        .show = [](const std::int32_t& rate) { return FormatDecimal(rate, 3); },
        .read = [](const QString& text) { return ParseAsiDataRate(text); },
        .refusal = {"The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s",
                    QString::asprintf("Output %c (ASI)", 'A' + output)},
    };
}

FieldAccess<std::int32_t> AsiRateOf(Le32& rate) {
    return {[&rate] { return std::int32_t{rate}; }, [&rate](const std::int32_t& value) { rate = value; }};
}

bool LeavesAsiRate(const QString& text) {
    return text == "auto";
}

}  // namespace nexo
