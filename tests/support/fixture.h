// What nearly every test needs: a project, a data folder of its own, virtual time and a scripted user.
#pragma once

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "core/files/settings.h"
#include "core/project/project_data.h"
#include "support/scripted_prompter.h"
#include "support/virtual_clock.h"

namespace nexo {

class Fixture : public testing::Test {
protected:
    // Files below the data folder. Writing creates the folders on the way and returns the path.
    QString WriteFile(const QString& relative, std::string_view contents) const;
    std::string ReadFile(const QString& relative) const;

    QTemporaryDir home;
    DataFolder folder{home.path()};
    Settings settings;
    ProjectData project;
    VirtualClock clock;
    ScriptedPrompter prompter;
    RecordedProgress progress;
};

// "55 AA 03" as bytes.
Bytes Hex(const char* digits);

}  // namespace nexo
