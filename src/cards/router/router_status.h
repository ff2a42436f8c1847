// The status lines of the router card: what its inputs and outputs last reported, as one code each.
#pragma once

#include "core/link/device_link.h"
#include "core/project/project_data.h"

namespace nexo {

struct RouterStatusLine {
    QString text;
    bool bold = false;  // while something is wrong
};

// Nothing while the card has not reported this number.
std::optional<Byte> RouterInputStatusCode(const SlotStatus& status, int input);
std::optional<Byte> RouterOutputStatusCode(const SlotStatus& status, int output);

// Hardware faults carry their code in front of the message.
RouterStatusLine DescribeRouterStatus(const ProjectData& project, SlotId slot, Byte code, Byte errorInfo,
                                      int input);

enum class RouterSide { Input, Output };

// Whether the card has hardware faults of this side to report.
bool HasErrorInfo(const SlotStatus& status, RouterSide side);

}  // namespace nexo
