// The running program: it owns everything that outlives a window, and lends it out as the Context.
#pragma once

#include "app/command_line.h"
#include "core/link/device_link.h"
#include "core/project/live_readings.h"
#include "platform/system_ports.h"
#include "ui/context.h"
#include "ui/dialog_prompter.h"

namespace nexo {

class NexoApplication {
public:
    // Shows the main window and returns the exit code once it is closed.
    int Run(const CommandLine& commandLine);

private:
    DataFolder folder_{DataFolder::DefaultRoot()};
    Settings settings_;
    ProjectData project_;
    LiveReadings live_;
    SystemClock clock_;
    SystemPorts ports_{folder_};
    DialogPrompter prompter_;
    DeviceLink link_{project_, live_, clock_, prompter_, folder_, ports_};
    BusyState busy_{clock_};
    Context context_{project_, settings_, live_, folder_, clock_, prompter_, link_, busy_};
};

int RunProgram(int argc, char** argv);

}  // namespace nexo
