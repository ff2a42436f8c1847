#include "platform/data_folder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include "platform/safe_file.h"

namespace nexo {
namespace {

QString ExistingSpelling(const QDir& folder, const QString& name) {
    if (folder.exists(name))
        return name;
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

}  // namespace

QString DataFolder::DefaultRoot() {
    const QString home = qEnvironmentVariable("NEXO_HOME");
    return home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : home;
}

DataFolder::DataFolder(const QString& root) : root_(QDir(root).absolutePath()) {
    QDir().mkpath(Path(kSatelliteFolder));
}

QString DataFolder::Path(const QString& relative) const {
    return PathIgnoringCase(root_, relative);
}

QString DataFolder::Setting(const QString& key, const QString& fallback) const {
    if (!SettingsProblem().isEmpty())
        return fallback;
    const QVariant value = QSettings(Path(kPlatformSettings), QSettings::IniFormat).value(key, fallback);
    return value.toStringList().join(',');  // QSettings splits a value at its commas.
}

// QSettings opens the file by its name, and would wait for ever on a pipe.
QString DataFolder::SettingsProblem() const {
    QString why;
    return MayReadByName(Path(kPlatformSettings), &why) ? QString() : why;
}

QString PathIgnoringCase(const QString& folder, const QString& relative) {
    QString path = folder;
    for (const QString& step : relative.split('/', Qt::SkipEmptyParts)) {
        const QDir parent(path);
        path = parent.filePath(ExistingSpelling(parent, step));
    }
    return path;
}

bool IsPlainFileName(const QString& name) {
    const auto isForbidden = [](QChar c) {
        return c < ' ' || c == '\x7F' || c == '/' || c == '\\' || c == ':';
    };
    return !name.isEmpty() && name != "." && !name.contains("..") && std::ranges::none_of(name, isForbidden);
}

}  // namespace nexo
