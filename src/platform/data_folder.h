// The folder that holds the settings files, the satellite databases and imported projects.
#pragma once

#include <QString>

namespace nexo {

class DataFolder {
public:
    static constexpr auto kSatelliteFolder = "Satelliten";
    static constexpr auto kImportFolder = "Kobo_Import";  // projects from archives and the bus controller

    // $NEXO_HOME, else the user's application data folder.
    static QString DefaultRoot();

    // Creates the folder and its satellite folder when they are missing.
    explicit DataFolder(const QString& root);

    const QString& Root() const { return root_; }

    // The path of a file or folder below the root, e.g. Path("Kobo_Import/tmp"). See PathIgnoringCase.
    QString Path(const QString& relative) const;

    static constexpr auto kPlatformSettings = "nexo.ini";

    // A value of nexo.ini, which holds what only this platform needs, e.g. Setting("update/host"). The
    // fallback while nexo.ini can't be read, e.g. is something else than a plain file. Each call reads the
    // file anew, as it stands.
    QString Setting(const QString& key, const QString& fallback = {}) const;
    // Why nexo.ini cannot be read; empty when it can, or is missing.
    QString SettingsProblem() const;

private:
    QString root_;
};

// Joins folder and relative path. Data folders are copied over from Windows machines, so each step takes
// the spelling of an existing entry that differs only in case; steps that don't exist stay as given.
QString PathIgnoringCase(const QString& folder, const QString& relative);

// Whether a name from a file, a device or a server can be used as one step of a path without leaving
// its folder: not empty, no separators, drive colon, ".." or control characters.
bool IsPlainFileName(const QString& name);

}  // namespace nexo
