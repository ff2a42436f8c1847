// The files that a project depends on. They travel with it, in an archive and to the bus controller.
#pragma once

#include "core/project/project_data.h"
#include "platform/data_folder.h"

namespace nexo {

constexpr auto kLcnDatabaseFileName = "lcn_database.dat";

// The path with another ending, e.g. WithSuffix(projectPath, "lcn"). Empty for an empty path.
QString WithSuffix(const QString& path, const QString& suffix);

// The LCN table beside a project file; it need not exist.
QString LcnTablePath(const QString& projectPath);

// The folder of the satellite databases in use: the local or the imported one.
QString SatelliteFolderInUse(const DataFolder& folder, const ProjectData& project);

// Paths of files that need not exist. A name from the project that is no plain file name has an empty path.
struct CompanionFiles {
    struct Satellite {
        QString name;
        QString path;
    };

    QString lcnTable;
    QString lcnDatabase;
    QString raster;
    std::vector<Satellite> satellites;  // of the SAT inputs in use: each once, in the order of first use
};

// An archive also takes "unbelegt", which older firmware wrote for an open SAT input, as open; the bus
// controller holds that the name of a satellite.
enum class OpenInputNames { OpenOnly, OpenAndOlder };

CompanionFiles ListCompanionFiles(const DataFolder& folder, const ProjectData& project,
                                  OpenInputNames open = OpenInputNames::OpenAndOlder);

}  // namespace nexo
