#include "app/project/project_archive.h"

#include <QDir>

#include "app/project/project_lifecycle.h"
#include "core/files/companion_files.h"
#include "core/files/pc_settings.h"
#include "platform/safe_file.h"
#include "platform/zip.h"

namespace nexo {
namespace {

constexpr auto kFilter = "Projektarchive (*.zip)";
constexpr ZipLimits kLimits{.entries = 500, .totalSize = kLargestFile};

// The raster of the norm that the project record names, beside the databases in use: that of an imported
// project is the one it came with.
QString ArchivedRasterPath(const DataFolder& folder, const ProjectData& project) {
    const QString name = project.projectData.tvNormName.Text() + ".tvn";
    if (!IsPlainFileName(name))
        return {};
    const QString root =
        project.useImportedSatDatabase ? folder.Path(DataFolder::kImportFolder) : folder.Root();
    return PathIgnoringCase(root, name);
}

QStringList ExistingCompanions(const DataFolder& folder, const ProjectData& project) {
    const CompanionFiles files = ListCompanionFiles(folder, project);
    QStringList paths = {files.lcnTable, ArchivedRasterPath(folder, project),
                         folder.Path(kPcSettingsFileName), files.lcnDatabase};
    for (const CompanionFiles::Satellite& satellite : files.satellites)
        paths << satellite.path;
    paths.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    paths.removeDuplicates();
    return paths;
}

// An entry is named by the file's whole path, less the leading slash that the zip format forbids. The archive
// holds a project, so it is for its owner only. A failure names the file and the reason.
WriteResult WriteArchive(const QString& archivePath, const QStringList& paths) {
    std::vector<ZipEntry> entries;
    for (const QString& path : paths) {
        QString why;
        std::optional<Bytes> contents = ReadWholeFile(path, kLargestFile, &why);
        if (!contents)
            return WriteResult::Failed(path + ": " + why);
        entries.push_back({path.section('/', 0, -1, QString::SectionSkipEmpty), std::move(*contents)});
    }
    const std::optional<Bytes> archive = PackZip(entries);
    if (!archive)
        return WriteResult::Failed("The files are too large for an archive.");
    if (const WriteResult written = WriteWholeFile(archivePath, *archive, FileAccess::OwnerOnly); !written)
        return WriteResult::Failed(archivePath + ": " + written.Reason());
    return {};
}

bool IsProjectFile(const ZipEntry& entry) {
    return entry.name.endsWith(".ksx", Qt::CaseInsensitive);
}

// Only the kinds of file that an archive of a project holds are unpacked: any other entry, named as the
// archive likes, would be written into the import folder unasked.
bool BelongsInArchive(const ZipEntry& entry) {
    const QString name = entry.BaseName().toLower();
    const bool knownKind = QStringList{"ksx", "lcn", "tvn", "sat"}.contains(QFileInfo(name).suffix()) ||
                           name == kPcSettingsFileName || name == kLcnDatabaseFileName;
    // Archives made on a Mac hold a hidden twin of each file.
    return knownKind && IsPlainFileName(name) && !name.startsWith("._");
}

QString TargetOf(const DataFolder& folder, const ZipEntry& entry) {
    QStringList steps = {DataFolder::kImportFolder};
    if (entry.name.contains(DataFolder::kSatelliteFolder))
        steps << DataFolder::kSatelliteFolder;
    return folder.Path((steps << entry.BaseName()).join('/'));
}

// The import folder with its satellite databases, whatever the archive holds.
bool MakeImportFolders(const DataFolder& folder, Prompter& prompter) {
    const QString databases =
        folder.Path(QString("%1/%2").arg(DataFolder::kImportFolder, DataFolder::kSatelliteFolder));
    if (const WriteResult made = MakeImportedFolder(folder, databases); !made) {
        prompter.Warn(made.Explain("The project archive could not be unpacked!\n\n" + databases),
                      "Attention!");
        return false;
    }
    return true;
}

bool Unpack(const DataFolder& folder, const std::vector<ZipEntry>& entries, Prompter& prompter) {
    for (const ZipEntry& entry : entries) {
        const QString target = TargetOf(folder, entry);
        if (const WriteResult written = WriteImportedFile(folder, target, entry.contents); !written) {
            prompter.Warn(written.Explain("The project archive could not be unpacked!\n\n" + target),
                          "Attention!");
            return false;
        }
    }
    return true;
}

// A project imported before may have been edited and saved in the import folder since, or another program may
// have put a file there: what no longer holds what the last import wrote there is replaced only when the user
// agrees, as a save asks. A file that holds the archive's copy already loses nothing.
bool MayReplaceImportedProject(Context& context, const QString& target, const ZipEntry& entry) {
    const KnownFile::OnDisk onDisk = context.settings.importedProjectFile.Compare(target);
    if (onDisk != KnownFile::OnDisk::Missing && onDisk != KnownFile::OnDisk::AsKnown &&
        KnownFile(target, entry.contents).Compare(target) == KnownFile::OnDisk::AsKnown)
        return true;
    return MayReplaceProjectFile(context.prompter, target, onDisk);
}

}  // namespace

void ExportProjectArchive(Context& context, ProjectCommands& commands) {
    const ProjectData& project = context.project;
    if (project.IsUntitled())
        context.prompter.Inform("The project file will be saved first!", "Information!");
    // A save that failed or was cancelled ends it: the archive would hold a file that is not what the user
    // has, or none.
    if (!commands.SaveProject())
        return;

    const std::optional<QString> path =
        context.prompter.ChooseFile({FileRequest::Purpose::Save, "Projektarchiv speichern unter",
                                     WithSuffix(project.projectPath, "zip"), kFilter, "zip"});
    if (!path)
        return;

    const QStringList files = QStringList(project.projectPath) + ExistingCompanions(context.folder, project);
    if (const WriteResult written = WriteArchive(*path, files))
        context.prompter.Inform("Project file successfully archived!", "Information!");
    else
        context.prompter.Warn(written.Explain("The archive could not be created!"), "Attention!");
}

void ImportProjectArchive(Context& context, ProjectCommands& commands) {
    if (!commands.CloseProject())
        return;
    const std::optional<QString> path = context.prompter.ChooseFile(
        {.caption = "Projektarchiv importieren", .filter = kFilter, .suffix = "zip"});
    if (!path)
        return;

    QString why = "It is no zip archive, or a damaged one.";
    const std::optional<Bytes> archive = ReadWholeFile(*path, kLargestFile, &why);
    std::optional<std::vector<ZipEntry>> entries = archive ? UnpackZip(*archive, kLimits) : std::nullopt;
    if (!entries) {
        return context.prompter.Inform(WithFileReason("The project archive could not be opened!", *path, why),
                                       "Information!");
    }

    if (!MakeImportFolders(context.folder, context.prompter))
        return;
    std::erase_if(*entries, std::not_fn(BelongsInArchive));
    // An archive without a project is refused before anything is unpacked: unpacked, its databases would
    // replace the imported ones and the open project would be read again from a path that holds none.
    const auto projectFile = std::find_if(entries->rbegin(), entries->rend(), IsProjectFile);
    if (projectFile == entries->rend())
        return context.prompter.Warn("The archive does not contain a project file!", "Attention!");
    // Asked before anything is unpacked: No leaves the project file, and the databases, as they are.
    const QString target = TargetOf(context.folder, *projectFile);
    if (!MayReplaceImportedProject(context, target, *projectFile))
        return;
    if (!Unpack(context.folder, *entries, context.prompter))
        return;
    context.settings.importedProjectFile = KnownFile(target, projectFile->contents);
    commands.LoadProject(target, ProjectOrigin::Imported);
}

}  // namespace nexo
