/*
 * Checks how command line arguments become settings, project files and commands, first on the
 * parser alone and then through a started main window. The window tests put a settings file or a
 * project in place before Start, then compare the interface pane, the files and the project with
 * what they expect. The transmit file is tested by calling its reader directly on the link.
 */
#include "app/start_up.h"

#include "app/frame_fixture.h"

namespace nexo {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using StartUp = FrameFixture;

TEST(CommandLineArguments, EachStandsAlone) {
    // /O/U is not split into two switches: as a whole it is taken for a project file, so
    // openProjectOverview stays false. The two commands keep their order.
    const CommandLine line =
        ParseCommandLine({"/12", "/p", "--command", "1", "/O/U", "/V", "--command", "2"});

    EXPECT_EQ(line.interfaceName, "COM12");
    EXPECT_TRUE(line.passiveFtp && line.allowCiExpansionInType0);
    EXPECT_FALSE(line.serviceMode || line.openProjectOverview);
    EXPECT_EQ(line.projectFile, "/O/U");
    EXPECT_THAT(line.commands, ElementsAre(1, 2));
    // A port has one or two digits and no leading zero. One line feed at the end is let through
    // and stays in the name, after COM7 in the last case.
    for (const char* port : {"/1", "/99", "/7\n"})
        EXPECT_EQ(ParseCommandLine({port}).interfaceName, "COM" + QString(port).mid(1)) << port;
    for (const char* file : {"/100", "/05", "/1a", "/7\n\n", "./Alt.rdx", "Anlage1.ksx", "a.ksx.bak"})
        EXPECT_EQ(ParseCommandLine({file}).projectFile, file) << file;
    // Without a slash, a name needs something before a lower-case .ksx. A slash with one character
    // after it, such as /x, is no file either.
    for (const char* other : {"1", "Alt.rdx", ".ksx", "Anlage1.KSX", "notes.txt", "/0", "/", "/x", "/0\n"})
        EXPECT_EQ(ParseCommandLine({other}).projectFile, "") << other;
    EXPECT_EQ(ParseCommandLine({"/tmp/remote(1).kobo4"}).transmitFile, "/tmp/remote(1).kobo4");
    EXPECT_EQ(ParseCommandLine({"./remote.kobo4"}).transmitFile, "./remote.kobo4");
    const CommandLine bare = ParseCommandLine({"remote.kobo4"});
    EXPECT_EQ(bare.transmitFile + bare.projectFile, "") << "\"remote\" must stand after the first character";
    EXPECT_FALSE(ParseCommandLine({"--command"}).error.isEmpty());
}

TEST_F(StartUp, AnInterfaceOnTheCommandLineHoldsForThisRunOnly) {
    // The s suffix keeps the zero bytes inside the string; as a plain literal it would end at the
    // first one, and the comparison below would miss the rest.
    const std::string saved = "[SETUP-PC]\r\nCOM3\0\0\r\n[PROJECT_1]\r\n/a.ksx\n"s;
    WriteFile("nexo_pc.cfg", saved);

    EXPECT_EQ(TextOf(Start({"/12"}), "interface"), "   Interface: COM 12");
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(ReadFile("nexo_pc.cfg"), saved);
}

// Until the USB interface is plugged in, the pane keeps the name that the command line gives it.
TEST_F(StartUp, TheInterfacePaneNamesAUsbInterfaceOfTheCommandLineUntilItIsPluggedIn) {
    ports.usbPresent = false;
    EXPECT_EQ(TextOf(Start({"/U"}), "interface"), "   Interface: USB  ");
    ports.usbPresent = true;
    frame->OnTimer();
    EXPECT_EQ(TextOf(*frame, "interface"), "   Interface: USB (active)");
}

TEST_F(StartUp, TheInterfacePaneNamesASavedPortAsTheSettingsFileHasIt) {
    WriteFile("nexo_pc.cfg", "[SETUP-PC]\r\nCOM3\0\0\r\n"s);
    EXPECT_EQ(TextOf(Start(), "interface"), "   Interface: COM3");
}

TEST_F(StartUp, OpensAProjectOfTheDataFolderAndRunsTheCommandsInOrder) {
    AddCard({0, 0}, 118);
    project.projectData.city.Set("Ulm");
    const QString path = StoreProject("p.ksx");
    const BaseUnitRecord unit = project.baseUnits[0];
    project.ResetProjectData();
    const std::string before = ReadFile("p.ksx");
    // The clock moves on so that the stamp of the second save differs from the one already in the
    // file.
    clock.Advance(5s);

    Start({"/p.ksx", "--command", "32777", "--command", "57665", "--command", "32779"});

    EXPECT_FALSE(frame->isVisible());
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(frame->windowTitle(), "Nexo-Programming Software - [ " + path + " ]");
    EXPECT_NE(ReadFile("p.ksx"), before) << "a save has a new stamp";
    EXPECT_EQ(CityInFile(path), "Ulm");
    EXPECT_TRUE(SameBytes(project.baseUnits[0].card, unit.card));
}

TEST_F(StartUp, ATransmitFileIsDeletedOnlyWhenItHoldsALogin) {
    // Two lines cannot hold an address, a user name and a password, so the file is left in place
    // and auto-confirm stays off.
    const QString notes = WriteFile("remote notes.kobo4.txt", "Call the caretaker\nfirst\n");
    EXPECT_FALSE(TakeTransmitFile(link, notes));
    EXPECT_TRUE(QFile::exists(notes));
    EXPECT_FALSE(link.loginDialogAutoConfirm);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Cannot open transmit file file!\n" + notes +
                            ": The file does not hold an address, a user name and a password."));

    const QString login = WriteFile("remote.kobo4", "192.168.100.200\r\nadmin\r\nsecret\r\n");
    EXPECT_TRUE(TakeTransmitFile(link, login));
    EXPECT_FALSE(QFile::exists(login));
    EXPECT_TRUE(link.loginDialogAutoConfirm);
    EXPECT_EQ(link.login.ipAddress + ' ' + link.login.user + ' ' + link.login.password,
              "192.168.100.200 admin secret");
}

}  // namespace
}  // namespace nexo
