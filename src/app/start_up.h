// The part of starting that needs no window.
#pragma once

#include "app/command_line.h"
#include "ui/context.h"

namespace nexo {

// Reads the settings files, and lets the command line overrule them for this run. True when the interface
// is the one that nexo_pc.cfg holds.
bool ApplySettings(Context& context, const CommandLine& commandLine);

// The bus controller's web interface hands out a transmit file with the address, user and password for one
// login. Takes them for the next login and deletes the file; any other file is reported and left alone.
bool TakeTransmitFile(DeviceLink& link, const QString& path);

}  // namespace nexo
