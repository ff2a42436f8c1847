// From what the user typed to the fields of a card record.
//
// One parser for each kind of value (frequency, symbol rate, data rate, identifier) says what a text means,
// or nothing when it can't be right; the parsers say nothing to the user. Each reads its digits as the card
// family's fields have always been read: where a text has more digits than the field, some kinds cut them
// and some round, as said at each. They read the number that a text starts with, digit by digit, so that no
// length of text can overflow. A text without a number, or with one that its field can't hold, is refused.
//
// Each kind comes as a `TextKind` for the bindings, with its refusal text and what a stored value shows as.
// The bindings store what a text gives; a text that can't be right is refused: the field keeps its value,
// the user is told why and is kept at the text until it is corrected.
#pragma once

#include "core/project/number_text.h"
#include "core/project/project_data.h"
#include "core/prompter.h"
#include "ui/bindings.h"

namespace nexo {

// Frequencies, as their fields hold them. An empty text is 0.
//  Tv: tenths of a MHz below 1000 MHz. Only the first five characters count. Below 100 MHz a further digit
//      rounds, half up ("85,25" is 85,3). From 100 MHz on the characters are the field's four digits with
//      the comma left out, so "4740" is 474,0 as "474,0" is, and a further digit is cut ("474,09" is 474,0).
//  Fm: hundredths of a MHz, without the leading 1 from 100 MHz on. Only the first six characters count.
//      Typed without a comma, 1000 and more is read as if the comma had been left out: "10450" is 104,50.
//      From 100 MHz on a further digit rounds, half up, below it is cut.
std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form = FrequencyForm::Tv);
// A SAT-IF frequency in whole MHz, up to 9999: decimals are cut ("1420,6" is 1420).
std::optional<Bcd4> ParseSatIfFrequency(const QString& text);

// Symbol rates in kS/s, typed in MS/s. Decimals beyond the field's are cut. An empty text is 0.
// Input: 0 to 99,999. Typed without a comma, up to 99 is whole MS/s; three to five digits are the field's
// digits with the comma left out after the second of four ("150" is 1,50, "2750" is 27,50, "27505" 27,505).
std::optional<int> ParseInputSymbolRate(const QString& text);
// Output: 0 to 9,999. Installers also type the digits alone, the first being MS/s: "69" and "6900" both mean
// 6,900. Only five characters are read, commas aside: a longer text is refused, and so is a fifth digit,
// which the field can't hold ("6,9005" is not cut to 6,900).
std::optional<int> ParseOutputSymbolRate(const QString& text);

// A data rate in kbit/s, typed in Mbit/s: 0 to 100000, further decimals cut. A text that starts with no
// number (such as "Auto") is 0, as the card reads it.
std::optional<int> ParseAsiDataRate(const QString& text);

// A TS-ID, ON-ID, service ID or PID in the base shown. The digits at the start count ("12AB" in decimal is
// 12), after an optional sign; as in the 16-bit field, the value wraps: "-1" is 65535, in either base.
// Nothing without a digit.
enum class IdBase { Decimal, Hex };
std::optional<std::uint16_t> ParseId(const QString& text, IdBase base);

// Whether a typed frequency lies within the range, in 0.1 MHz, read as typed: the number that the first six
// characters start with (0 when they start with none), not rounded, so "46,95" is below 47,0.
bool FrequencyTextWithin(const QString& text, int lowestTenths, int highestTenths);

// The kinds, for the bindings.
TextKind<Bcd4> FrequencyText(FrequencyForm form = FrequencyForm::Tv);
// A frequency whose text must lie within the band, in 0.1 MHz and read as FrequencyTextWithin reads it,
// whenever `applies` holds as the text is read; else the user is told `refusal`. Like any value that its
// text would not give back, one that the card holds outside the band is kept until the text is edited.
TextKind<Bcd4> FrequencyInBandText(int lowestTenths, int highestTenths, std::function<bool()> applies,
                                   Message refusal);
// Four digits as typed, as PackBcd4 reads them; nothing is refused.
TextKind<Bcd4> BcdDigitsText();
TextKind<Bcd4> SatIfFrequencyText();   // as GetCardBcdText shows it: "950"
TextKind<Bcd4> InputSymbolRateText();  // four digits: "27,50"

// An input symbol rate with the fifth digit that some cards keep apart: "27,505".
struct FiveDigitSymbolRate {
    Bcd4 rate;
    int fifth = 0;

    bool operator==(const FiveDigitSymbolRate&) const = default;
};
TextKind<FiveDigitSymbolRate> FiveDigitSymbolRateText();
FieldAccess<FiveDigitSymbolRate> FiveDigitSymbolRateOf(CardRecord& card, Channel channel);

// In MS/s: "6,900". An output with a program takes 1,000 to 7,500, as its program stands when the text is
// read; one without, any rate that the field can hold. Most cards' windows show a rate whose leading digits
// are 0 as the usual rate, 6,900, which is then stored like a typed text: 0x0034 shows "6,900" and stores
// 0x6900. The single QAM card's window shows every rate as it stands ("0,034").
constexpr int kUsualOutputSymbolRate = 6900;  // kBd
enum class LeadingZeros { ShowUsualRate, ShowAsStored };
TextKind<Bcd4> OutputSymbolRateText(const ProjectData& project, SlotId slot, int output,
                                    LeadingZeros zeros = LeadingZeros::ShowUsualRate);

// In Mbit/s with three decimals, of output 0 to 3. A refused rate is not written: the record would otherwise
// keep a rate that the message has just called invalid.
TextKind<std::int32_t> AsiRateText(int output);
FieldAccess<std::int32_t> AsiRateOf(Le32& rate);

// "auto", exactly so, leaves an ASI output's rate as it is.
bool LeavesAsiRate(const QString& text);

}  // namespace nexo
