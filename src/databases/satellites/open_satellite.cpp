#include "databases/satellites/open_satellite.h"

#include "platform/safe_file.h"

namespace nexo {

void OpenSatellite::Open(const QString& name) {
    auto database = name.isEmpty() ? std::nullopt : ReadSatelliteFile(prompter_, folder_.PathOf(name));
    name_ = name;
    editable_ = database.has_value();
    database_ = std::move(database).value_or(SatelliteDatabase{});
    saved_ = FormatSatelliteFile(database_);
}

bool OpenSatellite::Save() {
    // A file that stays the same keeps its time, by which a download tells edited databases.
    if (!editable_ || FormatSatelliteFile(database_) == saved_ || Write(folder_.PathOf(name_)))
        return true;
    return prompter_.AskYesNo("Discard the changes of the satellite '" + name_ + "' ?", kDataLossCaption);
}

bool OpenSatellite::Create(const QString& prompt) {
    const std::optional<QString> name = AskSatelliteName(prompt, {});
    if (!name)
        return false;
    const QString path = folder_.PathOf(*name);
    if (!ConfirmSatFileOverwrite(path) || !WriteSatelliteFile(prompter_, path, {}))
        return false;
    // An overwritten file keeps its own spelling.
    Open(QFileInfo(path).baseName());
    return editable_;
}

bool OpenSatellite::Rename(const QString& prompt) {
    const std::optional<QString> name = AskSatelliteName(prompt, name_);
    if (!name || *name == name_)
        return false;

    const QString oldPath = folder_.PathOf(name_);
    QString path = folder_.PathOf(*name);
    if (path.compare(oldPath, Qt::CaseInsensitive) == 0) {
        // Only the case changes, so both names may be the same file.
        path = folder_.Path() + '/' + *name + SatelliteFolder::kSuffix;
        if (!Write(oldPath))
            return false;
        if (const WriteResult renamed = RenameInFolder(oldPath, QFileInfo(path).fileName()); !renamed) {
            prompter_.Warn(renamed.Explain("Unable to rename file!\n\n" + oldPath), kFileErrorCaption);
            return false;
        }
    } else {
        if (!ConfirmSatFileOverwrite(path) || !Write(path))
            return false;
        DeleteSatelliteFile(prompter_, oldPath);
    }
    name_ = QFileInfo(path).baseName();
    return true;
}

bool OpenSatellite::Delete(const QString& warning) {
    if (!prompter_.AskYesNo(warning + "Delete the satellite '" + name_ + "' ?", kDataLossCaption) ||
        !DeleteSatelliteFile(prompter_, folder_.PathOf(name_)))
        return false;
    Open({});
    return true;
}

std::optional<QString> OpenSatellite::AskSatelliteName(const QString& prompt, const QString& proposal) {
    return AskName(prompter_, {.prompt = prompt, .text = proposal}, SatelliteFolder::kMaxNameLength,
                   [](const QString& name) {
                       return IsUsableSatelliteName(name)
                                  ? ""
                                  : "The name is invalid!\n\nPeriods, colons, slashes and special characters "
                                    "are not allowed.";
                   });
}

bool OpenSatellite::ConfirmSatFileOverwrite(const QString& path) {
    return !QFile::exists(path) ||
           prompter_.AskYesNo("File already exist!\n\nOverwriting?", kFileErrorCaption);
}

bool OpenSatellite::Write(const QString& path) {
    if (!WriteSatelliteFile(prompter_, path, database_))
        return false;
    saved_ = FormatSatelliteFile(database_);
    return true;
}

std::optional<QString> AskName(Prompter& prompter, TextRequest request, int maxLength,
                               const std::function<QString(const QString&)>& objectionTo) {
    for (;;) {
        const QString name = prompter.AskText(request).value_or("");
        if (name.isEmpty())
            return std::nullopt;
        const QString objection = name.size() > maxLength ? "Length invalid!" : objectionTo(name);
        if (objection.isEmpty())
            return name;
        prompter.Warn(objection, "Error!");
        request.text = name;
    }
}

bool DeleteSatelliteFile(Prompter& prompter, const QString& path) {
    const bool gone = QFile::remove(path) || !QFile::exists(path);
    if (!gone)
        prompter.Warn("Unable to delete file!\n\n" + path, kFileErrorCaption);
    return gone;
}

void DeleteInstalledDatabase(Prompter& prompter, const QFileInfo& database) {
    if (DeleteSatelliteFile(prompter, database.filePath()))
        DeleteSatelliteFile(prompter,
                            PathIgnoringCase(database.path(), database.completeBaseName() + ".txt"));
}

}  // namespace nexo
