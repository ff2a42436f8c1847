// The main window on the test's project, clock and simulated head-end.
#pragma once

#include "app/frame/main_frame.h"
#include "core/files/project_file.h"
#include "support/ui_fixture.h"

namespace nexo {

class FrameFixture : public UiFixture {
protected:
    CMainFrame& Start(const QStringList& arguments = {}) {
        frame.emplace(context, ParseCommandLine(arguments));
        frame->show();
        frame->Start();
        QApplication::processEvents();
        return *frame;
    }

    // Saves the project as it is now, without the main window's help.
    QString StoreProject(const QString& name) {
        project.projectPath = folder.Path(name);
        EXPECT_TRUE(WriteProjectFile(link, project.projectPath, false));
        project.MarkSaved();
        return project.projectPath;
    }

    QString CityInFile(const QString& path) {
        const auto saved = std::make_unique<ProjectData>();
        return ReadProjectFile(*saved, path, prompter) ? saved->projectData.city.Text() : "not loaded";
    }

    void Run(CommandId id) { frame->Run(id); }
    const QAction& ActionOf(CommandId id) { return *frame->ActionOf(id); }

    std::optional<CMainFrame> frame;
};

}  // namespace nexo
