// The commands that write the channel lists to files. They share the path of the last export, from which
// the file dialog starts.
#pragma once

#include "ui/context.h"

namespace nexo {

void ExportChannelListBes(const Context& context, QString& lastPath);
void ExportChannelListFms(const Context& context, QString& lastPath);

// Writes MP_Trans.fms into the data folder and hands the serial port over to the add-on program.
void ExportChannelListFmsToProgramDir(const Context& context, QString& lastPath);

}  // namespace nexo
