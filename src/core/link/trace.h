// The record of the last exchanges: two lists that the main window shows, and debug.txt.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

constexpr auto kNoAnswerTraceLine = "<- No answer from device!";

// Adds to the lists, which keep the last ten pairs. Does nothing while the trace is off.
void AddToTraceLists(DeviceLink& link, const QString& sent, const QString& received);
// Adds to the lists and to debug.txt. Does nothing while the trace is off. When debug.txt can't be written,
// the link says so once with TraceFileRefused.
void Trace(DeviceLink& link, const QString& sent, const QString& received);
// Opens debug.txt for appending, which makes it when it is missing, and writes nothing. The message for the
// user when it can't be written, else empty; then a failure later says so again.
[[nodiscard]] QString SwitchTraceOn(DeviceLink& link);

enum class FrameSecrets {
    None,
    CodeAndPin,  // the bus controller's identification code and SIM PIN
};

// "55-AA-03-01-42-BA". Secret bytes read "**", and so does the sum, which would give one of them away.
QString FormatFrame(ByteView frame, FrameSecrets secrets);

}  // namespace nexo
