// The status line of one channel of a transport-stream card, from what the card last reported.
#pragma once

#include "cards/routing/ts_page_helpers.h"
#include "ui/label.h"

namespace nexo {

// The caller masks the status byte to the bits that mean something on its line. A channel without a
// reported status keeps its text.
void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask);

// A status label that starts out empty and wide enough for the longer messages.
CLabel* MakeStatusLine(const QString& name);

}  // namespace nexo
