// What the program is asked to do when it starts.
#pragma once

#include <QStringList>

#include <vector>

#include "platform/data_folder.h"

namespace nexo {

struct CommandLine {
    QString interfaceName;  // for this run only; empty: the saved one
    bool openProjectOverview = false;
    bool serviceMode = false;
    bool singleStepMode = false;
    bool allowCiExpansionInType0 = false;
    bool passiveFtp = false;

    QString projectFile;
    QString transmitFile;
    std::vector<int> commands;

    bool help = false;
    bool version = false;
    QString error;
};

// The arguments come without the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);
QString Usage();

// A name that is not found from the working directory may be that of a project in the data folder.
QString LocateProjectFile(const DataFolder& folder, const QString& name);

}  // namespace nexo
