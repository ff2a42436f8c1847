#include "databases/satellites/open_satellite.h"

#include <QDir>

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
    // After a failed write the user is asked before the changes go: going on as if the file were written, to
    // the next satellite or out of the editor, would lose every change since the last write without a word.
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
    const QString taken = OtherSpelling(*name, QFileInfo(oldPath).fileName());
    if (taken.isEmpty() && name->compare(name_, Qt::CaseInsensitive) == 0) {
        // Only the case changes, so both names may be the same file: writing the new one and deleting the old
        // one would delete the database.
        if (!Write(oldPath))
            return false;
        if (const WriteResult renamed = RenameInFolder(oldPath, *name + SatelliteFolder::kSuffix); !renamed) {
            prompter_.Warn(renamed.Explain("Unable to rename file!\n\n" + oldPath), kFileErrorCaption);
            return false;
        }
        name_ = *name;
        return true;
    }
    // A database that answers to the new name in any spelling is replaced only when the user agrees, and
    // keeps its own spelling.
    const QString path = taken.isEmpty() ? folder_.Path() + '/' + *name + SatelliteFolder::kSuffix : taken;
    if (!ConfirmSatFileOverwrite(path) || !Write(path))
        return false;
    DeleteSatelliteFile(prompter_, oldPath);
    name_ = QFileInfo(path).baseName();
    return true;
}

// The entry of the folder, other than `own`, that the name finds when case is ignored; the exact spelling
// first. Empty when there is none. The folder's own list is asked, as a folder that ignores case finds `own`
// under every spelling.
QString OpenSatellite::OtherSpelling(const QString& name, const QString& own) const {
    const QString fileName = name + SatelliteFolder::kSuffix;
    const QDir folder(folder_.Path());
    QString found;
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry == own || entry.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (entry == fileName)
            return folder.filePath(entry);
        if (found.isEmpty())
            found = folder.filePath(entry);
    }
    return found;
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

// A database that can't be deleted is reported, where passing over it in silence would leave the user
// believing it gone.
void DeleteInstalledDatabase(Prompter& prompter, const QFileInfo& database) {
    if (DeleteSatelliteFile(prompter, database.filePath()))
        DeleteSatelliteFile(prompter,
                            PathIgnoringCase(database.path(), database.completeBaseName() + ".txt"));
}

}  // namespace nexo
