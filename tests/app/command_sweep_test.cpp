// Runs every command of the main window, and presses every button of every dialog that it opens. What this
// catches are crashes, hangs and, in the sanitizer build, memory errors.
#include "app/dialog_sweeper.h"
#include "frame_fixture.h"
#include "remote/modem/remote_programming_dialog.h"
#include "simulator/modem.h"

namespace nexo {
namespace {

enum class Scene {
    EmptyProject,
    EmptyProjectDeadLink,
    FullProject,
    FullProjectDeadLink,
    NetworkController,  // a Kobo 4 over TCP, logged in
    ModemOnline,        // a distant head-end called by modem
};

class CommandSweep : public FrameFixture, public testing::WithParamInterface<Scene> {
protected:
    CommandSweep() {
        if (GetParam() == Scene::NetworkController) {
            AddNetworkController();
            login = prompter.logins.front();
            AddCard({0, 1}, 112);
            AddCard({0, 2}, 192);
            arguments << StoreProject("network.ksx");
        } else if (GetParam() == Scene::ModemOnline) {
            AddController(BusControllerType::Kobo2);
            AddCard({0, 1}, 112);
            ProjectDataRecord& data = project.projectData;
            data.modemComPort = 3;
            data.modemCallNumber.Set("030123456");
            data.identCode.Set("12345678");
            ports.serialDevices["COM3"] = [this] { return std::make_unique<sim::ModemEndpoint>(headEnd); };
            arguments << StoreProject("modem.ksx");
        } else if (GetParam() >= Scene::FullProject) {
            constexpr CardTypeCode kTypes[] = {66,  88,  103, 112, 118, 131, 150, 160,
                                               192, 193, 202, 211, 242, 244, 248, 81};
            for (int index = 0; index < std::ssize(kTypes); ++index)
                AddCard({index / kSlotsPerUnit, index % kSlotsPerUnit}, kTypes[index]);
            AddSplitter();
            AddController(BusControllerType::Kobo3);
            arguments << StoreProject("full.ksx");
        }
        if (GetParam() == Scene::EmptyProjectDeadLink || GetParam() == Scene::FullProjectDeadLink)
            headEnd.Inject(sim::Fault::Silence).Always();
    }

    // Each command meets the link as the scene has it: logged in to the controller, or online by modem.
    void Connect() {
        if (GetParam() == Scene::NetworkController) {
            prompter.logins = {*login};
            Run(CommandId::Login);
            ASSERT_TRUE(link.Kobo4SessionOpen()) << prompter.Shown().join('|').toStdString();
        } else if (GetParam() == Scene::ModemOnline) {
            Run(CommandId::RemoteProgramming);
            auto* window = frame->findChild<FernprogDlg*>();
            ASSERT_NE(window, nullptr);
            Click(*window, "call");
            for (int step = 0; step < 4; ++step)
                window->OnTimer();
            ASSERT_TRUE(link.modemRemoteActive) << prompter.Shown().join('|').toStdString();
        }
        prompter.messages.clear();
    }

    // The main window is built anew for each command, without being closed, so the call is ended here.
    void HangUp() {
        if (auto* window = frame->findChild<FernprogDlg*>())
            window->TerminateOnlineConnection();
        else if (link.modemRemoteActive)
            HangUpModem(link);
    }

    QStringList arguments;
    std::optional<LoginData> login;
    qsizetype dialogs = 0;
};

TEST_P(CommandSweep, EveryCommandReturns) {
    for (const Command& command : CommandTable()) {
        SCOPED_TRACE(command.text.toStdString());
        EXPECT_TRUE(command.run) << "the command does nothing";
        Start(arguments);
        Connect();

        DialogSweeper sweeper(GetParam() == Scene::FullProject
                                  ? QString("command_%1").arg(static_cast<int>(command.id))
                                  : QString());
        Run(command.id);
        QApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            Settle(*window);
            sweeper.faults << FitFaults(*window);
            if (command.id == CommandTable().front().id && GetParam() == Scene::FullProject)
                Snapshot(*window,
                         QString("window_%1").arg(window->metaObject()->className()).remove("nexo::"));
        }
        EXPECT_THAT(sweeper.faults, testing::IsEmpty()) << sweeper.faults.join('\n').toStdString();
        frame->OnTimer();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        HangUp();
        project.MarkSaved();
        dialogs += sweeper.visited.size();
    }
    EXPECT_GT(dialogs, 0);
}

// The sweeps check that each window fits its screen; they are run on screens of several sizes.
TEST(TestScreen, IsTheOneAskedFor) {
    const QStringList size = qEnvironmentVariable("NEXO_TEST_SCREEN", "1920x1080").split('x');
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const QSize expected(qRound(size.value(0).toInt() / scale), qRound(size.value(1).toInt() / scale));
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CommandSweep,
                         testing::Values(Scene::EmptyProject, Scene::EmptyProjectDeadLink, Scene::FullProject,
                                         Scene::FullProjectDeadLink, Scene::NetworkController,
                                         Scene::ModemOnline));

}  // namespace
}  // namespace nexo
