// From what the user typed to the fields of a card record. Each routine stores the number that the text
// means; otherwise it says why it can't, leaves the field alone and returns false.
#pragma once

#include "core/project/number_text.h"
#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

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
