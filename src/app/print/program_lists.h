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

// What the LCN page takes of an LCN file: every table line of ten characters or more, read with the
// file's line form. A line that stops matching is an entry all the same, with what it gave.
struct LcnPrintEntry {
    int lcn = 0;  // 0 to 65535
    QString name;
};
std::vector<LcnPrintEntry> ReadLcnPrintList(ByteView file);

// Running number; unit, card and CAM; name; TS-ID; ON-ID; service ID.
ListRows CamServiceRows(const ProjectData& project);

}  // namespace nexo
