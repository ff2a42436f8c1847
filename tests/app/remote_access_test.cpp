/*
 * Drives the main window against a simulated Kobo 4 controller or modem, and checks what reaches
 * the other side and what the project in memory holds. The controller's files are a map of names
 * to bytes, so a test can plant a file before the login and look into the transmitted project
 * afterwards. Answers to questions are queued before the call that asks them, and timers are
 * stepped by hand.
 */
#include "core/link/kobo4_session.h"
#include "frame_fixture.h"
#include "remote/kobo4/project_transmission.h"
#include "simulator/modem.h"
#include "ui/lamp.h"

namespace nexo {
namespace {

using enum CommandId;
using testing::ElementsAre;

class RemoteAccess : public FrameFixture {
protected:
    // The project is saved, and the main window logged in to its Kobo 4.
    sim::NetworkService& LogIn(const char* replacements = "") {
        sim::NetworkService& kobo4 = AddNetworkController().network;
        // The replacement list is planted before Login runs; without an argument it is empty.
        kobo4.files["replace_status.txt"] = sim::BytesOf(replacements);
        AddCard({0, 1}, 112);
        Start({StoreProject("a.ksx")});
        Run(Login);
        // Drops what starting and logging in reported, so that a test sees only its own messages.
        prompter.messages.clear();
        return kobo4;
    }
    static bool Holds(sim::NetworkService& kobo4, const char* text) {
        return AsChars(kobo4.files["a.ksx"]).find(text) != std::string_view::npos;
    }
    QString Pane(const char* name) { return TextOf(*frame, name).trimmed(); }
};

TEST_F(RemoteAccess, TheOverviewShowsAReplacementWhileTheTransmittedFileKeepsThePlan) {
    // The line counts units and slots from 1, SlotId from 0: card 1,2 is {0, 1}, and its
    // replacement 1,3 is {0, 2}.
    sim::NetworkService& kobo4 = LogIn("Card,1,2,1,3\r\n");
    frame->OnTimer();
    EXPECT_EQ(Find<Lamp>(*frame, "lamp2.1").State(), LampState::SwitchedOff);
    EXPECT_EQ(TextOf(*frame, "type3"), CardTypeName(112));

    prompter.answers = {Answer::Yes, Answer::No};
    Run(TransmitProject);
    EXPECT_FALSE(project.Card({0, 1})[Channel::A].IsOn());
    EXPECT_TRUE(project.TypeOf({0, 2}) == 112 && project.Card({0, 2})[Channel::A].IsOn());

    const auto stored = std::make_unique<ProjectData>();
    ASSERT_TRUE(ReadProjectFile(*stored, WriteFile("stored.ksx", AsChars(kobo4.files["a.ksx"])), prompter));
    EXPECT_TRUE(stored->Card({0, 1})[Channel::A].IsOn());

    Run(Logout);
    frame->OnTimer();
    EXPECT_EQ(Pane("connection"), "OFFLINE");
    EXPECT_TRUE(project.Card({0, 1})[Channel::A].IsOn());
}

TEST_F(RemoteAccess, UnsentChangesAreOfferedWhenIdleAndAgainOnClosing) {
    sim::NetworkService& kobo4 = LogIn();
    project.projectData.city.Set("Bonn");
    link.unsentDeviceChanges = true;
    clock.Advance(181s);
    prompter.answers = {Answer::Yes};
    // The fault makes the accepted transfer fail, so Bonn stays unsent and closing has something
    // to offer again.
    headEnd.Inject(sim::Fault::Refuse);
    frame->OnTimer();
    EXPECT_EQ(prompter.Shown().last(), "The project was not transferred to the Kobo4!");
    EXPECT_FALSE(Holds(kobo4, "Bonn"));

    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(Holds(kobo4, "Bonn"));
}

TEST_F(RemoteAccess, ATransmitFileImportsTheControllersProjectAtStartUp) {
    AddUnit();
    AddNetworkController();
    project.projectData.city.Set("Bonn");
    StoreProject("a.ksx");
    // The project goes to the controller first; then connection, login and project data are
    // cleared, so that nothing left in memory can supply Bonn.
    ASSERT_TRUE(TransmitProjectToKobo4(link).Ok());
    CloseConnections(link);
    link.login = {};
    project.ResetProjectData();

    Start({WriteFile("remote.kobo4", "192.168.1.10\r\nadmin\r\nsecret\r\n")});
    EXPECT_EQ(project.projectData.city.Text(), "Bonn");
    EXPECT_TRUE(project.useImportedSatDatabase);
    EXPECT_EQ(Pane("connection"), "Online (192.168.1.10)");
}

TEST_F(RemoteAccess, ClosingTheProgramHangsUp) {
    AddController(BusControllerType::Kobo2);
    project.projectData.modemComPort = 3;
    project.projectData.modemCallNumber.Set("123");
    project.projectData.identCode.Set("12345678");
    project.MarkSaved();
    ports.serialDevices["COM3"] = [this] { return std::make_unique<sim::ModemEndpoint>(headEnd); };
    Start();
    Run(RemoteProgramming);
    FernprogDlg& window = *frame->findChild<FernprogDlg*>();
    Click(window, "call");
    for (int step = 0; step < 4; ++step)
        window.OnTimer();
    EXPECT_THAT((QStringList{Pane("connection"), Pane("interface")}),
                ElementsAre("Modem: *ONLINE*", "Interface: COM3"));

    // Tracing starts only once the line is up, so the trace holds just the hang-up: +++ brings the
    // modem back to command mode, ath ends the call.
    link.traceLogEnabled = true;
    prompter.answers = {Answer::Ok};
    EXPECT_TRUE(frame->close());
    EXPECT_THAT(link.traceSent, ElementsAre("+++", "ath"));
    EXPECT_EQ(Pane("connection"), "OFFLINE");
}

}  // namespace
}  // namespace nexo
