// What the program selection of a transcoder decides from the user's choices and the card's reports, apart
// from any window.
#pragma once

#include <QString>

#include <optional>

#include "core/project/transcoder_readings.h"

namespace nexo {

// The CAM lists: 0 none, 1 slot A, 2 slot B.
inline constexpr int kNoCam = 0;
inline constexpr int kCamSlotA = 1;
inline constexpr int kCamSlotB = 2;

// One line for each fault that the decoder reports in its status word, or "ok".
QString DescribeDecoderErrors(int statusWord);

// An audio list's text is "deu (mpg)" on the cards that name the stream type; shorter texts name none.
std::optional<QString> AudioTypeOf(const QString& text);

// A decoder without AC-3 can play nothing of such a service.
bool HasOnlyAc3Sounds(const TcStreamServiceEntry& service);

// The slot for a newly chosen service: that of its input, unless the other output already uses it.
int AutomaticCamSlot(bool fromInputB, int otherOutputsSlot);

// When both outputs use one slot for services of different inputs, the output just changed takes the other.
std::optional<int> FixedCamSlot(int changedOutput, std::array<int, 2> camSlots, bool sameInput);

// The question before an input without signal is passed over.
QString NoSignalQuestion(int input, bool usedBySelection);

}  // namespace nexo
