// What the printed lists say: their rows, collected from the project, sorted and put into words.
#pragma once

#include <QStringList>

#include "core/project/project_data.h"

namespace nexo {

// One text a column.
using ListRows = std::vector<QStringList>;

// Channel and frequency; name.
ListRows AnalogProgramRows(const ProjectData& project);
ListRows DigitalProgramRows(const ProjectData& project);

// Frequency; name.
ListRows RadioProgramRows(const ProjectData& project);

// Logical channel number; name. From the LCN file beside the project, in its order.
ListRows LcnProgramRows(const ProjectData& project);

// Running number; unit, card and CAM; name; TS-ID; ON-ID; service ID.
ListRows CamServiceRows(const ProjectData& project);

}  // namespace nexo
