/*
 * Finds the satellite database files and turns their file names into the satellite names offered
 * for choice. The folder is settled once, on construction, while the lists are read from disk at
 * each call.
 */
#include "databases/satellites/satellite_folder.h"

#include <QDir>

namespace nexo {
namespace {

QStringList NamesOf(const QFileInfoList& files, int minLength) {
    const qsizetype longestFileName = SatelliteFolder::kMaxNameLength + qstrlen(SatelliteFolder::kSuffix);
    QStringList names;
    for (const QFileInfo& file : files) {
        // With ".sat" a file name may have 19 characters. baseName() stops at the first dot, so
        // "East 19.2.sat" is listed as "East 19".
        if (file.fileName().size() <= longestFileName && file.baseName().size() >= minLength)
            names << file.baseName();
    }
    // Files() puts "East 1.sat" before "East.sat"; sorting the bare names puts "East" first.
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace

SatelliteFolder::SatelliteFolder(const DataFolder& folder, DatabaseSource source)
    : path_(PathIgnoringCase(
          source == DatabaseSource::Imported ? folder.Path(DataFolder::kImportFolder) : folder.Root(),
          DataFolder::kSatelliteFolder)) {}

SatelliteFolder::SatelliteFolder(const DataFolder& folder, const ProjectState& project)
    : SatelliteFolder(folder,
                      project.useImportedSatDatabase ? DatabaseSource::Imported : DatabaseSource::Local) {}

QString SatelliteFolder::PathOf(const QString& satellite) const {
    return PathIgnoringCase(path_, satellite + kSuffix);
}

QFileInfoList SatelliteFolder::Files() const {
    return QDir(path_).entryInfoList({QString('*') + kSuffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QStringList SatelliteFolder::Satellites() const {
    QStringList names = NamesOf(Files(), 1);
    names.removeDuplicates();
    return names;
}

QStringList SatelliteFolder::SatInputChoices() const {
    return NamesOf(Files(), 2);
}

// A dot is refused because NamesOf would cut the name there, and a character that the code page
// lacks because it wouldn't survive the round trip.
bool IsUsableSatelliteName(const QString& name) {
    // SAT inputs keep the name in the code page.
    return IsPlainFileName(name) && !name.contains('.') && FromCp1252(ToCp1252(name)) == name;
}

}  // namespace nexo
