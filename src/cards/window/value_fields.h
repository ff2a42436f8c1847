// From what the user typed to the fields of a card record.
//
// One parser for each kind of value (frequency, symbol rate, data rate, identifier) says what a text means,
// or nothing when it can't be right; the parsers say nothing to the user. They all read decimals by one
// rule: a digit beyond the field's last rounds it, half up ("85,25" in tenths is 85,3).
//
// The Store... routines write what a parser gives into its field. A text that can't be right is refused:
// the field keeps its value, the user is told why, and the routine returns false, so that the page
// keeps the user there until the text is corrected.
#pragma once

#include "core/project/number_text.h"
#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// Frequencies, as their fields hold them. Empty is 0.
//  Tv: tenths of a MHz below 1000 MHz.
//  Fm: hundredths of a MHz, without the leading 1 from 100 MHz on. Typed without a comma, 1000 and more is
//      read as if the comma had been left out: "10450" is 104,50.
std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form = FrequencyForm::Tv);
// A SAT-IF frequency in whole MHz.
std::optional<Bcd4> ParseSatIfFrequency(const QString& text);

// Symbol rates in kS/s, typed in MS/s.
std::optional<int> ParseInputSymbolRate(const QString& text);  // 1000 to 99999; empty is 0
// Installers also type the digits alone: "69" and "6900" both mean 6,900. Any rate the field can hold.
std::optional<int> ParseOutputSymbolRate(const QString& text);

// A data rate in kbit/s, typed in Mbit/s: 0 to 100000. A text without a digit (such as "Auto") is 0.
std::optional<int> ParseAsiDataRate(const QString& text);

// A TS-ID, ON-ID, service ID or PID in the base shown. The digits at the start count ("12AB" in decimal is
// 12) and, as in the 16-bit field, the value wraps: "-1" in decimal is 65535. Nothing without a digit.
enum class IdBase { Decimal, Hex };
std::optional<std::uint16_t> ParseId(const QString& text, IdBase base);

// For a binding's `inexact`: the field holds what its text, read back, would not give again (digits that
// are not BCD, or a value that the parser would refuse).
bool ShownInexactly(Bcd4 field, FrequencyForm form = FrequencyForm::Tv);
bool SatIfShownInexactly(Bcd4 field);  // as GetCardBcdText shows it
bool InputSymbolRateShownInexactly(Bcd4 field, std::optional<int> fifthDigit = {});
// As SelectSymbolRate shows it: the usual rate for 0, and a stored rate that the store would refuse.
bool OutputSymbolRateShownInexactly(ProjectData& project, SlotId slot, int output);

// An output frequency, or the input frequency of a terrestrial or cable tuner, in MHz.
bool StoreBcdFrequency(Prompter& prompter, const QString& text, Bcd4& field,
                       FrequencyForm form = FrequencyForm::Tv);

// A SAT-IF frequency, in whole MHz.
bool StoreFrequencyField(Prompter& prompter, const QString& text, Bcd4& field);

// In MS/s, for channel 0 to 3. The field holds four digits; a card that keeps a fifth gets it too.
enum class FifthDigit { Dropped, Kept };
bool StoreInputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                          int channel, FifthDigit fifthDigit = FifthDigit::Dropped);

// In MS/s, for output 0 to 3: 1,000 to 7,500 for an output with a program, any rate that the field can
// hold for one without.
bool StoreOutputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                           int output);

// In Mbit/s, stored as kbit/s. "auto" is accepted and stores nothing; any other text without a digit (such
// as "Auto") is 0, as the card reads it.
bool CheckAsiOutputRate(Prompter& prompter, const QString& text, int output, Le32& rate);

}  // namespace nexo
