#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/frame_fixture.h"
#include "core/link/kobo4_session.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using enum CommandId;

// Starts with a.ksx open and edited, and b.ksx beside it.
class Lifecycle : public FrameFixture {
protected:
    void SetUp() override {
        AddCard({1, 0}, 118);
        project.projectData.city.Set("B");
        b = StoreProject("b.ksx");
        project.projectData.city.Set("A");
        a = StoreProject("a.ksx");
        Start({a, "/O"});
        project.projectData.city.Set("edited");
    }

    QString City() const { return project.projectData.city.Text(); }

    QString a;
    QString b;
};

TEST_F(Lifecycle, AnEditSurvivesShowingAnotherUnitAndCancelKeepsTheProgramRunning) {
    Run(DisplayUnitCommand(1));
    prompter.answers = {Answer::Cancel};
    Run(Exit);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Save current data?"));
    EXPECT_TRUE(frame->isVisible());

    prompter.answers = {Answer::Yes};
    Run(Exit);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(CityInFile(a), "edited");
}

TEST_F(Lifecycle, AFailedOrCancelledSaveKeepsTheProjectOpenAndOffersNoTransmission) {
    AddNetworkController();
    ASSERT_TRUE(LoginToKobo4(link).Ok());

    for (const QString& path : {folder.Path("missing/a.ksx"), QString()}) {
        project.projectPath = path;
        prompter.answers = {Answer::Yes};
        EXPECT_FALSE(frame->close());
    }
    EXPECT_EQ(prompter.Count("Update project on Kobo 4?"), 0);
    EXPECT_TRUE(project.IsModified() && link.Kobo4SessionOpen());
}

TEST_F(Lifecycle, DuringASessionASavedProjectStillWaitsForItsTransmission) {
    AddNetworkController();
    ASSERT_TRUE(LoginToKobo4(link).Ok());
    Run(Save);
    EXPECT_TRUE(project.IsModified());

    prompter.answers = {Answer::Yes, Answer::Cancel, Answer::Yes, Answer::No};
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(prompter.Count("Update project on Kobo 4?"), 2);
    EXPECT_FALSE(link.Kobo4SessionOpen());
}

TEST_F(Lifecycle, OpeningMovesProjectsToTheTopOfTheRecentOnes) {
    prompter.answers = {Answer::No};
    prompter.files = {b};
    Run(Open);
    EXPECT_EQ(City(), "B");
    EXPECT_EQ(settings.projectDir, folder.Root());
    EXPECT_THAT(settings.recentProjects, ElementsAre(b, a));

    Run(RecentProjectCommand(1));
    EXPECT_EQ(City(), "A");
    EXPECT_THAT(settings.recentProjects, ElementsAre(a, b));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(Lifecycle, ARecentProjectThatCannotBeOpenedIsNamedWithTheReason) {
    prompter.answers = {Answer::No};
    prompter.files = {b};
    Run(Open);
    ASSERT_THAT(settings.recentProjects, ElementsAre(b, a));
    ASSERT_TRUE(QFile::remove(a));

    link.portVerified = true;
    Run(RecentProjectCommand(1));
    EXPECT_EQ(prompter.Shown().last(), "Cannot open project file!\n" + a + ": No such file or directory");
    EXPECT_EQ(City(), "B");
    EXPECT_FALSE(link.portVerified) << "the interface pane is shown anew, and the port is checked again";

    ASSERT_TRUE(QDir().mkdir(a));
    Run(RecentProjectCommand(1));
    EXPECT_EQ(prompter.Shown().last(), "Cannot open project file!\n" + a + ": This is not a file.");
}

TEST_F(Lifecycle, ARefusedFileLeavesProjectAndPathAsTheyWere) {
    prompter.answers = {Answer::No};
    prompter.files = {WriteFile("cut.ksx", ReadFile("b.ksx").substr(0, 3000))};
    Run(Open);

    EXPECT_EQ(prompter.Count("damaged"), 1);
    EXPECT_EQ(City(), "edited");
    EXPECT_EQ(project.projectPath, a);
    EXPECT_THAT(settings.recentProjects, ElementsAre(a));
}

TEST_F(Lifecycle, AProjectChosenInTheOverviewWaitsForTheSaveQuestion) {
    const auto choose = [&](Answer answer) {
        prompter.answers = {answer};
        auto& grid = Find<QTreeWidget>(*frame, "projects");
        grid.setCurrentItem(grid.topLevelItem(1));
        QTest::keyClick(&grid, Qt::Key_Return);
        QApplication::processEvents();
    };

    choose(Answer::Cancel);
    EXPECT_EQ(City(), "edited");
    choose(Answer::Yes);
    EXPECT_EQ(City(), "B");
    EXPECT_THAT(RowsOf(*frame, "projects"), ElementsAre("1|a||edited|||", "2|b||B|||"));
}

TEST_F(Lifecycle, SaveAsTakesTheLcnTableAlongOnlyWhenItSaved) {
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    project.projectData.nitFlags.Set(NitFlag::Lcn);
    WriteFile("a.lcn", "table");

    prompter.files = {a, folder.Path("missing/x.ksx")};
    for (int attempt = 0; attempt < 3; ++attempt)
        Run(SaveAs);
    EXPECT_EQ(project.projectPath, a);
    EXPECT_EQ(prompter.messages.size(), 1u);

    QDir(folder.Root()).mkdir("d.lcn");
    prompter.files = {folder.Path("c.ksx"), folder.Path("d.ksx")};
    Run(SaveAs);
    EXPECT_EQ(ReadFile("a.lcn") + ReadFile("c.lcn"), "tabletable");
    Run(SaveAs);
    EXPECT_EQ(prompter.Count("The LCN table could not be copied!"), 1);
}

// Another program, or this one in a second window, saves the open project's file in between.
TEST_F(Lifecycle, ASaveOverAnotherProgramsSaveAsksAndNoKeepsBoth) {
    const QString question = a +
                             "\n\nThe project file was changed since it was loaded or saved here, perhaps by "
                             "another program!\n\nOverwriting?";
    project.projectData.city.Set("A");
    ASSERT_FALSE(project.IsModified());
    WriteFile("a.ksx", ReadFile("b.ksx"));
    Run(Save);
    ASSERT_THAT(prompter.Shown(), ElementsAre(question));
    const Message& asked = prompter.messages.back();
    EXPECT_EQ(asked.caption, "Possible loss of data!");
    EXPECT_TRUE(asked.buttons == Buttons::YesNo && asked.defaultAnswer == Answer::No);
    EXPECT_EQ(CityInFile(a), "B");
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(project.projectPath, a);

    project.projectData.city.Set("edited");
    prompter.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(frame->close());
    Run(ArchiveProject);
    EXPECT_THAT(prompter.Shown(), ElementsAre(question, "Save current data?", question, question));
    EXPECT_TRUE(prompter.fileRequests.empty());
    EXPECT_EQ(CityInFile(a), "B");

    prompter.answers = {Answer::Yes};
    Run(Save);
    EXPECT_EQ(CityInFile(a), "edited");
    EXPECT_FALSE(project.IsModified());
    project.projectData.city.Set("again");
    Run(Save);
    EXPECT_EQ(CityInFile(a), "again");
    EXPECT_EQ(prompter.Count("Overwriting?"), 4);
}

// Writes one byte of the file where it lies and gives the file back its times, as a program does that writes
// it again within the file system's time step.
void RewriteInPlace(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    const int file = ::open(name.c_str(), O_RDWR);
    char byte = 0;
    ASSERT_EQ(::pread(file, &byte, 1, before.st_size - 3), 1);
    byte = byte == '0' ? '1' : '0';
    ASSERT_EQ(::pwrite(file, &byte, 1, before.st_size - 3), 1);
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(file, times), 0);
    ::close(file);
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    ASSERT_TRUE(after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
}

TEST_F(Lifecycle, OnlyAFileThatNoLongerHoldsWhatWasSavedHereIsAsked) {
    const struct {
        const char* change;
        std::function<void()> make;
        bool asks;
    } cases[] = {
        {"saved by another program", [&] { WriteFile("a.ksx", ReadFile("b.ksx")); }, true},
        {"rewritten within one time step", [&] { RewriteInPlace(a); }, true},
        {"touched", [&] { ASSERT_TRUE(SetLastWrite(a, QDateTime::currentDateTime().addSecs(90))); }, false},
        {"written anew alike", [&] { WriteFile("a.ksx", ReadFile("a.ksx")); }, false},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(a)); }, false},
    };
    for (const auto& [change, make, asks] : cases) {
        SCOPED_TRACE(change);
        prompter.answers = {Answer::Yes};  // the row before may have left the file changed
        Run(Save);
        prompter.answers = {};
        prompter.messages.clear();
        make();
        const std::string onDisk = ReadFile("a.ksx");
        project.projectData.city.Set(change);
        Run(Save);
        EXPECT_EQ(prompter.Count("The project file was changed since it was loaded or saved here"), asks);
        EXPECT_EQ(project.IsModified(), asks);
        if (asks)
            EXPECT_TRUE(ReadFile("a.ksx") == onDisk);
        else
            EXPECT_EQ(CityInFile(a), change);
    }
}

// Another program puts a link to b.ksx at the name a.ksx after the save has compared a.ksx, while the file is
// being built, or while the user is asked about a change. The file that was compared is the only one that may
// be written: the name that leads elsewhere now is asked about, and b.ksx is never written.
TEST_F(Lifecycle, ALinkPutAtTheNameDuringASaveIsAskedAboutAndItsOtherEndNeverWritten) {
    const QString question = a +
                             "\n\nThe project file was changed since it was loaded or saved here, perhaps by "
                             "another program!\n\nOverwriting?";
    const auto putLink = [&] {
        ASSERT_TRUE(QFile::remove(a));
        ASSERT_TRUE(QFile::link(b, a));
    };
    const std::string other = ReadFile("b.ksx");
    const std::string known = ReadFile("a.ksx");
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        prompter.messages.clear();
        prompter.answers = {answer};
        clock.onLocalTime = [&] {
            putLink();
            clock.onLocalTime = nullptr;
        };
        Run(Save);
        EXPECT_THAT(prompter.Shown(), ElementsAre(question));
        EXPECT_TRUE(ReadFile("b.ksx") == other) << "b.ksx was written";
        EXPECT_EQ(QFileInfo(a).isSymLink(), answer == Answer::No);
        EXPECT_EQ(project.IsModified(), answer == Answer::No);
        if (answer == Answer::Yes)
            EXPECT_EQ(CityInFile(a), "edited");
        else if (QFile::remove(a))
            WriteFile("a.ksx", known);
    }

    // Asked because the file changed, and the link comes while the question is open.
    WriteFile("a.ksx", other);
    project.projectData.city.Set("asked");
    prompter.messages.clear();
    prompter.answers = {Answer::Yes, Answer::No};
    prompter.onShow = [&](const Message&) {
        if (!QFileInfo(a).isSymLink())
            putLink();
    };
    Run(Save);
    prompter.onShow = nullptr;
    EXPECT_THAT(prompter.Shown(), ElementsAre(question, question));
    EXPECT_TRUE(ReadFile("b.ksx") == other) << "b.ksx was written";
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(project.IsModified());
}

// After the save has compared a.ksx, while it builds the new file, another program puts its own file at the
// name. That is asked about like any other change; No leaves their file as it is, and the project modified.
TEST_F(Lifecycle, AFileRenamedOverTheProjectOrRewrittenDuringASaveIsAskedAbout) {
    const QString question = a +
                             "\n\nThe project file was changed since it was loaded or saved here, perhaps by "
                             "another program!\n\nOverwriting?";
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"renamed over it",
         [&] {
             WriteFile("theirs.ksx", ReadFile("b.ksx"));
             ASSERT_EQ(::rename(QFile::encodeName(folder.Path("theirs.ksx")), QFile::encodeName(a)), 0);
         }},
        {"rewritten within one time step", [&] { RewriteInPlace(a); }},
    };
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        for (const auto& [change, make] : cases) {
            SCOPED_TRACE(std::string(change) + (answer == Answer::Yes ? ", yes" : ", no"));
            prompter.answers = {Answer::Yes};  // the row before may have left the file changed
            Run(Save);
            prompter.messages.clear();
            std::string theirs;
            clock.onLocalTime = [&] {
                make();
                theirs = ReadFile("a.ksx");
                clock.onLocalTime = nullptr;
            };
            prompter.answers = {answer};
            project.projectData.city.Set(change);
            Run(Save);
            ASSERT_FALSE(theirs.empty());
            EXPECT_THAT(prompter.Shown(), ElementsAre(question));
            EXPECT_EQ(project.IsModified(), answer == Answer::No);
            if (answer == Answer::No)
                EXPECT_TRUE(ReadFile("a.ksx") == theirs) << "their file was written over";
            else
                EXPECT_EQ(CityInFile(a), change);
            EXPECT_EQ(QDir(folder.Root()).entryList({".a.ksx*"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// The project's folder is moved away during the save, and a link of its name to another folder put in its
// place: the save stays in the folder where it compared the file, and the other folder's a.ksx is never
// written. The next save finds the other file at the project's name and asks.
TEST_F(Lifecycle, AFolderPutAtTheProjectFoldersNameDuringASaveIsNeverWritten) {
    ASSERT_TRUE(QDir(folder.Root()).mkpath("site") && QDir(folder.Root()).mkpath("elsewhere"));
    const QString site = folder.Path("site/a.ksx");
    prompter.files = {site};
    Run(SaveAs);
    ASSERT_EQ(CityInFile(site), "edited");
    const std::string other = ReadFile("b.ksx");
    WriteFile("elsewhere/a.ksx", other);

    clock.onLocalTime = [&] {
        ASSERT_TRUE(QDir(folder.Root()).rename("site", "moved"));
        ASSERT_TRUE(QFile::link(folder.Path("elsewhere"), folder.Path("site")));
        clock.onLocalTime = nullptr;
    };
    project.projectData.city.Set("moved");
    prompter.messages.clear();
    Run(Save);
    EXPECT_THAT(prompter.Shown(), ElementsAre());
    EXPECT_TRUE(ReadFile("elsewhere/a.ksx") == other) << "the other folder's file was written";
    EXPECT_EQ(CityInFile(folder.Path("moved/a.ksx")), "moved");

    project.projectData.city.Set("asked");
    prompter.answers = {Answer::No};
    Run(Save);
    EXPECT_EQ(prompter.Count("The project file was changed since it was loaded or saved here"), 1);
    EXPECT_TRUE(ReadFile("elsewhere/a.ksx") == other);
    EXPECT_TRUE(project.IsModified());
}

// A file that the user may not write is not replaced, by Save or Save as, whether it was so from the start
// or was made so while the save ran. The tests may run as root, whom the system lets write anything: the
// save goes by the file's permissions as they stand, as a user who owns the file meets them.
TEST_F(Lifecycle, AWriteProtectedFileIsNotReplaced) {
    const QString refused = "\n\nPerhaps the file is write protected!\nPermission denied";
    const auto protect = [](const QString& path) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (::geteuid() == 0) {
            EXPECT_EQ(::access(QFile::encodeName(path), W_OK), 0)
                << "root may write the file, as the system says";
        }
    };
    const std::string known = ReadFile("a.ksx");
    const struct {
        const char* when;
        std::function<void()> before;
        std::function<void()> during;
    } cases[] = {
        {"from the start", [&] { protect(a); }, nullptr},
        {"while the save ran", nullptr, [&] { protect(a); }},
    };
    for (const auto& [when, before, during] : cases) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner));
        prompter.messages.clear();
        if (before)
            before();
        clock.onLocalTime = [&] {
            if (during)
                during();
            clock.onLocalTime = nullptr;
        };
        Run(Save);
        EXPECT_THAT(prompter.Shown(), ElementsAre(a + refused));
        EXPECT_TRUE(std::ranges::any_of(prompter.messages, [](const Message& message) {
            return message.caption == "The project file can not be saved!";
        }));
        EXPECT_TRUE(ReadFile("a.ksx") == known) << "the file was written";
        EXPECT_TRUE(project.IsModified());
    }

    protect(b);
    const std::string other = ReadFile("b.ksx");
    prompter.messages.clear();
    prompter.files = {b};
    Run(SaveAs);
    EXPECT_THAT(prompter.Shown(), ElementsAre(b + refused));
    EXPECT_TRUE(ReadFile("b.ksx") == other) << "the file was written";
    EXPECT_EQ(project.projectPath, a);
    EXPECT_TRUE(project.IsModified());
}

// An older file is saved under a new name beside it, where a file may stand that was never loaded here.
// Save as has the save dialog's own question.
TEST_F(Lifecycle, SaveAsksBeforeWritingOverAFileNeverLoadedHereAndSaveAsAsksNoMore) {
    project.projectPath = b;
    Run(Save);
    EXPECT_THAT(prompter.Shown(), ElementsAre(b + "\n\nFile already exist!\n\nOverwriting?"));
    EXPECT_EQ(CityInFile(b), "B");

    WriteFile("a.ksx", ReadFile("b.ksx"));
    prompter.files = {a};
    Run(SaveAs);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(CityInFile(a), "edited");
}

// Save as may replace what the save dialog asked about, and nothing else. Another program renames its file
// over the chosen name while the save runs: that is asked about as Save asks, whether a file stood at the
// name when the dialog asked or none did. No leaves their file, and the project modified under its old name.
TEST_F(Lifecycle, SaveAsAsksAboutAFileRenamedOverTheChosenNameDuringTheSave) {
    const QString c = folder.Path("c.ksx");
    const QString changed =
        "\n\nThe project file was changed since it was loaded or saved here, perhaps by "
        "another program!\n\nOverwriting?";
    const QString unknown = "\n\nFile already exist!\n\nOverwriting?";
    const struct {
        QString chosen;
        QString question;
    } cases[] = {{b, b + changed}, {c, c + unknown}};
    int renamed = 0;
    for (const auto& [chosen, question] : cases) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(chosen.toStdString() + (answer == Answer::Yes ? ", yes" : ", no"));
            if (chosen == c)
                QFile::remove(c);
            const QString before = project.projectPath;
            const std::string theirs = "their project " + std::to_string(++renamed);
            clock.onLocalTime = [&] {
                WriteFile("theirs.ksx", theirs);
                ASSERT_EQ(::rename(QFile::encodeName(folder.Path("theirs.ksx")), QFile::encodeName(chosen)),
                          0);
                clock.onLocalTime = nullptr;
            };
            project.projectData.city.Set("saved as");
            prompter.messages.clear();
            prompter.files = {chosen};
            prompter.answers = {answer};
            Run(SaveAs);
            EXPECT_THAT(prompter.Shown(), ElementsAre(question));
            if (answer == Answer::No) {
                EXPECT_TRUE(ReadFile(QFileInfo(chosen).fileName()) == theirs)
                    << "their file was written over";
                EXPECT_EQ(project.projectPath, before);
                EXPECT_TRUE(project.IsModified());
            } else {
                EXPECT_EQ(CityInFile(chosen), "saved as");
                EXPECT_EQ(project.projectPath, chosen);
                EXPECT_FALSE(project.IsModified());
            }
        }
    }
}

// Settings files that nobody may write stay as they are, as root too: opening a project rewrites neither the
// recent projects nor the project folder, and says nothing; Save as leaves a write-protected LCN table at the
// new name alone, and says so.
TEST_F(Lifecycle, SettingsFilesThatNobodyMayWriteAreLeftAsTheyAre) {
    const auto protect = [](const QString& path) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    };
    for (const char* name : {"nexo_pc.cfg", "Karten.cfg"}) {
        WriteFile(name, std::string("kept ") + name);
        protect(folder.Path(name));
    }
    prompter.answers = {Answer::No};
    prompter.files = {b};
    Run(Open);
    EXPECT_EQ(City(), "B");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Save current data?"));
    EXPECT_THAT(settings.recentProjects, ElementsAre(b, a));
    EXPECT_EQ(ReadFile("nexo_pc.cfg"), "kept nexo_pc.cfg");
    EXPECT_EQ(ReadFile("Karten.cfg"), "kept Karten.cfg");

    project.projectData.nitFlags.Set(NitFlag::CableNit);
    project.projectData.nitFlags.Set(NitFlag::Lcn);
    WriteFile("b.lcn", "table");
    WriteFile("c.lcn", "theirs");
    protect(folder.Path("c.lcn"));
    prompter.messages.clear();
    prompter.files = {folder.Path("c.ksx")};
    Run(SaveAs);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The LCN table could not be copied!\n\n" +
                                              folder.Path("c.lcn") + "\nPermission denied"));
    EXPECT_EQ(ReadFile("c.lcn"), "theirs");
    EXPECT_EQ(CityInFile(folder.Path("c.ksx")), "B");
}

TEST_F(Lifecycle, NewEndsTheModemConnectionOnlyWhenTheUserAgrees) {
    link.modemRemoteActive = true;
    Run(New);
    EXPECT_TRUE(link.modemRemoteActive);
    EXPECT_EQ(City(), "edited");

    project.MarkSaved();
    prompter.answers = {Answer::Ok};
    const NextDialog data([](QDialog& dialog) { PressEscape(dialog); });
    Run(New);
    // No modem line is open here, so the hang-up fails and the connection is taken to stand; the project is
    // closed all the same.
    EXPECT_EQ(prompter.Count("Fehler beim Verbindungsabbau!"), 1);
    EXPECT_TRUE(link.modemRemoteActive);
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(City(), "");
    EXPECT_EQ(frame->windowTitle(), "Nexo-Programming Software");
}

}  // namespace
}  // namespace nexo
