// Hands a project to another PC: one zip archive with the project file and all that it depends on.
#pragma once

#include "ui/context.h"
#include "ui/project_commands.h"

namespace nexo {

void ExportProjectArchive(Context& context, ProjectCommands& commands);

// Unpacks into the import folder and opens the project from there, with the archive's databases.
void ImportProjectArchive(Context& context, ProjectCommands& commands);

}  // namespace nexo
