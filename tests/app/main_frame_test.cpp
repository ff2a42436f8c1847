/*
 * Checks the main window as a whole: which commands it offers, when the overviews open by
 * themselves, what its timer does, and how trace, notices and icons look. The window tests prepare
 * the project, link or settings, run commands through the frame, and read the effect from actions,
 * labels, the project and the messages that the prompter recorded. Answers, files and dialog
 * callbacks are set before the command that asks for them. In the timed tests the clock is
 * advanced and the timer handler called by hand, so limits are tested to the millisecond. The icon
 * tests at the end compare images and need no main window.
 */
#include "app/frame/icons.h"
#include "app/frame_fixture.h"
#include "core/link/kobo4_session.h"
#include "core/link/trace.h"
#include "core/link/unit_commands.h"
#include "planning/channels/channel_overview.h"
#include "planning/overview/base_unit_overview.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum CommandId;

// The window doesn't exist until Start builds it, so a test can fill the project first. LogIn
// calls Start itself; a test uses one or the other.
class MainFrame : public FrameFixture {
protected:
    // Logs in to the simulated head-end with a unit and a network controller in the project. The
    // ASSERT returns from this helper only, so the calling test would go on after a failed login.
    void LogIn() {
        AddUnit();
        AddNetworkController();
        Start();
        ASSERT_TRUE(LoginToKobo4(link).Ok());
        // Starts the idle time now, so that a test's TickAfter(290s) means 290 seconds exactly,
        // whatever the login took.
        link.lastCommandTick = clock.Now();
        // Tests compare the whole list of messages, so those from starting and logging in are
        // dropped.
        prompter.messages.clear();
    }

    // Makes one tick at the new time, however far it lies ahead: 200 seconds are one tick, not two
    // hundred.
    void TickAfter(Milliseconds time) {
        clock.Advance(time);
        frame->OnTimer();
    }

    // Searches the top-level widgets by type. Visibility counts too, because a closed dialog can
    // still exist as an object.
    template <class Window>
    static bool Shown() {
        return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
            return qobject_cast<const Window*>(window) && window->isVisible();
        });
    }
    static bool ChannelOverviewShown() { return Shown<ChannelOverviewDlg>(); }
    static bool UnitOverviewShown() { return Shown<BaseUnitOverviewDlg>(); }
};

TEST_F(MainFrame, OffersOnlyTheProjectsUnitsAndMarksTheOneShown) {
    // A card in unit 2, counted from 0, gives the project three units, so the commands 0 to 2 are
    // enabled and the rest are not.
    AddCard({2, 0}, 118);
    settings.recentProjects = {"/home/installer/" + QString(40, 'x') + "/R&D.ksx"};
    Start();

    Run(DisplayUnitCommand(2));
    // There is no unit 3, so this run must change nothing and leave unit 2 the current one.
    Run(DisplayUnitCommand(3));

    EXPECT_EQ(project.currentBaseUnit, 2);
    for (int unit = 0; unit < kMaxUnits; ++unit) {
        EXPECT_EQ(ActionOf(DisplayUnitCommand(unit)).isEnabled(), unit < 3) << unit;
        EXPECT_EQ(ActionOf(DisplayUnitCommand(unit)).isChecked(), unit == 2) << unit;
    }
    // The long folder is shortened to "/.../", and the ampersand of the file name is doubled,
    // because a single one in an action's text marks a shortcut key.
    EXPECT_EQ(ActionOf(RecentProjectCommand(0)).text(), "&1: /.../R&&D.ksx");
    EXPECT_EQ(ActionOf(DisplayUnitCommand(0)).text(), "Displays &1. Base-unit");
    // The blank at the end is part of the expected text. The tenth unit below has no shortcut mark
    // before its number.
    EXPECT_EQ(ActionOf(DisplayUnitCommand(1)).text(), "Displays &2. Base-unit ");
    EXPECT_EQ(ActionOf(DisplayUnitCommand(9)).text(), "Displays 10. Base-unit");
    EXPECT_FALSE(ActionOf(RecentProjectCommand(1)).isVisible());
    frame->resize(1200, 400);
    Snapshot(*frame, "main_frame");
}

// Showing a unit of a project that has none brings up the project data. Escape there leaves no
// unit shown, while the close button gives the project its first unit, whose address is still
// unassigned.
TEST_F(MainFrame, TheFirstUnitOfAnEmptyProjectLeadsToTheProjectData) {
    Start();
    {
        const NextDialog cancelled([](QDialog& dialog) { PressEscape(dialog); });
        Run(DisplayUnitCommand(0));
    }
    EXPECT_FALSE(ActionOf(DisplayUnitCommand(0)).isChecked());

    const NextDialog data([](QDialog& dialog) { Click(dialog, "close"); });
    Run(DisplayUnitCommand(0));
    EXPECT_EQ(project.UnitCount(), 1);
    EXPECT_EQ(project.AddressOf(0), kUnassignedAddress);
    EXPECT_TRUE(ActionOf(DisplayUnitCommand(0)).isChecked());
}

// Until the user closes the base-unit overview, the channel overview opens by itself only once. File > New
// leaves an open one open, also for a project without units.
TEST_F(MainFrame, TheChannelOverviewOpensByItselfOnceAndStaysOpenForANewProject) {
    AddUnit();
    Start();
    Run(DisplayUnitCommand(0));
    ASSERT_TRUE(ChannelOverviewShown());
    prompter.answers = {Answer::No};  // to saving
    {
        // Escape leaves the dialog that New brings up, so the new project stays without units.
        const NextDialog cancelled([](QDialog& dialog) { PressEscape(dialog); });
        Run(CommandId::New);
    }
    ASSERT_EQ(project.UnitCount(), 0);
    EXPECT_TRUE(ChannelOverviewShown());
    EXPECT_FALSE(UnitOverviewShown()) << "it would show a unit that the project doesn't count";

    // The command toggles: here it closes the open overview. The unit shown next doesn't bring it
    // back, since its one opening by itself was used when the first unit was shown.
    Run(CommandId::ChannelOverview);
    AddUnit();
    Run(DisplayUnitCommand(0));
    EXPECT_TRUE(ActionOf(DisplayUnitCommand(0)).isChecked());
    EXPECT_FALSE(ChannelOverviewShown());
}

// Only opening it by itself takes the channel overview's turn: a unit shown while the user has it open leaves
// the turn to the next unit shown.
TEST_F(MainFrame, TheChannelOverviewOpenedByTheUserLeavesItsTurnToOpenByItself) {
    AddUnit();
    AddUnit();
    Start();
    Run(CommandId::ChannelOverview);
    Run(DisplayUnitCommand(0));
    // The second run closes the overview, so if it shows at the end, the unit command opened it.
    Run(CommandId::ChannelOverview);
    ASSERT_FALSE(ChannelOverviewShown());
    Run(DisplayUnitCommand(1));
    EXPECT_TRUE(ChannelOverviewShown());
}

// Opening a project takes the turn also when the project has no units, whose lack closes the overview.
TEST_F(MainFrame, AProjectWithoutUnitsTakesTheChannelOverviewsTurn) {
    Start({StoreProject("empty.ksx")});
    ASSERT_EQ(project.UnitCount(), 0);
    EXPECT_FALSE(ChannelOverviewShown());
    AddUnit();
    Run(DisplayUnitCommand(0));
    EXPECT_TRUE(UnitOverviewShown());
    EXPECT_FALSE(ChannelOverviewShown());
}

// Reading the card types, reading and programming a unit open the base-unit overview on the first unit, and
// the channel overview keeps its turn.
TEST_F(MainFrame, TheUnitCommandsOpenOnlyTheBaseUnitOverview) {
    AddUnit();
    AddUnit();
    Start();
    for (const CommandId command : {ReadCardTypes, ReadBaseUnit, ProgramBaseUnit}) {
        SCOPED_TRACE(static_cast<int>(command));
        Run(command);
        EXPECT_TRUE(UnitOverviewShown());
        EXPECT_TRUE(ActionOf(DisplayUnitCommand(0)).isChecked());
        EXPECT_FALSE(ChannelOverviewShown());
        // Without closing the overview in each round, the window left by the first command would
        // satisfy the checks of the next two.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<BaseUnitOverviewDlg*>(window))
                window->close();
        }
        QApplication::processEvents();
        ASSERT_FALSE(UnitOverviewShown());
    }
    // In the same project and window, showing a unit by its own command does open the channel
    // overview, so its absence above is due to the three commands.
    Run(DisplayUnitCommand(1));
    EXPECT_TRUE(ChannelOverviewShown());
}

TEST_F(MainFrame, ANewProjectStartsTheNextChannelListExportInTheProgramFolder) {
    AddUnit();
    Start();
    prompter.files = {folder.Path("lists/plan.bes")};
    QDir(folder.Root()).mkdir("lists");
    Run(CommandId::ExportBesList);
    Run(CommandId::ExportFmsList);
    // The second export starts at the file chosen for the first, even with its other ending. After
    // a new project the start is the test folder itself with a pattern for the ending.
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("lists/plan.bes"));

    prompter.answers = {Answer::No};  // to saving
    {
        const NextDialog cancelled([](QDialog& dialog) { PressEscape(dialog); });
        Run(CommandId::New);
    }
    Run(CommandId::ExportFmsList);
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("*.fms"));
}

TEST_F(MainFrame, BusControllerCommandsFollowTheKindOfController) {
    Start();
    const auto allowed = [&](CommandId id) { return FindCommand(id)->enabled(frame->Parts()); };
    // Sums up a combination in one string: "modem" if remote programming is allowed, the login
    // action's text if login is, and ", transmit" if transmitting is. An empty string means that
    // none of the three is allowed.
    const auto state = [&](bool bus, BusControllerType type, ModemType modem) {
        project.projectData.busSystemPresent = bus;
        project.busController.controllerType = type;
        project.busController.modemType = modem;
        // The fields are set past the window, so a tick has to bring the login action's text up to
        // date before it is read.
        frame->OnTimer();
        return QString(allowed(RemoteProgramming) ? "modem" : "") +
               (allowed(Login) ? ActionOf(Login).text() : "") +
               (allowed(TransmitProject) ? ", transmit" : "");
    };

    // This row and the third differ only in the bus flag: without a bus system the IP gateway
    // allows nothing, with one it allows the login.
    EXPECT_EQ(state(false, BusControllerType::Kobo3, ModemType::IpGateway), "");
    EXPECT_EQ(state(true, BusControllerType::Kobo3, ModemType::Gsm), "modem");
    EXPECT_EQ(state(true, BusControllerType::Kobo3, ModemType::IpGateway), "IP-Gateway Login");
    EXPECT_EQ(state(true, BusControllerType::Kobo4, ModemType::IpGateway), "Kobo 4 Login, transmit");
}

TEST_F(MainFrame, TheChosenInterfaceIsSavedAndShownWithItsPresence) {
    Start();
    {
        const NextDialog cancelled([](QDialog& dialog) { PressEscape(dialog); });
        Run(SelectInterface);
    }
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: COM 1");
    {
        const NextDialog port([](QDialog& dialog) {
            Choose(dialog, "port", "COM 3");
            dialog.accept();
        });
        Run(SelectInterface);
    }
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: COM3   ");
    // A serial port gets no mark for its presence, so the tick leaves the label as it is.
    TickAfter(1s);
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: COM3   ");

    const NextDialog choice([](QDialog& dialog) {
        Click(dialog, "usb");
        dialog.accept();
    });
    Run(SelectInterface);
    // The choice is in the configuration file at once, while the program is still running.
    EXPECT_THAT(ReadFile("nexo_pc.cfg"), testing::StartsWith("[SETUP-PC]\r\nUSB"));
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: USB   ");

    // The presence shows with a tick: right after the choice the label has no mark, a second later
    // it reads active, and after the device is gone the next tick takes the mark away.
    TickAfter(1s);
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: USB (active)");
    ports.usbPresent = false;
    TickAfter(1s);
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: USB");
}

TEST_F(MainFrame, AnInterfaceChosenDuringAModemLinkIsCheckedByTheNextLocalCommand) {
    Start();
    link.portVerified = true;
    link.modemRemoteActive = true;
    // The fields are set directly, so the signal is emitted by hand. It must leave portVerified
    // alone; otherwise the last check couldn't tell that the choice of the port cleared it.
    emit link.ConnectionChanged();
    EXPECT_TRUE(link.portVerified);

    const NextDialog port([](QDialog& dialog) {
        Choose(dialog, "port", "COM 3");
        dialog.accept();
    });
    Run(SelectInterface);
    EXPECT_FALSE(link.portVerified);
}

TEST_F(MainFrame, ShowsTheTraceNewestFirstAndSilenceInRed) {
    const auto& view = *static_cast<CChildView*>(Start().centralWidget());
    // Puts place, colour and text of each line into one string, such as "10,155 red -2. ...", so
    // that one comparison covers all three.
    const auto shown = [&] {
        QStringList lines;
        for (const CChildView::Line& line : view.ShownLines())
            lines << QString("%1,%2 ").arg(line.at.x()).arg(line.at.y()) +
                         (line.color == Qt::red ? "red " : "") + line.text;
        return lines;
    };

    Run(TraceOn);
    EXPECT_THAT(shown(), ElementsAre("10,75 Trace ON / Ausschalten mit F6"));
    AddToTraceLists(link, "first", kNoAnswerTraceLine);
    AddToTraceLists(link, "second", "answer");
    AddToTraceLists(link, "third", "answer");
    // The newest exchange stands at 40 and 55 without a number, the one before at 100 and 115 as
    // -1, the oldest at 140 and 155 as -2. Of these lines only the missing answer is red.
    EXPECT_THAT(shown(), ElementsAre("10,75 Trace ON / Ausschalten mit F6", "10,40 third", "10,55 answer",
                                     "10,100 -1. second", "10,115 -1. answer", "10,140 -2. first",
                                     "10,155 red -2. <- No answer from device!"));
    Snapshot(*frame, "trace");
    settings.enduranceTestMode = true;
    frame->OnTimer();
    // The notice comes first in the list and stands at the heading's height, 75, but further
    // right, at 250.
    EXPECT_EQ(shown().first(), "250,75 red !!! Dauertestfunktion aktiv !!!");
    // The notice shows without a trace too, so it has to be off for the list to be empty after
    // TraceOff.
    settings.enduranceTestMode = false;

    Run(TraceOff);
    EXPECT_THAT(shown(), IsEmpty());
}

// The notices have places of their own in the trace's room; where a trace line or the longer debug heading
// stands there, they make way, so every text stays readable.
TEST_F(MainFrame, TheNoticesMakeWayForTheTrace) {
    LogIn();
    const auto& view = *static_cast<CChildView*>(frame->centralWidget());
    // Ticks first, because the test changes link and settings directly, and then lists each line
    // with its place. Colour is left out here.
    const auto places = [&] {
        frame->OnTimer();
        QStringList shown;
        for (const CChildView::Line& line : view.ShownLines())
            shown << QString("%1,%2 %3").arg(line.at.x()).arg(line.at.y()).arg(line.text);
        return shown;
    };
    // Names each pair of lines whose rectangles intersect, taking a line's place as its top left
    // corner, its text's width and the font's height. With j starting at i + 1, no line is
    // compared with itself and no pair twice. It doesn't tick, so places() has to run before it.
    const auto overlaps = [&] {
        QStringList pairs;
        const auto extent = [&](const CChildView::Line& line) {
            return QRect(line.at,
                         QSize(view.fontMetrics().horizontalAdvance(line.text), view.fontMetrics().height()));
        };
        const std::vector<CChildView::Line>& lines = view.ShownLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                if (extent(lines[i]).intersects(extent(lines[j])))
                    pairs << lines[i].text + " / " + lines[j].text;
            }
        }
        return pairs;
    };
    const QString notice = "Next time-shared RF-Channel at the 31.12.2026 at 04:00 !";
    link.timeSharedRfNotice = notice;
    settings.enduranceTestMode = true;
    EXPECT_THAT(places(), ElementsAre("10,45 " + notice, "250,75 !!! Dauertestfunktion aktiv !!!"));

    Run(TraceOn);
    // The short heading at 10,75 ends before the endurance notice at 250, so both notices can keep
    // their places.
    EXPECT_THAT(places(), ElementsAre("10,45 " + notice, "250,75 !!! Dauertestfunktion aktiv !!!",
                                      "10,75 Trace ON / Ausschalten mit F6"));
    EXPECT_THAT(overlaps(), IsEmpty());
    AddToTraceLists(link, "55-AA-03-01-10-EC", "AA-55-05-01-10-00-01-E9");
    AddToTraceLists(link, "55-AA-03-02-10-EB", kNoAnswerTraceLine);
    settings.debugInfoMode = true;
    const QStringList shown = places();
    // Two notices, one heading and two exchanges of two lines each make seven.
    ASSERT_EQ(shown.size(), 7) << shown.join(" | ").toStdString();
    // The newest trace line now stands at 40, where it would run into the notice at 45. The notice
    // moves to one line spacing above the trace: with a spacing of 15 it would stand at 25.
    EXPECT_EQ(shown[0], QString("10,%1 %2").arg(40 - view.fontMetrics().lineSpacing()).arg(notice));
    // These are the heading and the newest exchange, at indexes 2 to 4. Where the endurance notice
    // at index 1 goes is left open; the overlap check below covers it.
    EXPECT_THAT(shown.mid(2, 3), ElementsAre("10,75 Debug-Info Lesen ON / Ausschalten mit F6",
                                             "10,40 55-AA-03-02-10-EB", "10,55 <- No answer from device!"));
    EXPECT_THAT(overlaps(), IsEmpty());
    frame->resize(1200, 400);
    Snapshot(*frame, "trace_with_notices");

    settings.enduranceTestMode = false;
    settings.debugInfoMode = false;
}

// A trace file that can't be written stops no device sequence with a box: the user is told when turning the
// trace on, or on the status line when the file fails later.
TEST_F(MainFrame, AnUnwritableTraceFileIsToldOnceWhereTheTraceIsTurnedOnOrOnTheStatusLine) {
    AddUnit();
    Start();
    const QString path = folder.Path("debug.txt");
    const QString refusal = "The trace file can not be written!\n" + path + ": This is not a file.";
    // The device commands must succeed whether or not their trace can be written.
    const auto exchange = [&](int times) {
        for (int time = 0; time < times; ++time)
            EXPECT_TRUE(ReadBusAddress(link, BusDevice::At(1)).Ok());
    };
    // A folder with the trace file's name makes writing fail, whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(path));
    Run(TraceOn);
    // Turning the trace on again while the file is still refused must not bring a second box.
    Run(TraceOn);
    exchange(2);
    EXPECT_THAT(prompter.Shown(), ElementsAre(refusal));
    EXPECT_EQ(frame->statusBar()->currentMessage(), "");
    // The trace in memory goes on: both exchanges are in it, though the file took neither.
    EXPECT_EQ(link.traceSent.size(), 2);

    ASSERT_TRUE(QDir(path).removeRecursively());
    exchange(1);
    // The file holds just the exchange made since it became writable; the two refused ones aren't
    // written later.
    EXPECT_EQ(ReadFile("debug.txt"), "-> 55-AA-03-01-10-EC\r\n<- AA-55-05-01-10-00-01-E9\r\n\r\n");
    // Writing fails again after it had worked. This failure goes to the status line, with the
    // message's line break turned into a blank, and the count of boxes stays at one.
    ASSERT_TRUE(QFile::remove(path) && QDir().mkpath(path));
    exchange(2);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QString(refusal).replace('\n', ' '));
    frame->resize(1200, 400);
    Snapshot(*frame, "trace_file_refused");

    Run(TraceOff);
    ASSERT_TRUE(QDir(path).removeRecursively());
    // Now that the file can be written, turning the trace on adds no message and creates the file
    // before any exchange.
    Run(TraceOn);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(MainFrame, AnIdleSessionEndsAfter290Seconds) {
    LogIn();
    // The limit has to be exceeded, not just reached: at 290 seconds the session is still open,
    // and the one millisecond added below ends it without a message.
    TickAfter(290s);
    EXPECT_EQ(TextOf(*frame, "connection"), " Online (192.168.1.10)");
    EXPECT_EQ(TextOf(*frame, "interface"), "    Interface: LAN");

    TickAfter(1ms);
    EXPECT_FALSE(link.Kobo4SessionOpen());
    EXPECT_EQ(TextOf(*frame, "connection").trimmed(), "OFFLINE");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(MainFrame, UnsentChangesAreOfferedOnceAfter180SecondsAndAnUntitledProjectGetsAName) {
    LogIn();
    link.unsentDeviceChanges = true;
    TickAfter(180s);
    EXPECT_THAT(prompter.Shown(), IsEmpty());

    // Yes saves and transmits. The project has no file yet, so a name is asked for too, and the
    // prompter supplies this one.
    prompter.answers = {Answer::Yes};
    prompter.files = {folder.Path("named.ksx")};
    TickAfter(1ms);
    EXPECT_TRUE(QFile::exists(folder.Path("named.ksx")));

    // About 380 seconds have now passed since the login, more than the 290 that end an idle
    // session. It is still open because the transmission started the idle time anew, and the offer
    // isn't repeated.
    TickAfter(200s);
    EXPECT_EQ(prompter.Count("Save current data and transmit project on Kobo 4?"), 1);
    EXPECT_TRUE(link.Kobo4SessionOpen());
}

TEST_F(MainFrame, ReplacementsShowDuringTheSessionAndEndWithTheProject) {
    AddCard({0, 1}, 118);
    LogIn();
    // The line counts from 1: in unit 1, card 2 is replaced by card 3, which are {0, 1} and {0, 2}
    // in the project.
    WriteFile("Kobo_Import/tmp/replace_status.txt", "Card,1,2,1,3\r\n");
    project.replacementsActive = true;

    // The tick takes the file in: the replacing card gets the type 118, and channel A of the
    // replaced card goes off.
    TickAfter(1s);
    EXPECT_EQ(project.TypeOf({0, 2}), 118);
    EXPECT_FALSE(project.Card({0, 1})[Channel::A].IsOn());

    // Closing takes the replacement back even though the question is answered with No, and channel
    // A is on again.
    prompter.answers = {Answer::No};
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(project.replacementsActive);
    EXPECT_TRUE(project.Card({0, 1})[Channel::A].IsOn());
}

TEST_F(MainFrame, OffersToReadAProjectThatLacksTheCardsLevelsOnTheSecondTick) {
    AddCard({1, 0}, 98);
    const QString path = StoreProject("old.ksx");
    Start({path});
    // Opening the project asks nothing yet. The offer comes with the next tick and isn't repeated
    // by the one after it.
    EXPECT_EQ(prompter.Count("Do synchronisation now?"), 0);

    prompter.answers = {Answer::Yes};
    TickAfter(1s);
    EXPECT_EQ(prompter.Count("Do synchronisation now?"), 1);
    TickAfter(1s);
    EXPECT_EQ(prompter.Count("Do synchronisation now?"), 1);
    EXPECT_EQ(project.currentBaseUnit, 0);
    EXPECT_TRUE(project.IsModified());
}

// The synchronisation reads each unit in the base-unit overview alone: the channel overview, due to open by
// itself, opens with the unit shown at the end.
TEST_F(MainFrame, TheSynchronisationOpensTheChannelOverviewOnlyAfterReadingTheUnits) {
    AddCard({1, 0}, 98);
    Start({StoreProject("old.ksx")});
    // Closes the channel overview, which opened together with the project.
    Run(CommandId::ChannelOverview);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<BaseUnitOverviewDlg*>(window))
            window->close();  // so that the channel overview is due to open by itself again
    }
    QApplication::processEvents();
    ASSERT_FALSE(ChannelOverviewShown());

    // The first unit's device refuses everything, so that reading it brings up messages. At each
    // message the hook below notes whether the channel overview is open, which gives a look into
    // the middle of the synchronisation.
    headEnd.Inject(sim::Fault::Refuse).On({.address = project.AddressOf(0)}).Always();
    std::vector<bool> shownAtMessages;
    prompter.onShow = [&](const Message&) { shownAtMessages.push_back(ChannelOverviewShown()); };
    prompter.answers = {Answer::Yes};
    TickAfter(1s);
    TickAfter(1s);
    ASSERT_EQ(prompter.Count("Do synchronisation now?"), 1);
    // Each(false) would also hold for an empty range, so there has to be at least one message
    // besides the offer.
    ASSERT_GE(shownAtMessages.size(), 2u) << "the refusals of unit 1 are told";
    // The first entry belongs to the offer itself, which comes before any reading, and is left
    // out.
    EXPECT_THAT(std::vector(shownAtMessages.begin() + 1, shownAtMessages.end()), testing::Each(false));
    EXPECT_TRUE(ChannelOverviewShown());
}

TEST_F(MainFrame, ARunningOperationKeepsProgramProjectAndSessionOpen) {
    LogIn();
    // The guard keeps the shared busy state set until the test ends. Closing the window and
    // starting the installer both meet it, and each brings the same message once.
    const BusyGuard operation(busy);

    EXPECT_FALSE(frame->close());
    frame->StartUpdateInstaller("/bin/true");

    EXPECT_THAT(prompter.Shown(),
                testing::AllOf(testing::SizeIs(2),
                               testing::Each("Please terminate the interface operations first!")));
    EXPECT_TRUE(link.Kobo4SessionOpen() && frame->isVisible());
}

TEST_F(MainFrame, TheInstallerStartsOnlyWhenTheProgramCloses) {
    // The script appends a line to a log named after itself, so setup.log tells whether it ran and
    // how often.
    const QString installer = WriteFile("setup", "#!/bin/sh\necho run >> \"$0.log\"\n");
    // The file needs the right to be executed, or it couldn't be started as a program.
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::ExeOwner);
    AddUnit();
    Start();

    // The first start stops at Cancel and the second at the missing file, both with the window
    // left open. The third closes the window and runs the script.
    prompter.answers = {Answer::Cancel, Answer::No, Answer::No};
    frame->StartUpdateInstaller(installer);
    frame->StartUpdateInstaller(folder.Path("missing"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(prompter.Count("The installation program was not found!"), 1);

    frame->StartUpdateInstaller(installer);
    EXPECT_FALSE(frame->isVisible());
    // The script runs as a process of its own, so the test waits for its log. The single line then
    // shows that the earlier starts ran nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ReadFile("setup.log").empty(); }));
    EXPECT_EQ(ReadFile("setup.log"), "run\n");
}

TEST_F(MainFrame, TheMirelUpgradeCarriesTheFiltersOverAndLeavesOtherCardsAlone) {
    AddCard({0, 0}, 117);
    AddCard({0, 1}, 244);
    // This is a view of the card's own bytes, not a copy: the writes below prepare the card, and
    // the reads after the upgrade see its result.
    const auto card = WritableBytesOf(project.Card({0, 0}));
    std::ranges::copy(Hex("0181 0201 0381"), &card[266]);
    std::ranges::copy(Hex("0482"), &card[1062]);
    // A copy from before the upgrade, against which the card of type 244 is compared byte for
    // byte.
    const CardRecord other = project.Card({0, 1});
    project.projectData.nitFlags.Set(NitFlag::CableNit);

    prompter.answers = {Answer::Yes};
    Start().Run(MirelUpgrade);

    EXPECT_EQ(project.TypeOf({0, 0}), 118);
    // Of the three values written at 266, 0181 and 0381 are now at 556 and 558, behind 0200 at
    // 554; 0201 is not among them. The 0482 from 1062 is now at 1366.
    EXPECT_EQ(ToBytes(card.subspan(554, 6)), Hex("0200 0181 0381"));
    EXPECT_EQ(ToBytes(card.subspan(1363, 5)), Hex("01 0100 0482"));
    EXPECT_TRUE(SameBytes(project.Card({0, 1}), other));
    EXPECT_FALSE(project.projectData.nitFlags.Has(NitFlag::CableNit));
}

// The backing store is made before the window is built and at another size than the window's: the first
// paint into it shows the window as the window draws itself.
TEST_F(MainFrame, TheFirstPaintShowsTheWindowInTheStoreMadeAhead) {
    AddUnit();
    Start();
    // The test reads the picture from the screen, so the window has to be exposed and its pending
    // events handled first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*frame));
    QApplication::processEvents();

    // This is what the screen shows, while the next line has the window draw itself anew. Both are
    // compared as RGB32, so a difference in format or alpha doesn't count.
    const QImage shown = frame->screen()->grabWindow(frame->winId()).toImage();
    const QImage drawn = frame->grab().toImage();
    // The picture from the screen is in device pixels, the window's size is not: at a ratio of 2,
    // a width of 1200 gives 2400.
    ASSERT_EQ(shown.size(), frame->size() * frame->devicePixelRatio());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

// Each drawing is drawn once per size and mode, yet looks in every size, scale and mode as it did when Qt's
// own engine for such files read it anew each time.
TEST(AppIcons, LookAsQtsOwnEngineDrawsThem) {
    AppIcon("nexo");  // makes the drawings known
    const QStringList names = QDir(":/icons").entryList({"*.svg"});
    // With an empty list the loop below would compare nothing and the test would pass.
    ASSERT_THAT(names, testing::Contains("nexo.svg"));
    for (const QString& name : names) {
        const QIcon ours = AppIcon(QFileInfo(name).baseName());
        const QIcon qts(":/icons/" + name);
        // Size 16 at scale 1.5 and size 24 at scale 1 both come to 24 device pixels, so a drawing
        // kept for one must not give the wrong result for the other.
        for (const qreal scale : {1.0, 1.5}) {
            for (const int size : {16, 24, 30, 64}) {
                for (const QIcon::Mode mode :
                     {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                    SCOPED_TRACE(QString("%1 at %2, scale %3, mode %4")
                                     .arg(name)
                                     .arg(size)
                                     .arg(scale)
                                     .arg(mode)
                                     .toStdString());
                    const QPixmap expected = qts.pixmap(QSize(size, size), scale, mode);
                    // Two null pixmaps would count as equal, so the expected one has to exist.
                    ASSERT_FALSE(expected.isNull());
                    EXPECT_EQ(ours.pixmap(QSize(size, size), scale, mode).toImage(), expected.toImage());
                    EXPECT_EQ(ours.actualSize(QSize(size, size), mode),
                              qts.actualSize(QSize(size, size), mode));
                }
            }
        }
        EXPECT_EQ(ours.availableSizes(), qts.availableSizes());
    }
}

// What is drawn ahead on another thread, in the sizes of the window icon and the tool bar at both scales, is
// what the icons draw when they are asked first.
TEST(AppIcons, DrawnAheadAsWhenAskedFirst) {
    // Returns the images in a fixed order, so that two rounds can be compared as whole vectors.
    // Each mode gives four sizes of the window icon, the save icon and three unit icons, 16 images
    // for both modes.
    const auto drawings = [](qreal scale) {
        std::vector<QImage> images;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            for (const int size : {16, 32, 64, 128})
                images.push_back(AppIcon("nexo").pixmap(QSize(size, size), scale, mode).toImage());
            images.push_back(AppIcon("save").pixmap(kToolIconSize, scale, mode).toImage());
            for (const int unit : {1, 12, 20})
                images.push_back(BaseUnitIcon(unit).pixmap(kToolIconSize, scale, mode).toImage());
        }
        return images;
    };
    for (const qreal scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        std::vector<QImage> ahead;
        {
            // The block ends this object before the second round, which is then drawn without it.
            const IconsDrawnAhead icons(scale);
            ahead = drawings(scale);
        }
        EXPECT_EQ(ahead, drawings(scale));
    }
}

// The units share one drawing; each icon still carries its own number, whatever was drawn before it.
TEST(BaseUnitIcons, EachShowsItsOwnNumber) {
    const QImage first = BaseUnitIcon(1).pixmap(24).toImage();
    const QImage second = BaseUnitIcon(2).pixmap(24).toImage();
    EXPECT_NE(first, second);
    EXPECT_EQ(BaseUnitIcon(1).pixmap(24).toImage(), first);
}

// It draws a size only when asked, yet shows what an icon of its three drawn sizes would, in every size and
// mode.
TEST(BaseUnitIcons, ShowLikeAnIconOfTheirThreeSizes) {
    // The model is a plain QIcon that holds the three drawn sizes as pixmaps.
    QIcon threeSizes;
    for (const int size : {24, 36, 48})
        threeSizes.addPixmap(BaseUnitIcon(7).pixmap(size));
    const QIcon icon = BaseUnitIcon(7);
    // Besides the three drawn sizes these are some between them, such as 30, and one below and one
    // above. A plain icon scales a pixmap down but not up, so 64 gives the 48 one.
    for (const int size : {16, 24, 30, 36, 40, 48, 64}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(icon.pixmap(size, mode).toImage(), threeSizes.pixmap(size, mode).toImage());
            EXPECT_EQ(icon.actualSize(QSize(size, size), mode),
                      threeSizes.actualSize(QSize(size, size), mode));
        }
    }
}

}  // namespace
}  // namespace nexo
