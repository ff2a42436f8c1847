// The main window. It only puts its parts together and keeps them in step; the work is done in the parts.
#pragma once

#include <QMainWindow>

#include "app/command_line.h"
#include "app/frame/backing_store_ahead.h"
#include "app/frame/child_view.h"
#include "app/frame/command_actions.h"
#include "app/frame/frame_timer.h"
#include "app/frame/menu_keys.h"
#include "app/frame/status_panes.h"
#include "app/frame/workspace.h"
#include "app/help/help.h"
#include "app/project/project_lifecycle.h"

namespace nexo {

constexpr auto kAppTitle = "Nexo-Programming Software";

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Reads the settings files into the context.
    CMainFrame(Context& context, CommandLine commandLine);

    // Opens what the command line names and starts the timer. Its commands follow from the event loop.
    void Start();

    // Does nothing while the command is disabled.
    void Run(CommandId id);
    void OnTimer();

    // Closes the program in favour of the installer of an update, if the user agrees. True when it runs.
    bool StartUpdateInstaller(const QString& path);

    QToolBar* ToolBar() const { return toolBar_; }
    QAction* ActionOf(CommandId id) const { return actions_[id]; }
    Shell& Parts() { return shell_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConnectParts();
    void RunStartCommands();
    void UpdateState();
    void RefuseToClose();
    bool MayClose();
    void ShutDown();

    BackingStoreAhead backingStore_{*this};  // first, so that it is ready while the others are built
    CommandLine commandLine_;
    Workspace windows_;
    ProjectLifecycle lifecycle_;
    CChildView* view_;
    StatusPanes* panes_;
    QToolBar* toolBar_;
    Shell shell_;
    CommandActions actions_;
    FrameTimer tick_{shell_};
    IdleTimer timer_;
    HelpKey helpKey_{shell_.busy};
    MenuKeys menuKeys_{*this, shell_.busy};
    bool shutDown_ = false;
};

}  // namespace nexo
