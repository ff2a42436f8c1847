// One status line of a transport-stream card's input or output: the text for a status code, bold while the
// code reports a fault.
#pragma once

#include "core/project/project_data.h"
#include "ui/label.h"

namespace nexo {

// The caller masks the status byte to the bits that mean something on its line.
void ShowInputStatusLine(CLabel& label, const ProjectData& project, SlotId slot, Byte code);

// The line of one channel, from the status that the card last reported. A channel without a reported status
// keeps its text.
void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask);

// A status label that starts out empty and wide enough for the longer messages.
CLabel* MakeStatusLine(const QString& name);

}  // namespace nexo
