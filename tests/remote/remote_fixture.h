// Stands in for the application's project commands, with real project files but without its questions.
#pragma once

#include "core/files/project_file.h"
#include "core/link/kobo4_session.h"
#include "support/ui_fixture.h"
#include "ui/project_commands.h"

namespace nexo {

class RemoteFixture : public UiFixture, public ProjectCommands {
protected:
    bool CloseProject() override {
        if (mayClose)
            CloseConnections(link);
        return mayClose;
    }
    bool NewProject() override {
        // The reset comes after the connections are closed; a refused close leaves the project as
        // it is.
        if (CloseProject())
            project.ResetProjectData();
        return mayClose;
    }
    bool LoadProject(const QString& path, ProjectOrigin origin) override {
        const bool loaded = ReadProjectFile(project, path, prompter).has_value();
        // Both flags get the result of the comparison, so loading a project of another origin
        // clears them.
        project.importedProjectActive = project.useImportedSatDatabase = origin == ProjectOrigin::Imported;
        return loaded;
    }
    bool SaveProject() override {
        // An untitled project gets its name only if saving is allowed, so a refused save leaves it
        // untitled and writes nothing.
        if (maySave && project.IsUntitled())
            project.projectPath = folder.Path("Hotel.ksx");
        return maySave && WriteProjectFile(link, project.projectPath, false);
    }

    bool mayClose = true;
    bool maySave = true;
};

}  // namespace nexo
