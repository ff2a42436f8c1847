/*
 * Works out which files belong to a project: the LCN table beside the project file, and the LCN
 * database and satellite files in one shared folder. The project's import flag picks that folder,
 * so it moves both together. The satellites come from the inputs of the units in use.
 */
#include "core/files/companion_files.h"

#include <QFileInfo>

#include "core/files/tv_norm.h"

namespace nexo {
namespace {

// What older firmware calls an open input.
constexpr std::string_view kOlderOpenSatInput = "unbelegt";

QStringList SatellitesInUse(const ProjectData& project, OpenInputNames open) {
    QStringList names;
    for (const BaseUnitRecord& unit : FirstEntries(project.baseUnits, project.UnitCount())) {
        for (const SatInputRecord& input : unit.satInput) {
            // Open inputs are skipped in either mode; the older name for one is kept as a
            // satellite only under OpenOnly.
            if (!input.IsOpen() &&
                (open == OpenInputNames::OpenOnly || input.satelliteName != kOlderOpenSatInput))
                names << input.satelliteName.Text();
        }
    }
    // Inputs may share a satellite; the first occurrence stays, so the list keeps the order of
    // units and inputs.
    names.removeDuplicates();
    return names;
}

}  // namespace

QString WithSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty())
        return {};
    const QString old = QFileInfo(path).suffix();
    // Only the part behind the last dot is replaced: "a.b.old" with "lcn" gives "a.b.lcn".
    return old.isEmpty() ? path + '.' + suffix : path.chopped(old.size()) + suffix;
}

QString LcnTablePath(const QString& projectPath) {
    if (projectPath.isEmpty())
        return {};
    const QFileInfo table(WithSuffix(projectPath, "lcn"));
    return PathIgnoringCase(table.path(), table.fileName());
}

QString SatelliteFolderInUse(const DataFolder& folder, const ProjectData& project) {
    const QString root =
        project.useImportedSatDatabase ? folder.Path(DataFolder::kImportFolder) : folder.Root();
    return PathIgnoringCase(root, DataFolder::kSatelliteFolder);
}

CompanionFiles ListCompanionFiles(const DataFolder& folder, const ProjectData& project, OpenInputNames open) {
    const QString databases = SatelliteFolderInUse(folder, project);
    CompanionFiles files{.lcnTable = LcnTablePath(project.projectPath),
                         .lcnDatabase = PathIgnoringCase(databases, kLcnDatabaseFileName),
                         .raster = RasterPath(folder, project)};
    for (const QString& name : SatellitesInUse(project, open))
        files.satellites.push_back(
            {name, IsPlainFileName(name) ? PathIgnoringCase(databases, name + ".sat") : ""});
    return files;
}

}  // namespace nexo
