/*
 * Saves the channel lists as CP1252 text, either under a name chosen in the dialog or under a
 * fixed name for the add-on program, which is then started. The caller's lastPath carries the path
 * from one command to the next.
 */
#include "app/exports/export_commands.h"

#include <QFileInfo>
#include <QProcess>

#include "app/exports/channel_lists.h"
#include "core/files/companion_files.h"
#include "core/link/device_link.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// The last line gets no line end, so a caller that appends text must begin with one.
std::string FileText(const QStringList& lines) {
    return ToCp1252(lines.join("\r\n"));
}

bool Save(Prompter& prompter, const QString& path, const std::string& text) {
    const WriteResult written = WriteWholeFile(path, AsBytes(text));
    if (written)
        return true;
    prompter.Warn(written.Explain("The file can not be saved!\n\nPerhaps the file is write protected!", path),
                  "File Error!");
    return false;
}

// The dialog starts from the last export of either kind, as it was named; before the first, from the
// program folder with the kind's pattern, which is remembered like a chosen name.
void Export(const Context& context, QString& lastPath, const QString& suffix, const QStringList& lines) {
    if (lastPath.isEmpty())
        lastPath = context.folder.Path("*." + suffix);
    const std::optional<QString> path = context.prompter.ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .start = lastPath,
        .filter = QString("Exported channel list (*.%1)").arg(suffix),
        .suffix = suffix,
    });
    if (!path)
        return;
    // Kept before the save, so the next dialog offers this name even when the writing failed.
    lastPath = *path;
    Save(context.prompter, lastPath, FileText(lines));
}

// The add-on program bears its version in its name; this starts the newest.
bool StartAddOnProgram(const DataFolder& folder) {
    constexpr int kNewestVersion = 200;
    constexpr int kOldestVersion = 101;
    for (int version = kNewestVersion; version >= kOldestVersion; --version) {
        const QString path = folder.Path(QString::asprintf("Nexo_MP%.3d.EXE", version));
        // The first readable file decides: if its start fails, no older version is tried.
        if (QFileInfo(path).isReadable())
            return QProcess::startDetached(path, {"/S"}, folder.Root());
    }
    return false;
}

}  // namespace

void ExportChannelListBes(const Context& context, QString& lastPath) {
    Export(context, lastPath, "bes", BesLines(context.project));
}

void ExportChannelListFms(const Context& context, QString& lastPath) {
    Export(context, lastPath, "fms", FmsLines(context.project, FmsReader::Any));
}

void ExportChannelListFmsToProgramDir(const Context& context, QString& lastPath) {
    ProjectData& project = context.project;
    lastPath = context.folder.Path("MP_Trans.fms");
    // A project without units is given one here, and keeps it after the export.
    if (project.UnitCount() == 0)
        project.projectData.unitCount = 1;

    const QString projectPath =
        project.IsUntitled() ? context.folder.Path("Noname.KSX") : project.projectPath;
    const std::string text = FileText(FmsLines(project, FmsReader::AddOnProgram)) + "\r\n[Parameter]\r\n" +
                             projectPath.toStdString() + "\r\n";
    // A failed save ends the command here, with the port not released and no program started on an
    // old or absent file.
    if (!Save(context.prompter, lastPath, text))
        return;

    // The port is given up first, since the add-on program is to take it over; it stays released
    // even when the start then fails.
    context.link.ReleaseSerialPort();
    if (!StartAddOnProgram(context.folder)) {
        context.prompter.Warn(
            "Das Zusatzmodul Nexo Dravon ist nicht installiert!\n\n"
            "Für weitere Informationen kontaktieren Sie bitte den\n"
            "Kundendienst der Fa. Tarlo Vessen GmbH!",
            "Hinweis!");
    }
}

}  // namespace nexo
