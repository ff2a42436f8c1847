// Where satellite databases are downloaded from, and the file nexo_pc_ftp.cfg that keeps it.
#pragma once

#include "core/prompter.h"
#include "platform/data_folder.h"
#include "platform/ftp.h"

namespace nexo {

// Both take the defaults, which name no server, when server and password are empty.
FtpSettings ReadFtpSettings(const DataFolder& folder);
// Reports a failure.
void WriteFtpSettings(Prompter& prompter, const DataFolder& folder, FtpSettings& settings);

}  // namespace nexo
