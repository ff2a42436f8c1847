// The fields in which a service-filter card shows the status of its inputs and outputs.
#pragma once

#include <span>

#include "cards/window/input_status_line.h"
#include "core/project/project_data.h"

namespace nexo {

class CLabel;

// The codes are the shared TsInputStatusCode and TsOutputStatusCode; the shared ShowInputStatusLine writes
// a line from such a code, given input 0 and the hardware flags.

// A sunken field for one status line.
CLabel* MakeStatusField(const QString& name);

// Both input pages show an input's status: the code of its status byte, where a missing input signal is
// bit 1 (the card reports it in bit 7 of its state byte), and of its detail byte.
void ShowInputStatusLines(std::span<CLabel* const, 2> lines, QWidget* errorInfo, const ProjectData& project,
                          SlotId slot);

}  // namespace nexo
