/*
 * Drives the download dialog and the server class behind it against an FTP server run by the test.
 * Files are put on the server and into the local folder with chosen ages, the login is written to
 * the settings file, and then the dialog's buttons are clicked as a user would. The results are
 * read from the prompter's messages and from the files on disk. The login has to be written before
 * the dialog opens, and local files before the action that is to meet them.
 */
#include <QTest>

#include "databases/satellites/download_dialog.h"
#include "databases/satellites/ftp_settings.h"
#include "platform/safe_file.h"
#include "support/ftp_server.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

// Serves as the common age of the server's files; Install places local files days before or after
// it.
const QDateTime kServerTime = QDateTime::fromSecsSinceEpoch(1'700'000'000);

class SatelliteDownload : public UiFixture {
protected:
    // Opens the dialog and answers its opening question about refreshing. Pending events are
    // processed before the messages are cleared, so a test sees just what its own clicks cause.
    // The reference holds until the next Open, which destroys the former dialog.
    FTP_DownloadDlg& Open(Answer refresh = Answer::Yes) {
        prompter.answers = {refresh};
        dialog_.emplace(context).show();
        QCoreApplication::processEvents();
        prompter.messages.clear();
        return *dialog_;
    }
    void Use(FtpSettings login) { WriteFtpSettings(prompter, folder, login); }
    // The content "local" tells an untouched file from a downloaded one. A negative number of days
    // makes it older than the server's copy.
    void Install(const QString& name, int daysAfterServer) const {
        SetLastWrite(WriteFile("Satelliten/" + name, "local"), kServerTime.addDays(daysAfterServer));
    }
    // The archive folder is named after the UTC day of the fixture's clock, as in 2024_01_31_old.
    // The inner quotes keep Qt from reading "old" as format letters.
    QString ArchiveName() const { return clock.LocalTime().toUTC().toString("yyyy_MM_dd_'old'"); }

private:
    std::optional<FTP_DownloadDlg> dialog_;
};

TEST_F(SatelliteDownload, ArchivesOlderDatabasesAndAsksAboutNewerOnes) {
    const FtpServer server;
    for (const char* name : {"Edited.sat", "Fresh.sat", "Gone.sat", "Old.sat"})
        server.Put(QString("SAT/") + name, std::string(1500, 's'), kServerTime);
    Install("Edited.sat", 1);
    Install("Old.sat", -1);
    Use(server.Login("SAT"));

    FTP_DownloadDlg& dialog = Open();
    Click(dialog, "selectAll");
    // The check marks have to survive this refresh, since the download below still covers the four
    // files.
    Click(dialog, "refresh");
    // Four files of 1500 bytes make 6000.
    EXPECT_EQ(TextOf(dialog, "downloadSize"), "6 KB");
    Find<QTreeWidget>(dialog, "serverDatabases").expandAll();
    Snapshot(dialog, "database_management");
    // Put returns the path of the file, which is deleted here after the listing: the dialog still
    // offers Gone.sat, but the server no longer has it.
    QFile::remove(server.Put("SAT/Gone.sat", ""));
    Click(dialog, "download");

    // No answer is queued for this question, and the newer local file stays as it is. That leaves
    // Fresh.sat and Old.sat as the two loaded, with Old.sat the one archived.
    EXPECT_EQ(prompter.Count("this local satellite database is newer"), 1);
    EXPECT_EQ(prompter.Count("is not present:\n\nGone.sat"), 1);
    EXPECT_EQ(prompter.Shown().last(),
              "2 satellite databases loaded successfully!\n\n"
              "1 satellite database moved in the subdirectory\n'" +
                  ArchiveName() + "'!");
    EXPECT_EQ(ReadFile("Satelliten/Edited.sat"), "local");
    EXPECT_EQ(ReadFile("Satelliten/" + ArchiveName() + "/Old.sat"), "local");
    EXPECT_EQ(ReadFile("Satelliten/Old.sat"), std::string(1500, 's'));
    // The downloaded file takes over the server's time, which later comparisons of age depend on.
    EXPECT_EQ(QFileInfo(folder.Path("Satelliten/Old.sat")).lastModified(), kServerTime);
    EXPECT_THAT(ItemsOf(dialog, "localDatabases"), ElementsAre("Edited.sat", "Fresh.sat", "Old.sat"));
}

TEST_F(SatelliteDownload, AnEmptyListingForgetsNoCheckMark) {
    const FtpServer server;
    const QString astra = server.Put("SAT/Astra.sat", "a", kServerTime);
    server.Put("SAT/Hotbird.sat", "h", kServerTime);
    Use(server.Login("SAT"));
    FTP_DownloadDlg& dialog = Open();
    auto& tree = Find<QTreeWidget>(dialog, "serverDatabases");
    tree.topLevelItem(0)->setCheckState(0, Qt::Checked);

    // The new ending takes the file out of the listing of *.sat, and with Hotbird.sat deleted the
    // listing is empty.
    QFile::rename(astra, astra + ".away");
    QFile::remove(server.Put("SAT/Hotbird.sat", ""));
    Click(dialog, "refresh");
    ASSERT_EQ(tree.topLevelItemCount(), 0);

    QFile::rename(astra + ".away", astra);
    server.Put("SAT/Hotbird.sat", "h", kServerTime);
    Click(dialog, "refresh");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // The mark was remembered by name while the tree had no items at all.
    EXPECT_EQ(tree.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.topLevelItem(1)->checkState(0), Qt::Unchecked);
}

// A refresh, which may bring other sizes, leaves the size as the last click or selection left it.
TEST_F(SatelliteDownload, OnlyAClickOrASelectionComputesTheDownloadSize) {
    const FtpServer server;
    server.Put("SAT/Astra.sat", std::string(1500, 'a'), kServerTime);
    server.Put("SAT/Hotbird.sat", std::string(999, 'h'), kServerTime);
    Use(server.Login("SAT"));
    FTP_DownloadDlg& dialog = Open();
    EXPECT_EQ(TextOf(dialog, "downloadSize"), "0 kB");
    Click(dialog, "selectAll");
    // 1500 + 999 = 2499 bytes, shown as 2 KB.
    EXPECT_EQ(TextOf(dialog, "downloadSize"), "2 KB");

    server.Put("SAT/Astra.sat", std::string(1'000'000, 'a'), kServerTime);
    Click(dialog, "refresh");
    EXPECT_EQ(TextOf(dialog, "downloadSize"), "2 KB");
    // Taking the mark off Hotbird.sat triggers the computation, which now uses the refreshed size
    // of Astra.sat: 1,000,000 bytes.
    Find<QTreeWidget>(dialog, "serverDatabases").topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(TextOf(dialog, "downloadSize"), "1000 KB");
}

TEST_F(SatelliteDownload, CutTransferUnsafeNameOrFailedArchiveChangesNoFile) {
    // The server breaks off the transfer of Cut.sat and also lists a name that points to the
    // folder above.
    const FtpServer server({.cutFile = "Cut.sat", .listedName = "../Escape.sat"});
    for (const char* name : {"SAT/Cut.sat", "SAT/Whole.sat", "Escape.sat"})
        server.Put(name, "from the server", kServerTime);
    Install("Cut.sat", -1);
    Install("Whole.sat", -1);
    // Creates a folder where the archived Whole.sat would have to go, so moving the local file
    // fails.
    WriteFile("Satelliten/" + ArchiveName() + "/Whole.sat/in the way", "");
    Use(server.Login("SAT"));
    settings.passiveFtp = true;

    FTP_DownloadDlg& dialog = Open();
    // The name with the path is not even offered, although the server has a file there.
    EXPECT_THAT(ItemsOf(dialog, "serverDatabases"), ElementsAre("Cut.sat", "Whole.sat"));
    Click(dialog, "selectAll");
    Click(dialog, "download");
    EXPECT_EQ(
        prompter.Count("could not be loaded:\n\nCut.sat\n\nThe connection to the FTP-Server broke off."), 1);
    EXPECT_EQ(prompter.Count("could not be archived"), 1);
    EXPECT_EQ(prompter.Count("successfully"), 0);
    EXPECT_EQ(ReadFile("Satelliten/Cut.sat"), "local");
    // When archiving fails, the local file is kept and the downloaded one does not replace it.
    EXPECT_EQ(ReadFile("Satelliten/Whole.sat"), "local");
    // The old file is moved only after its successor has arrived complete, so the broken transfer
    // left it in place.
    EXPECT_FALSE(QFile::exists(folder.Path("Satelliten/" + ArchiveName() + "/Cut.sat")));
    EXPECT_FALSE(QFile::exists(folder.Path("Escape.sat")));
}

// The server sends 200 bytes a second; each database would take minutes.
class SlowServer : public SatelliteDownload {
protected:
    SlowServer() {
        // 50,000 bytes at 200 bytes a second take 250 seconds.
        for (const char* name : {"SAT/A.sat", "SAT/B.sat"})
            server.Put(name, std::string(50'000, 's'), kServerTime);
        // The long names make the listing itself slow: 200 names of at least 65 characters are
        // 13,000 bytes, over a minute. The files can be empty because they are never fetched.
        for (int i = 0; i < 200; ++i)
            server.Put(QString("many/%1%2.sat").arg(QString(60, 'n')).arg(i), "");
        Install("A.sat", -1);
        Install("B.sat", -1);
    }

    // No file below the data folder changed.
    void ExpectNothingChanged() const {
        EXPECT_EQ(ReadFile("Satelliten/A.sat"), "local");
        EXPECT_EQ(ReadFile("Satelliten/B.sat"), "local");
        // Folders are listed too, so an archive folder or a leftover partial file would show up
        // here.
        EXPECT_THAT(QDir(folder.Path("Satelliten")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                    ElementsAre("A.sat", "B.sat"));
    }

    const FtpServer server{{.trickleRate = 200}};
};

TEST_F(SlowServer, IsGivenUpWhenItSendsLessThanAKilobyteASecond) {
    // Uses the server class without the dialog to shorten the stall window to one second.
    DatabaseServer databases(prompter, progress, server.Login("SAT"), {.stallWindow = 1s});
    const std::optional<std::vector<FtpFile>> files = databases.ListDatabases();
    ASSERT_TRUE(files && files->size() == 2);
    EXPECT_EQ(databases.DownloadDatabases(*files, SatelliteFolder(folder, DatabaseSource::Local), clock), "");
    // After A.sat is given up, B.sat is not tried; otherwise a second message would follow.
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The following satellite database could not be loaded:\n\nA.sat\n\n"
                            "The FTP-Server sent less than 1 KB/s for 1 s: the transfer was given up."));
    ExpectNothingChanged();

    prompter.messages.clear();
    // The login is fixed when the object is made, so the other directory needs a new one.
    DatabaseServer listing(prompter, progress, server.Login("many"), {.stallWindow = 1s});
    EXPECT_FALSE(listing.ListDatabases());
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The satellite databases could not be listed!\n\nThe FTP-Server " +
                            server.Login("many").server +
                            " sent less than 1 KB/s for 1 s while listing *.sat in 'many': the listing was "
                            "given up."));
}

TEST_F(SlowServer, IsGivenUpAtOnceWithCancelOrTheHeldQ) {
    using Seconds = std::chrono::duration<double>;
    Use(server.Login("SAT"));
    FTP_DownloadDlg& dialog = Open();
    ASSERT_THAT(ItemsOf(dialog, "serverDatabases"), ElementsAre("A.sat", "B.sat"));
    EXPECT_FALSE(Find<QPushButton>(dialog, "cancelTransfer").isEnabled());
    Click(dialog, "selectAll");

    std::chrono::steady_clock::time_point givenUpAt;
    const auto afterASecond = [&](const QString& status, const std::function<void()>& giveUp) {
        // Click returns only when the transfer has ended, so the timer is started beforehand and
        // fires while the transfer runs. Status and giveUp are copied because the arguments may be
        // temporaries that are gone by then; the other captures outlive the click.
        QTimer::singleShot(1s, &dialog, [&, status, giveUp] {
            EXPECT_EQ(TextOf(dialog, "status"), status);
            Snapshot(dialog, "database_download");
            // Taken just before giving up, so that the time measured after the click is the delay
            // of the reaction alone.
            givenUpAt = std::chrono::steady_clock::now();
            giveUp();
        });
    };
    // The key is pressed without a release and counts as held until keyRelease below.
    afterASecond("Downloading: \"A.sat\"", [&] { QTest::keyPress(&dialog, Qt::Key_Q); });
    Click(dialog, "download");
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - givenUpAt), 500ms);
    QTest::keyRelease(&dialog, Qt::Key_Q);

    Use(server.Login("many"));
    {
        // The handler has to exist before the click, because it closes the dialog which that click
        // opens.
        const NextDialog keep([](QDialog& settings) { Click(settings, "close"); });
        Click(dialog, "serverSettings");
    }
    afterASecond("Refreshing the FTP-Satellite database view",
                 [&] { QTest::mouseClick(&Find<QPushButton>(dialog, "cancelTransfer"), Qt::LeftButton); });
    Click(dialog, "refresh");
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - givenUpAt), 500ms);

    // Giving up by hand is no error and brings no message, unlike the stalled transfer.
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_FALSE(Find<QPushButton>(dialog, "cancelTransfer").isEnabled());
    ExpectNothingChanged();
}

TEST_F(SatelliteDownload, AsksForAServerAndKeepsItsPasswordPrivate) {
    FTP_DownloadDlg& dialog = Open(Answer::No);
    // Nothing is selected and no server is set yet, so this click and the next each end in a
    // message.
    Click(dialog, "download");
    Click(dialog, "refresh");
    const NextDialog edit([](QDialog& server) {
        EXPECT_EQ(Find<QLineEdit>(server, "password").echoMode(), QLineEdit::Password);
        // Nothing is expected to listen on this port, so the refresh below fails to connect. The
        // other fields keep their defaults, which the saved file then shows.
        Type(server, "server", "127.0.0.1:1");
        Snapshot(server, "ftp_server");
        Click(server, "close");
    });
    Click(dialog, "serverSettings");
    Click(dialog, "refresh");

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Please select a satellite database of the FTP-Server!",
                            "No FTP-Server is set!\n\nPlease enter one under 'FTP-Server settings'.",
                            "The FTP-Server could not be connected!\n\n127.0.0.1:1"));
    EXPECT_EQ(ReadFile("nexo_pc_ftp.cfg"),
              "[FTP_Settings]\r\nServer=127.0.0.1:1\r\nDir=SAT\r\nUser=anonymous\r\nPassword=plume\r\n");
    // The file contains the password, so neither the group nor other users may read it.
    EXPECT_FALSE(QFile::permissions(folder.Path("nexo_pc_ftp.cfg")) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(SatelliteDownload, ReadsHandEditedSettingsAndReportsAFailedWrite) {
    // Mixes line endings and leaves out the last one. The Dir line stands ahead of Server and is
    // not taken, so the directory comes out empty.
    WriteFile("nexo_pc_ftp.cfg", "[FTP_Settings]\nDir=early\nServer=host\nUser=me\r\nPassword=x");
    EXPECT_EQ(ReadFtpSettings(folder), (FtpSettings{"host", "", "me", "x"}));
    QFile::remove(WriteFile("nexo_pc_ftp.cfg", ""));
    // A folder now has the name of the settings file, which makes writing it fail.
    WriteFile("nexo_pc_ftp.cfg/in the way", "");
    Use({});
    EXPECT_EQ(prompter.Count("could not be saved"), 1);
}

TEST_F(SatelliteDownload, DeletesCheckedDatabasesWithTheirTextFiles) {
    for (const char* name : {"A.sat", "A.txt", "B.sat"})
        Install(name, 0);
    FTP_DownloadDlg& dialog = Open(Answer::No);
    // Marks A.sat alone; A.txt has to go with it because it has the same base name.
    Find<QTreeWidget>(dialog, "localDatabases").topLevelItem(0)->setCheckState(0, Qt::Checked);
    Click(dialog, "delete");
    EXPECT_THAT(QDir(folder.Path("Satelliten")).entryList(QDir::Files), ElementsAre("B.sat"));
    EXPECT_THAT(ItemsOf(dialog, "localDatabases"), ElementsAre("B.sat"));
}

TEST(DatabaseServer, ComparesVersionsAndFormatsSizes) {
    const QStringList installed{"Alpha_vxx2023_01_01.sat", "Beta.sat"};
    // The date in the name decides: 2024 is newer than the installed 2023. An identical name gives
    // false, and a satellite that is not installed gives no value, which callers must tell apart
    // from false.
    EXPECT_EQ(IsNewerThanInstalled("Alpha_vxx2024_01_01.sat", installed), true);
    EXPECT_EQ(IsNewerThanInstalled("Beta.sat", installed), false);
    EXPECT_EQ(IsNewerThanInstalled("Gamma.sat", installed), std::nullopt);
    EXPECT_EQ(FormatDownloadSize(1'000'000), "1000 KB");
    // Kilobytes are used up to exactly 1,000,000 bytes. One byte more switches to megabytes with
    // three decimals, where the comma is the decimal sign.
    EXPECT_EQ(FormatDownloadSize(1'000'001), "1,000 MB");
}

}  // namespace
}  // namespace nexo
