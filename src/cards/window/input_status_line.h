// The status line of one channel of a transport-stream card, from what the card last reported.
#pragma once

#include "core/project/project_data.h"
#include "ui/label.h"

namespace nexo {

// One input's or output's status as its page shows it: the message, after the code when it is a device
// error. A fault shows in bold. The hardware flags matter on the cards that report them with the status.
struct InputStatusLine {
    QString text;
    bool bold = false;
};

InputStatusLine DescribeInputStatusLine(const ProjectData& project, SlotId slot, Byte status, int input,
                                        Byte hardwareFlags = 0);
void ShowInputStatusLine(CLabel* label, const ProjectData& project, SlotId slot, Byte status, int input,
                         Byte hardwareFlags = 0);

// The status lines of inputs A and B of a multi-standard input page, for the inputs whose status has been
// read. Only the signal and device bits count there.
constexpr Byte kMultiStandardStatusBits = 0xF2;
void ShowInputStatus(std::span<CLabel* const, 2> labels, const ProjectData& project, SlotId slot);

// The caller masks the status byte to the bits that mean something on its line. A channel without a
// reported status keeps its text. The cards of these lines name their conditions by the mode of input A
// (input index 0), on every line.
void ShowChannelStatusLine(CLabel& label, const ProjectData& project, SlotId slot, int channel, Byte mask);

// A status label that starts out empty and wide enough for the longer messages.
CLabel* MakeStatusLine(const QString& name);

}  // namespace nexo
