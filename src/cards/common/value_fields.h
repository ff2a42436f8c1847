// From what the user typed to the fields of a card record. Each routine stores the number that the text
// means; otherwise it says why it can't, leaves the field alone and returns false.
#pragma once

#include "core/project/number_text.h"
#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

// The parsers, one for each kind of value: what a text means, or nothing when it can't be right. They say
// nothing; the Store... routines below tell the user why a text is refused.
std::optional<Bcd4> ParseFrequency(const QString& text, FrequencyForm form = FrequencyForm::Tv);
std::optional<Bcd4> ParseSatIfFrequency(const QString& text);
std::optional<int> ParseInputSymbolRate(const QString& text);   // kS/s; empty is 0
std::optional<int> ParseOutputSymbolRate(const QString& text);  // kS/s
std::optional<int> ParseAsiDataRate(const QString& text);       // kbit/s

// For a binding's `inexact`: the field holds what its text, read back, would not give again.
inline bool ShownInexactly(Bcd4 field, FrequencyForm form = FrequencyForm::Tv) {
    return ParseFrequency(FormatBcdFrequency(field, form), form) != field;
}

// An output frequency, or the input frequency of a terrestrial or cable tuner, in MHz. Empty is 0.
bool StoreBcdFrequency(Prompter& prompter, const QString& text, Bcd4& field,
                       FrequencyForm form = FrequencyForm::Tv);

// A SAT-IF frequency, in whole MHz. Empty is 0.
bool StoreFrequencyField(Prompter& prompter, const QString& text, Bcd4& field);

// In MS/s, for channel 0 to 3. Empty is 0.
enum class FifthDigit { Dropped, Kept };
bool StoreInputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                          int channel, FifthDigit fifthDigit = FifthDigit::Dropped);

// In MS/s, for output 0 to 3. An output without a program takes any text.
bool StoreOutputSymbolRate(Prompter& prompter, const QString& text, ProjectData& project, SlotId slot,
                           int output);

// In Mbit/s, stored as kbit/s. "auto" is accepted and stores nothing.
bool CheckAsiOutputRate(Prompter& prompter, const QString& text, int output, Le32& rate);

}  // namespace nexo
