#include "cards/common/value_fields.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasTwoOutputPairs{149, 150, 192, 195};  // A1, A2, B1, B2
constexpr CardTypeSet HasOneOutputBlock{151};                 // A, B, A3, A4

constexpr int kLargestBcd = 9999;

struct Range {
    int lowest;
    int highest;

    bool Holds(std::optional<int> value) const { return value >= lowest && value <= highest; }
};

constexpr Range kFourDigits{0, kLargestBcd};
constexpr Range kFmFrequencies{0, 19999};        // 10 kHz
constexpr Range kInputSymbolRates{1000, 99999};  // kBd
constexpr Range kOutputSymbolRates{1000, 7500};  // kBd
constexpr Range kAsiRates{0, 100000};            // kbit/s

std::optional<int> ParseOrZero(const QString& text, int decimals) {
    return text.trimmed().isEmpty() ? 0 : ParseDecimal(text, decimals);
}

// Below 100 MHz the field has room for a second decimal, which rounds.
std::optional<int> ParseTenths(const QString& text) {
    const std::optional<int> hundredths = ParseOrZero(text, 2);
    if (!hundredths || hundredths < 0)
        return std::nullopt;
    return (*hundredths + (hundredths < 10000 ? 5 : 0)) / 10;
}

std::optional<Bcd4> InRange(std::optional<int> value, Range range) {
    if (!range.Holds(value))
        return std::nullopt;
    return Bcd4::FromInt(*value % (kLargestBcd + 1));
}

bool Refuse(Prompter& prompter, const QString& text, const QString& caption) {
    prompter.Show({text, caption});
    return false;
}

bool StoreFrequency(Prompter& prompter, std::optional<Bcd4> value, Bcd4& field) {
    if (!value)
        return Refuse(prompter, "The entered frequency is invalid!", "Information!");
    field = *value;
    return true;
}

QString OutputLabel(CardTypeCode type, int output) {
    if (output >= kFirstExtensionChannel)
        return HasOneOutputBlock(type) ? QString("A%1 !").arg(output + 1) : QString("B%1 !").arg(output - 1);
    if (HasTwoOutputPairs(type))
        return QString("A%1 !").arg(output + 1);
    return output == 0 ? "A !" : "B !";
}

}  // namespace

std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form) {
    if (form == FrequencyForm::Fm)
        return InRange(ParseOrZero(text, 2), kFmFrequencies);
    return InRange(ParseTenths(text), kFourDigits);
}

std::optional<Bcd4> ParseSatIfFrequency(const QString& text) {
    return InRange(ParseOrZero(text, 0), kFourDigits);
}

std::optional<int> ParseInputSymbolRate(const QString& text) {
    const std::optional<int> rate = ParseOrZero(text, 3);
    if (rate != 0 && !kInputSymbolRates.Holds(rate))
        return std::nullopt;
    return rate;
}

// Installers also type the digits alone: "69" and "6900" both mean 6,900.
std::optional<int> ParseOutputSymbolRate(const QString& text) {
    const bool hasMark = text.contains(',') || text.contains('.');
    return hasMark ? ParseDecimal(text, 3) : ParseDecimal(text.trimmed().leftJustified(4, '0'), 0);
}

std::optional<int> ParseAsiDataRate(const QString& text) {
    const std::optional<int> kilobits = ParseOrZero(text, 3);
    return kAsiRates.Holds(kilobits) ? kilobits : std::nullopt;
}

bool StoreBcdFrequency(Prompter& prompter, const QString& text, Bcd4& field, FrequencyForm form) {
    return StoreFrequency(prompter, ParseFrequency(text, form), field);
}

bool StoreFrequencyField(Prompter& prompter, const QString& text, Bcd4& field) {
    return StoreFrequency(prompter, ParseSatIfFrequency(text), field);
}

bool StoreInputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                          int channel, FifthDigit fifthDigit) {
    const std::optional<int> rate = ParseInputSymbolRate(text);
    if (!rate)
        return Refuse(prompter,
                      "The entered input symbol rate is invalid!\n\nValid inputs: 1,00 to 99,99 MS/s",
                      "Information!");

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
    const bool extension = output >= kFirstExtensionChannel;
    const ChannelFields half = project.Card(slot)[output == 0 ? Channel::A : Channel::B];
    const ProgramName& program = extension ? project.Stream(slot).tuning[output].name : half.programName;
    Bcd4& field = extension ? project.Stream(slot).extensionOutput[output].symbolRate : half.outputSymbolRate;

    const std::optional<int> rate = ParseOutputSymbolRate(text);
    if (!program.IsEmpty() && !kOutputSymbolRates.Holds(rate)) {
        return Refuse(prompter,
                      "The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s",
                      "Error RF-Output " + OutputLabel(project.TypeOf(slot), output));
    }
    if (kFourDigits.Holds(rate))
        field = Bcd4::FromInt(*rate);
    return true;
}

bool CheckAsiOutputRate(Prompter& prompter, const QString& text, int output, Le32& rate) {
    if (text == "auto")
        return true;
    const std::optional<int> kilobits = ParseAsiDataRate(text);
    if (!kilobits) {
        return Refuse(prompter, "The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s",
                      QString::asprintf("Output %c (ASI)", 'A' + output));
    }
    rate = *kilobits;
    return true;
}

}  // namespace nexo
