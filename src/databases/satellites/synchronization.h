// Cards keep a copy of their program's tuning. This brings the copies up to date with the databases.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"
#include "platform/data_folder.h"

namespace nexo {

// Reloads all program lists, asks about each channel that differs, and reports how many were updated.
void SynchronizeProgramData(Prompter& prompter, const DataFolder& folder, ProjectData& project);

// Offers that after a database was edited, if any card has a program.
void AskVerifyCardsWithSatDatabase(Prompter& prompter, const DataFolder& folder, ProjectData& project);

}  // namespace nexo
