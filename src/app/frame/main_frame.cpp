#include "app/frame/main_frame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include "app/frame/command_handlers.h"
#include "app/frame/icons.h"
#include "app/start_up.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

constexpr QSize kRoomForTaskBar(0, 80);

bool Launch(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    return file.isExecutable() ? QProcess::startDetached(path, {})
                               : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

CMainFrame::CMainFrame(Context& context, CommandLine commandLine)
    : commandLine_(std::move(commandLine)),
      windows_(context, *this),
      lifecycle_(context, windows_),
      view_(new CChildView(context, this)),
      panes_(new StatusPanes(context.link, this)),
      toolBar_(addToolBar("Symbolleiste")),
      shell_{context, *this, windows_, lifecycle_, *panes_},
      actions_(*this, [this](CommandId id) { Run(id); }),
      timer_(context.busy, 1s, [this] { OnTimer(); }) {
    if (ApplySettings(context, commandLine_))
        panes_->ShowInterfaceAsNamed();

    setCentralWidget(view_);
    setStatusBar(panes_);
    actions_.FillMenuBar(*menuBar());
    actions_.FillToolBar(*toolBar_);
    toolBar_->setIconSize(kToolIconSize);
    resize(screen()->size() - kRoomForTaskBar);
    FitOnScreen(*this);

    ConnectParts();
    UpdateState();
}

void CMainFrame::ConnectParts() {
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateState);
    connect(&lifecycle_, &ProjectLifecycle::Changed, this, &CMainFrame::UpdateState);
    // The next channel-list export starts in the program folder.
    connect(&lifecycle_, &ProjectLifecycle::Reset, this, [this] { shell_.lastExportPath.clear(); });
    connect(&lifecycle_, &ProjectLifecycle::Replaced, this, [this](bool needsSynchronisation) {
        tick_.RequestSynchronisation(needsSynchronisation);
        panes_->UpdateInterfacePane();
    });
    // A file that could not be opened leaves the project, yet the pane shows the interface anew all the same.
    connect(&lifecycle_, &ProjectLifecycle::NotOpened, panes_, &StatusPanes::UpdateInterfacePane);

    connect(&windows_, &Workspace::WindowClosed, this, &CMainFrame::UpdateState);
    connect(&windows_, &Workspace::ProjectDataEdited, panes_, &StatusPanes::UpdateInterfacePane);
    connect(&windows_, &Workspace::BusAddressesWanted, this,
            [this] { ShowBusAddressDialog(shell_, BusDeviceKind::BaseUnit); });
    // A project chosen in the project overview opens as any other, after "Save current data?": opened
    // straight away, it would drop the unsaved changes of the current one.
    connect(&windows_, &Workspace::ProjectChosen, &lifecycle_, &ProjectLifecycle::OpenProject,
            Qt::QueuedConnection);

    connect(&shell_.busy, &BusyState::CloseRefused, this, [this](const QObject* window) {
        if (window == this || window == windowHandle())
            RefuseToClose();
    });
}

void CMainFrame::Start() {
    if (commandLine_.openProjectOverview)
        windows_.projectOverview.Open();
    if (!commandLine_.transmitFile.isEmpty() && TakeTransmitFile(shell_.link, commandLine_.transmitFile))
        commandLine_.commands.insert(commandLine_.commands.begin(),
                                     static_cast<int>(CommandId::ImportFromController));
    if (!commandLine_.projectFile.isEmpty())
        lifecycle_.LoadProject(LocateProjectFile(shell_.folder, commandLine_.projectFile),
                               ProjectOrigin::Local);

    timer_.start();
    QTimer::singleShot(0, this, &CMainFrame::RunStartCommands);
}

void CMainFrame::RunStartCommands() {
    OnTimer();
    for (const int id : commandLine_.commands)
        Run(CommandId{id});
}

void CMainFrame::Run(CommandId id) {
    const Command* command = FindCommand(id);
    if (command && command->IsEnabled(shell_) && !shutDown_)
        command->run(shell_);
    UpdateState();
}

void CMainFrame::OnTimer() {
    tick_.OnTimer();
    UpdateState();
}

void CMainFrame::UpdateState() {
    const QString& path = shell_.project.projectPath;
    setWindowTitle(path.isEmpty() ? kAppTitle : QString("%1 - [ %2 ]").arg(kAppTitle, path));
    actions_.Update(shell_);
    panes_->Refresh();
    view_->Refresh();
}

// The project is closed, with its "Save current data?", before the installer starts: started first, the
// frame would close after the question whatever the answer was, and Cancel would lose the changes.
bool CMainFrame::StartUpdateInstaller(const QString& path) {
    if (path.isEmpty() || !MayClose())
        return false;
    if (!Launch(path)) {
        shell_.prompter.Warn("The installation program was not found!\n\nThe update process is interrupted!",
                             "Information!");
        return false;
    }
    ShutDown();
    close();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (shutDown_ || MayClose())
        ShutDown();
    event->setAccepted(shutDown_);
}

// The frame is known once the window exists.
void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FitOnScreen(*this);
}

void CMainFrame::RefuseToClose() {
    shell_.prompter.Warn("Please terminate the interface operations first!", "Information!");
}

// The running operation is asked about before the project is closed: closed first, its modem link, session
// and port would be ended under the operation, and the frame would stay open without the project.
bool CMainFrame::MayClose() {
    if (!shell_.busy.IsActive())
        return lifecycle_.CloseProject();
    RefuseToClose();
    return false;
}

void CMainFrame::ShutDown() {
    shutDown_ = true;
    timer_.stop();
    windows_.CloseAll();
}

}  // namespace nexo
