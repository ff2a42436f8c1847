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
    bool EndOnlineConnection();
    bool OfferToSave();
    // A file chosen in the save dialog has had the dialog's own question where it exists.
    enum class Overwrite { AskIfChanged, Confirmed };
    bool WriteTo(const QString& path, Overwrite overwrite);
    // `file` is where the links at `path` led when the save looked.
    bool MayWriteOver(const QString& path, KnownFile::OnDisk onDisk);
    void CopyLcnTable(const QString& fromProject, const QString& toProject);
    QString DialogStart() const;
    void RememberFolderOf(const QString& path);
    void RememberProject();

    Context& context_;
    Workspace& windows_;
};

}  // namespace nexo
