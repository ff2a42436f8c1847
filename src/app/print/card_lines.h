// What the system configuration page says about one card: a line for each of its outputs.
#pragma once

#include <QString>

#include "core/project/project_data.h"

namespace nexo {

struct CardLine {
    // Lines that name both a source and a service are set in smaller type.
    enum class Size { Normal, Small, Smaller };

    QString program;  // with its input
    Size programSize = Size::Normal;
    QString satIf;
    QString modulation;
    QString output;
};

// Two lines or four; those that the card doesn't fill are empty.
std::vector<CardLine> CardLines(const ProjectData& project, SlotId slot);

}  // namespace nexo
