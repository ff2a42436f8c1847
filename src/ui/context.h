// What the application owns and every window may use. Rules and exchanges take only the parts they need.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"
#include "core/prompter.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "ui/busy_guard.h"

namespace nexo {

class DeviceLink;
struct LiveReadings;

struct Context {
    ProjectData& project;
    Settings& settings;
    LiveReadings& live;
    const DataFolder& folder;
    Clock& clock;
    Prompter& prompter;
    DeviceLink& link;
    BusyState& busy;
};

}  // namespace nexo
