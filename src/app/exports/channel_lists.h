// The project's output plan as text for other programs. Lines come without their line ends.
#pragma once

#include <QStringList>

#include "core/project/project_data.h"

namespace nexo {

// *.bes: channels A and B of all eight slots of every unit, with where their signal comes from.
QStringList BesLines(const ProjectData& project);

enum class FmsReader {
    Any,
    AddOnProgram,  // it takes one card for a channel, and no digital extension channels
};

// *.fms: every channel of the plan, once for each output that uses it, or as unused.
QStringList FmsLines(const ProjectData& project, FmsReader reader);

}  // namespace nexo
