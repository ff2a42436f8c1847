// The program's state and its link to a serial line, with nobody at the keyboard.
#pragma once

#include "core/files/settings.h"
#include "core/link/device_link.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"
#include "platform/system_ports.h"

namespace nexo::demo {

// Declines everything, and keeps the texts of the messages.
class AbsentUser : public Prompter {
public:
    Answer Show(const Message& message) override;
    std::optional<QString> AskText(const TextRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<LoginData> AskLogin(const LoginRequest&) override { return std::nullopt; }
    PrintTarget* ChoosePrinter() override { return nullptr; }

    QStringList complaints;
};

struct Workbench {
    // Makes `device` the COM1 of that data folder.
    Workbench(const QString& dataFolder, const QString& device);

    DataFolder folder;
    Settings settings;
    ProjectData project;
    LiveReadings live;
    SystemClock clock;
    SystemPorts ports{folder};
    AbsentUser user;
    DeviceLink link{project, live, clock, user, folder, ports};
};

}  // namespace nexo::demo
