/*
 * Resolves paths below one root folder and reads single settings from the ini file there. Path
 * goes through PathIgnoringCase step by step; Setting and SettingsProblem both go through
 * ReadPlatformSettings, which keeps nothing between calls. An instance thus holds no state but its
 * root.
 */
#include "platform/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "platform/ini_text.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// The exact spelling wins, since a case-sensitive disk can hold both a.sat and A.sat; the listing
// is searched only when it is absent.
QString ExistingSpelling(const QDir& folder, const QString& name) {
    if (folder.exists(name))
        return name;
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

constexpr qint64 kLargestSettingsFile = 1 << 20;

struct PlatformSettings {
    QHash<QString, QString> values;
    QString problem;  // empty when the file was read, or is missing
};

// Read once and parsed from the bytes read: whatever stands at the name, nothing waits on it.
PlatformSettings ReadPlatformSettings(const QString& path) {
    QString why;
    const std::optional<Bytes> text = ReadWholeFile(path, kLargestSettingsFile, &why);
    if (text)
        return {.values = ParseIniText(*text)};
    // A missing file is no problem: the values stay empty and Setting gives its fallback.
    return {.problem = QFileInfo::exists(path) ? why : QString()};
}

}  // namespace

QString DataFolder::DefaultRoot() {
    const QString home = qEnvironmentVariable("NEXO_HOME");
    return home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : home;
}

DataFolder::DataFolder(const QString& root) : root_(QDir(root).absolutePath()) {
    // mkpath also creates missing parents, so this one call makes the root too.
    QDir().mkpath(Path(kSatelliteFolder));
}

QString DataFolder::Path(const QString& relative) const {
    return PathIgnoringCase(root_, relative);
}

QString DataFolder::Setting(const QString& key, const QString& fallback) const {
    const PlatformSettings settings = ReadPlatformSettings(Path(kPlatformSettings));
    return settings.problem.isEmpty() ? settings.values.value(key, fallback) : fallback;
}

QString DataFolder::SettingsProblem() const {
    return ReadPlatformSettings(Path(kPlatformSettings)).problem;
}

QString PathIgnoringCase(const QString& folder, const QString& relative) {
    QString path = folder;
    for (const QString& step : relative.split('/', Qt::SkipEmptyParts)) {
        const QDir parent(path);
        // The next step is looked up in the folder as it is really spelled.
        path = parent.filePath(ExistingSpelling(parent, step));
    }
    return path;
}

bool IsPlainFileName(const QString& name) {
    const auto isForbidden = [](QChar c) {
        return c < ' ' || c == '\x7F' || c == '/' || c == '\\' || c == ':';
    };
    // Two dots in a row are refused anywhere, so a..b is too.
    return !name.isEmpty() && name != "." && !name.contains("..") && std::ranges::none_of(name, isForbidden);
}

}  // namespace nexo
