// What the records of a project file go through before the program trusts them.
#pragma once

#include <QStringList>

#include "core/project/project_data.h"

namespace nexo::ksx {

bool CountsFitTheirTables(const ProjectDataRecord& record);
bool SegmentsFitTheirTables(const ProjectRecords& records);

void TerminateTexts(ProjectData& project);

// Norm and satellite names become file names. Drops those that could leave their folder, and returns them.
QStringList DropUnsafeNames(ProjectRecords& records);

}  // namespace nexo::ksx
