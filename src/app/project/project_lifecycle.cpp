#include "app/project/project_lifecycle.h"

#include <QFileInfo>

#include "app/frame/workspace.h"
#include "core/files/companion_files.h"
#include "core/files/pc_settings.h"
#include "core/files/project_file.h"
#include "core/files/tv_norm.h"
#include "core/link/kobo4_session.h"
#include "platform/safe_file.h"
#include "remote/kobo4/kobo4_commands.h"

namespace nexo {

bool ProjectLifecycle::CloseProject() {
    if (!EndOnlineConnection() || !OfferToSave())
        return false;
    CloseConnections(context_.link);
    RememberProject();
    return true;
}

bool ProjectLifecycle::EndOnlineConnection() {
    if (!context_.link.modemRemoteActive)
        return true;
    if (!context_.prompter.AskOkCancel("The Online connection is terminated!", "Information!",
                                       Icon::Information))
        return false;
    windows_.TerminateOnlineConnection();
    return true;
}

bool ProjectLifecycle::OfferToSave() {
    ProjectData& project = context_.project;
    const auto ask = [this](const QString& text, const QString& caption) {
        return context_.prompter.Show({text, caption, Icon::Question, Buttons::YesNoCancel});
    };
    if (!project.IsModified())
        return true;
    if (const Answer save = ask("Save current data?", "Possible loss of data!"); save != Answer::Yes)
        return save == Answer::No;
    // A save that failed or was cancelled ends here, before the bus controller is offered a project that was
    // never written: its transmission would send the file as it was before, and the close stops anyway.
    if (!SaveProject())
        return false;

    if (project.HasBusSystem() && project.busController.IsKobo4()) {
        const Answer update = ask("Update project on Kobo 4?", "Kobo 4");
        if (update == Answer::Cancel || (update == Answer::Yes && !UpdateKobo4(context_)))
            return false;
    }
    // Saved is saved, with a session open or not: left marked while a gateway's session is open, where no
    // transmission is offered, the project could never be closed, nor the program ended.
    project.MarkSaved();
    return true;
}

bool ProjectLifecycle::NewProject() {
    return StartNewProject(ProjectDataFirst::No);
}

void ProjectLifecycle::OnFileNew() {
    StartNewProject(ProjectDataFirst::Yes);
}

// The windows that are open stay open and show the new project.
bool ProjectLifecycle::StartNewProject(ProjectDataFirst projectData) {
    if (!CloseProject())
        return false;
    context_.project.ResetProjectData();
    context_.settings.debugInfoMode = false;
    emit Reset();
    if (projectData == ProjectDataFirst::Yes)
        windows_.SetUpProject();
    windows_.ShowNewProject();
    emit Replaced(false);
    emit Changed();
    return true;
}

void ProjectLifecycle::OnFileOpen() {
    if (!CloseProject())
        return;
    const std::optional<QString> path = context_.prompter.ChooseFile(
        {.start = DialogStart(),
         .filter = "Karst Configurations Files (*.ksx);;ORX Rondo Configurations Files (*.rdx)",
         .suffix = "ksx"});
    if (!path)
        return;
    RememberFolderOf(*path);
    LoadProject(*path, ProjectOrigin::Local);
}

void ProjectLifecycle::OpenProject(const QString& path) {
    if (CloseProject())
        LoadProject(path, ProjectOrigin::Local);
}

bool ProjectLifecycle::LoadProject(const QString& path, ProjectOrigin origin) {
    ProjectData& project = context_.project;
    const std::optional<LoadedProject> loaded = ReadProjectFile(project, path, context_.prompter);
    if (!loaded) {
        if (const QFileInfo file(path); !file.isFile() || !file.isReadable())
            emit NotOpened();
        return false;
    }

    project.satPrograms = {};
    // Set only once the file is read, and before its raster is: set before the read and cleared after a
    // failed one, the flags would leave a project that stays open, itself imported, on the local databases.
    if (origin == ProjectOrigin::Imported)
        project.importedProjectActive = project.useImportedSatDatabase = true;
    if (!loaded->tvNormName.isEmpty()) {
        project.tvNormName = loaded->tvNormName;
        LoadTvNormAndRaster(context_.folder, project);
    }
    if (loaded->hasOutputSegments)
        context_.settings.cardSetupFlags.Set(CardSetupFlag::OutputSegments);
    project.hexDisplay |= loaded->hasStreamCards;

    windows_.baseUnitOverview.Destroy();  // It opens again where this project had it.
    windows_.ShowOpenedProject(loaded->unitToShow);
    emit Replaced(loaded->needsSynchronisation);
    RememberProject();
    return true;
}

bool ProjectLifecycle::SaveProject() {
    return context_.project.IsUntitled() ? OnFileSaveAs() : WriteTo(context_.project.projectPath);
}

namespace {

// The file at `path` as the save dialog asked about it, when it let the user choose that name: the one file
// that Save as may replace without a question of its own. Nothing known where nothing stood there, or where
// what stood there can't be read.
KnownFile AskedInTheDialog(const QString& path) {
    std::optional<Bytes> contents = ReadWholeFile(path);
    return contents ? KnownFile(path, std::move(*contents)) : KnownFile();
}

}  // namespace

bool ProjectLifecycle::OnFileSaveAs() {
    const QString before = context_.project.projectPath;
    const std::optional<QString> path =
        context_.prompter.ChooseFile({.purpose = FileRequest::Purpose::Save,
                                      .start = DialogStart(),
                                      .filter = "Configurations Files (*.ksx)",
                                      .suffix = "ksx"});
    if (!path)
        return false;
    const KnownFile asked = AskedInTheDialog(*path);
    RememberFolderOf(*path);
    if (!WriteTo(*path, &asked))
        return false;

    const Flags<NitFlag> nit = context_.project.projectData.nitFlags;
    if (nit.Has(NitFlag::CableNit) && nit.Has(NitFlag::Lcn))
        CopyLcnTable(before, *path);
    RememberProject();
    return true;
}

bool ProjectLifecycle::WriteTo(const QString& path, const KnownFile* asked) {
    ProjectData& project = context_.project;
    const bool stillToTransmit = context_.link.Kobo4SessionOpen() && project.IsModified();
    const MayReplace mayReplace = [this, &path](KnownFile::OnDisk onDisk) {
        return MayWriteOver(path, onDisk);
    };
    if (!WriteProjectFile(context_.link, path,
                          context_.settings.cardSetupFlags.Has(CardSetupFlag::OutputSegments),
                          KnownFileUse::Kept, mayReplace, asked))
        return false;

    project.projectPath = path;
    project.MarkSaved();
    if (stillToTransmit)
        project.MarkModified();
    windows_.RefreshProjectOverview();
    return true;
}

// Another program, or this one in a second window, may have saved the project since it was loaded or saved
// here, renamed another file over it, or put a link to another file at its name. No keeps both: the file
// stays theirs, and this project stays modified, to be saved under another name.
bool ProjectLifecycle::MayWriteOver(const QString& path, KnownFile::OnDisk onDisk) {
    if (MayReplaceProjectFile(context_.prompter, path, onDisk))
        return true;
    context_.project.MarkModified();
    return false;
}

bool MayReplaceProjectFile(Prompter& prompter, const QString& path, KnownFile::OnDisk onDisk) {
    QString reason;
    switch (onDisk) {
    case KnownFile::OnDisk::Missing:
    case KnownFile::OnDisk::AsKnown: return true;
    case KnownFile::OnDisk::Changed:
        reason =
            "The project file was changed since it was loaded or saved here, perhaps by another program!";
        break;
    case KnownFile::OnDisk::Unknown: reason = "File already exist!"; break;
    }
    const Answer answer =
        prompter.Show({path + "\n\n" + reason + "\n\nOverwriting?", "Possible loss of data!", Icon::Question,
                       Buttons::YesNo, Answer::No});
    return answer == Answer::Yes;
}

void ProjectLifecycle::CopyLcnTable(const QString& fromProject, const QString& toProject) {
    const QString from = LcnTablePath(fromProject);
    const QString to = LcnTablePath(toProject);
    if (!QFileInfo::exists(from) || QFileInfo(from) == QFileInfo(to))
        return;
    QString why;
    const std::optional<Bytes> table = ReadWholeFile(from, kLargestFile, &why);
    const WriteResult written = table ? WriteWholeFile(to, *table) : WriteResult::Failed(from + ": " + why);
    if (!written)
        context_.prompter.Warn(written.Explain("The LCN table could not be copied!\n\n" + to), "File Error!");
}

QString ProjectLifecycle::DialogStart() const {
    if (!context_.project.IsUntitled())
        return context_.project.projectPath;
    return context_.settings.projectDir.isEmpty() ? context_.folder.Root() : context_.settings.projectDir;
}

void ProjectLifecycle::RememberFolderOf(const QString& path) {
    context_.settings.projectDir = QFileInfo(path).absolutePath();
    WriteCardsConfig(context_.folder, context_.settings);
}

void ProjectLifecycle::RememberProject() {
    NoteRecentProject(context_.settings, context_.project.projectPath);
    WritePcSettings(context_.folder, context_.settings);
    emit Changed();
}

}  // namespace nexo
