// New, open, save and close, with the questions that keep a project from being lost.
#pragma once

#include <QObject>

#include "ui/context.h"
#include "ui/project_commands.h"

namespace nexo {

class Workspace;

class ProjectLifecycle : public QObject, public ProjectCommands {
    Q_OBJECT

public:
    ProjectLifecycle(Context& context, Workspace& windows) : context_(context), windows_(windows) {}

    bool CloseProject() override;
    bool NewProject() override;
    bool LoadProject(const QString& path, ProjectOrigin origin) override;
    bool SaveProject() override;

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSaveAs();
    // Closes the open project first.
    void OpenProject(const QString& path);

signals:
    // The project's path or the recent projects.
    void Changed();
    // By a new or a loaded one.
    void Replaced(bool needsSynchronisation);
    // By a new one, which forgets what the program remembered of the one before.
    void Reset();
    // A project file could not be opened at all; the project stays as it was.
    void NotOpened();

private:
    enum class ProjectDataFirst { No, Yes };
    bool StartNewProject(ProjectDataFirst projectData);
    bool EndOnlineConnection();
    bool OfferToSave();
    // A file that stands at `path` is compared with the project's known file, or with `asked`, what stood
    // there when the save dialog asked about it; where it no longer holds that, the user is asked.
    bool WriteTo(const QString& path, const KnownFile* asked = nullptr);
    // `file` is where the links at `path` led when the save looked.
    bool MayWriteOver(const QString& path, KnownFile::OnDisk onDisk);
    void CopyLcnTable(const QString& fromProject, const QString& toProject);
    QString DialogStart() const;
    void RememberFolderOf(const QString& path);
    void RememberProject();

    Context& context_;
    Workspace& windows_;
};

// Whether a project file may be written over, given what a comparison with the file as this program last read
// or wrote it found: a file that another program changed, or one never read here, only after the user says
// so.
bool MayReplaceProjectFile(Prompter& prompter, const QString& path, KnownFile::OnDisk onDisk);

}  // namespace nexo
