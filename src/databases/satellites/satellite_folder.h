// The folder of satellite databases: one file a satellite, named after it.
#pragma once

#include <QFileInfoList>

#include "core/project/project_data.h"
#include "platform/data_folder.h"

namespace nexo {

enum class DatabaseSource { Local, Imported };

class SatelliteFolder {
public:
    static constexpr auto kSuffix = ".sat";
    static constexpr int kMaxNameLength = 15;

    SatelliteFolder(const DataFolder& folder, DatabaseSource source);
    // The databases that the project uses at present.
    SatelliteFolder(const DataFolder& folder, const ProjectState& project);

    const QString& Path() const { return path_; }
    // Check a name from outside with IsPlainFileName before opening its path.
    QString PathOf(const QString& satellite) const;

    // These three lists are in alphabetical order.
    QFileInfoList Files() const;
    // Each satellite once.
    QStringList Satellites() const;
    // What a SAT input can be set to: a name for each file, if it has at least two characters.
    QStringList SatInputChoices() const;

private:
    QString path_;
};

// Whether a database of this name would stay in the folder and be listed under that name.
bool IsUsableSatelliteName(const QString& name);

}  // namespace nexo
