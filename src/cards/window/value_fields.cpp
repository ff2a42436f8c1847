#include "cards/window/value_fields.h"

#include <QRegularExpression>

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasTwoOutputPairs{149, 150, 192, 195};  // A1, A2, B1, B2
constexpr CardTypeSet HasOneOutputBlock{151};                 // A, B, A3, A4

struct Range {
    int lowest;
    int highest;

    bool Holds(std::optional<int> value) const { return value >= lowest && value <= highest; }
};

constexpr Range kFourDigits{0, 9999};
constexpr Range kFmFrequencies{0, 19999};        // 10 kHz; the field drops the leading 1
constexpr Range kInputSymbolRates{1000, 99999};  // kS/s
constexpr Range kOutputSymbolRates{1000, 7500};  // kS/s
constexpr Range kAsiRates{0, 100000};            // kbit/s

// The one rounding rule: a value with one digit more than its field loses it, rounding half up.
int DropDigit(int finer) {
    return (finer + (finer < 0 ? -5 : 5)) / 10;
}

// A decimal with `decimals` decimals, by the rounding rule. Empty is 0.
std::optional<int> ParseRounded(const QString& text, int decimals) {
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<int> finer = ParseDecimal(text, decimals + 1);
    return finer ? std::optional(DropDigit(*finer)) : std::nullopt;
}

std::optional<int> Within(std::optional<int> value, Range range) {
    return range.Holds(value) ? value : std::nullopt;
}

std::optional<Bcd4> FourDigits(std::optional<int> value) {
    return value ? std::optional(Bcd4::FromInt(*value)) : std::nullopt;
}

// From 1000 MHz on, the comma was left out: each digit too many moves it one place ("10450" is 104,50).
// Digits below kHz are cut only after the one that rounds.
std::optional<int> ParseFmHundredths(const QString& text) {
    constexpr int kThousandMegahertz = 1000 * 1000;  // in kHz
    std::optional<int> kilohertz = text.trimmed().isEmpty() ? 0 : ParseDecimal(text, 3);
    if (!kilohertz || *kilohertz < 0)
        return std::nullopt;
    while (*kilohertz >= kThousandMegahertz)
        *kilohertz /= 10;
    return Within(DropDigit(*kilohertz), kFmFrequencies);
}

// In kS/s, rounded to the field's last digit: 1 kS/s where the card keeps a fifth digit, else 10 kS/s.
std::optional<int> InputSymbolRateOf(const QString& text, FifthDigit fifthDigit) {
    const bool kept = fifthDigit == FifthDigit::Kept;
    const std::optional<int> digits = ParseRounded(text, kept ? 3 : 2);
    if (!digits)
        return std::nullopt;
    const int rate = *digits * (kept ? 1 : 10);
    return rate == 0 ? rate : Within(rate, kInputSymbolRates);
}

// What the user is told when a text is refused, and over which title.
struct Refusal {
    QString text;
    QString caption;
};

Refusal FrequencyRefused() {
    return {"The entered frequency is invalid!", "Information!"};
}

Refusal InputSymbolRateRefused() {
    return {"The entered input symbol rate is invalid!\n\nValid inputs: 1,00 to 99,99 MS/s", "Information!"};
}

QString OutputLabel(CardTypeCode type, int output) {
    if (output >= kFirstExtensionChannel)
        return HasOneOutputBlock(type) ? QString("A%1 !").arg(output + 1) : QString("B%1 !").arg(output - 1);
    if (HasTwoOutputPairs(type))
        return QString("A%1 !").arg(output + 1);
    return output == 0 ? "A !" : "B !";
}

Refusal OutputSymbolRateRefused(CardTypeCode type, int output) {
    return {"The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s",
            "Error RF-Output " + OutputLabel(type, output)};
}

Refusal AsiRateRefused(int output) {
    return {"The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s",
            QString::asprintf("Output %c (ASI)", 'A' + output)};
}

// An output's symbol rate and whether it has a program, which limits the rate.
struct OutputRateField {
    Bcd4& field;
    bool hasProgram;

    std::optional<int> Accepted(std::optional<int> rate) const {
        return hasProgram ? Within(rate, kOutputSymbolRates) : rate;
    }
};

OutputRateField OutputRateOf(ProjectData& project, SlotId slot, int output) {
    if (output >= kFirstExtensionChannel) {
        CardStreamRecord& stream = project.Stream(slot);
        return {stream.extensionOutput[output].symbolRate, !stream.tuning[output].name.IsEmpty()};
    }
    const ChannelFields half = project.Card(slot)[output == 0 ? Channel::A : Channel::B];
    return {half.outputSymbolRate, !half.programName.IsEmpty()};
}

bool Refuse(Prompter& prompter, const Refusal& refusal) {
    prompter.Show({refusal.text, refusal.caption});
    return false;
}

template <typename Field, typename Value>
bool StoreOrRefuse(Prompter& prompter, std::optional<Value> value, Field& field, const Refusal& refusal) {
    if (!value)
        return Refuse(prompter, refusal);
    field = *value;
    return true;
}

}  // namespace

std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form) {
    if (form == FrequencyForm::Fm) {
        const std::optional<int> hundredths = ParseFmHundredths(text);
        return FourDigits(hundredths ? std::optional(*hundredths % (kFourDigits.highest + 1)) : std::nullopt);
    }
    return FourDigits(Within(ParseRounded(text, 1), kFourDigits));
}

std::optional<Bcd4> ParseSatIfFrequency(const QString& text) {
    return FourDigits(Within(ParseRounded(text, 0), kFourDigits));
}

std::optional<int> ParseInputSymbolRate(const QString& text) {
    return InputSymbolRateOf(text, FifthDigit::Kept);
}

std::optional<int> ParseOutputSymbolRate(const QString& text) {
    const bool hasMark = text.contains(',') || text.contains('.');
    const std::optional<int> rate =
        hasMark ? ParseRounded(text, 3) : ParseRounded(text.trimmed().leftJustified(4, '0'), 0);
    return Within(rate, kFourDigits);
}

// A text without a digit, such as "Auto", is 0, as the card reads it.
std::optional<int> ParseAsiDataRate(const QString& text) {
    if (std::ranges::none_of(text, [](QChar c) { return c.isDigit(); }))
        return 0;
    return Within(ParseRounded(text, 3), kAsiRates);
}

std::optional<std::uint16_t> ParseId(const QString& text, IdBase base) {
    if (base == IdBase::Hex)
        return ParseHexWord(text);
    static const QRegularExpression kDecimal(R"(^\s*([+-]?)(\d+))");
    const QRegularExpressionMatch match = kDecimal.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    std::uint16_t value = 0;
    for (const QChar digit : match.capturedView(2))
        value = static_cast<std::uint16_t>(value * 10 + digit.digitValue());
    return match.capturedView(1) == u"-" ? static_cast<std::uint16_t>(-value) : value;
}

bool ShownInexactly(Bcd4 field, FrequencyForm form) {
    return ParseFrequency(FormatBcdFrequency(field, form), form) != field;
}

bool SatIfShownInexactly(Bcd4 field) {
    return ParseSatIfFrequency(GetCardBcdText(field)) != field;
}

bool InputSymbolRateShownInexactly(Bcd4 field, std::optional<int> fifthDigit) {
    const std::optional<int> rate = ParseInputSymbolRate(FormatSymbolRate(field, fifthDigit));
    return !rate || *rate / 10 != field.ToInt() || *rate % 10 != fifthDigit.value_or(0);
}

bool OutputSymbolRateShownInexactly(ProjectData& project, SlotId slot, int output) {
    const Bcd4 field = OutputRateOf(project, slot, output).field;
    if (field == Bcd4())
        return false;  // shown as the usual rate, which is stored then
    const std::optional<int> shown = ParseOutputSymbolRate(FormatOutputSymbolRate(field));
    return field.High() == 0 || OutputRateOf(project, slot, output).Accepted(shown) != field.ToInt();
}

bool StoreBcdFrequency(Prompter& prompter, const QString& text, Bcd4& field, FrequencyForm form) {
    return StoreOrRefuse(prompter, ParseFrequency(text, form), field, FrequencyRefused());
}

bool StoreFrequencyField(Prompter& prompter, const QString& text, Bcd4& field) {
    return StoreOrRefuse(prompter, ParseSatIfFrequency(text), field, FrequencyRefused());
}

bool StoreInputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                          int channel, FifthDigit fifthDigit) {
    const std::optional<int> rate = InputSymbolRateOf(text, fifthDigit);
    if (!rate)
        return Refuse(prompter, InputSymbolRateRefused());

    CardRecord& card = project.Card(slot);
    const Channel half = channel == 0 ? Channel::A : Channel::B;
    Bcd4& field = channel < kFirstExtensionChannel ? card[half].inputSymbolRate
                                                   : project.Stream(slot).extensionInput[channel].symbolRate;
    field = Bcd4::FromInt(*rate / 10);
    if (fifthDigit == FifthDigit::Kept)
        card.SetFifthSymbolRateDigit(half, *rate % 10);
    return true;
}

bool StoreOutputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                           int output) {
    const OutputRateField rate = OutputRateOf(project, slot, output);
    return StoreOrRefuse(prompter, FourDigits(rate.Accepted(ParseOutputSymbolRate(text))), rate.field,
                         OutputSymbolRateRefused(project.TypeOf(slot), output));
}

bool CheckAsiOutputRate(Prompter& prompter, const QString& text, int output, Le32& rate) {
    if (text == "auto")
        return true;
    return StoreOrRefuse(prompter, ParseAsiDataRate(text), rate, AsiRateRefused(output));
}

}  // namespace nexo
