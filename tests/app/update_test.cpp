/*
 * Tests the program's update over FTP against test servers, from finding a signed archive to
 * starting its installer. Each test makes its own key pair: the secret key signs the archives, and
 * Configure writes the public key and a server address to nexo.ini, which decides what the next
 * search uses. Searches run either directly through UpdateSearch or by clicks in the About dialog.
 * The installer is a shell script that leaves its path in a file, which shows whether and from
 * where it was started.
 */
#include <sodium.h>

#include <QTest>

#include "app/frame_fixture.h"
#include "app/update/update_manifest.h"
#include "app/update/update_search.h"
#include "support/ftp_server.h"

namespace nexo {
namespace {

using Seconds = std::chrono::duration<double>;

// While it lives, an update is unpacked into the folder.
class TemporaryFolder {
public:
    // TMPDIR is where Qt takes its temporary path from on Unix. It holds for the whole process,
    // and the destructor removes it rather than putting an earlier value back, so two of these
    // must not overlap.
    explicit TemporaryFolder(const QString& path) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~TemporaryFolder() { qunsetenv("TMPDIR"); }
    Q_DISABLE_COPY_MOVE(TemporaryFolder)
};

struct Manifest {
    QString version;  // none when empty
    QString installer = "setup.exe";
};

class UpdateTest : public FrameFixture {
protected:
    UpdateTest() {
        // sodium_init returns 1 when an earlier test has already set up the library, so only a
        // negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        Configure(server.Login("").server, KeyBytes().toBase64());
        QDir().mkpath(folder.Path("tmp"));
    }

    QByteArray KeyBytes() const { return {AsChars(publicKey).data(), std::ssize(publicKey)}; }

    void Configure(const QString& host, const QString& key) {
        WriteFile("nexo.ini", ("[update]\nhost=" + host + "\npublicKey=" + key + '\n').toStdString());
    }

    // The installer writes its own path into the file "started".
    ZipEntry Installer(const QString& name = "setup.exe") const {
        // $0 is the path that the script was started by; printf adds no line end, so the file's
        // content can be used as a path.
        const std::string script =
            "#!/bin/sh\nprintf %s \"$0\" > '" + folder.Path("started").toStdString() + "'\n";
        return {name, {script.begin(), script.end()}};
    }

    static ZipEntry ManifestEntry(const Manifest& manifest) {
        const std::string text =
            ("version=" + manifest.version + "\r\ninstaller=" + manifest.installer + "\r\n").toStdString();
        return {kUpdateManifestName, {text.begin(), text.end()}};
    }

    // A genuine archive of the version that its manifest names, published under the name of another.
    // Returns its path on the server.
    QString Publish(const FtpServer& on, int namedVersion, std::vector<ZipEntry> entries,
                    const Manifest& manifest) {
        if (!manifest.version.isEmpty())
            entries.push_back(ManifestEntry(manifest));
        const Bytes archive = PackZip(entries).value();
        std::array<Byte, crypto_sign_BYTES> signature;
        // The signature covers the finished archive, manifest included, so a byte changed later
        // makes it wrong. Its length is fixed, so none is asked for.
        crypto_sign_detached(signature.data(), nullptr, archive.data(), archive.size(), secretKey.data());
        const QString name = QString("PC-Software/Nexo-Programming_Software_v%1.zip").arg(namedVersion);
        on.Put(name + ".sig", AsChars(signature));
        return on.Put(name, AsChars(archive), QDateTime({2024, 3, 5}, {12, 0}));
    }
    // Name and manifest agree here: 741 becomes v741 in the name and 7.41 in the manifest.
    QString Publish(int version, const std::vector<ZipEntry>& entries) {
        return Publish(server, version, entries, {VersionText(version)});
    }

    // Whether an update is ready to be started. The user agrees to the download.
    bool Search(bool force = false, FtpOptions options = {}) {
        prompter.messages.clear();
        prompter.answers = {Answer::Yes};
        const TemporaryFolder unpacking(folder.Path("tmp"));
        UpdateSearch search(context, progress, std::move(options));
        const std::optional<FtpFile> archive = search.Offer(force);
        return archive && search.Fetch(*archive);
    }

    // `meanwhile` is called before the search starts, `after` once it has ended.
    void SearchFromAboutDialog(const std::function<void(QDialog&)>& meanwhile = {},
                               const std::function<void(QDialog&)>& after = {}) {
        const TemporaryFolder unpacking(folder.Path("tmp"));
        // The handler for the dialog has to be in place before the command opens it. The answers
        // to the questions come from the caller.
        const NextDialog user([&](QDialog& dialog) {
            Snapshot(dialog, "about");
            if (meanwhile)
                meanwhile(dialog);
            Click(dialog, "search");
            if (after)
                after(dialog);
        });
        Run(CommandId::About);
    }

    // A genuine update that would take minutes at the server's rate, which becomes the update server.
    void PublishLargeUpdate(const FtpServer& on) {
        Bytes noise(50'000);
        randombytes_buf(noise.data(), noise.size());
        Publish(on, 741, {Installer(), {"data.bin", noise}}, {"7.41"});
        Configure(on.Login("").server, KeyBytes().toHex());
    }

    bool NothingUnpacked() const {
        const QStringList unpacked =
            QDir(folder.Path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_THAT(unpacked, testing::IsEmpty());
        return unpacked.isEmpty() && ReadFile("started").empty();
    }

    FtpServer server;
    std::array<Byte, crypto_sign_PUBLICKEYBYTES> publicKey;
    std::array<Byte, crypto_sign_SECRETKEYBYTES> secretKey;
};

TEST_F(UpdateTest, ANewerVersionIsOfferedAndWithCtrlHeldAnyVersion) {
    Publish(740, {Installer()});
    // The running program counts as 7.40: the same version and 7.39 are up to date, 7.41 is an
    // update.
    EXPECT_FALSE(Search());
    EXPECT_EQ(prompter.Shown(), QStringList("The software is up-to-date!"));

    // The constructor wrote the key as Base64, this is the same key in hex; both forms are taken.
    Configure(server.Login("").server, KeyBytes().toHex());
    EXPECT_TRUE(Search(true));
    EXPECT_EQ(prompter.Count("Version 7.40   (05 Mar 2024)"), 1);

    // A server of its own, because the first one still offers 7.40.
    const FtpServer older;
    Publish(older, 739, {Installer()}, {"7.39"});
    Configure(older.Login("").server, KeyBytes().toHex());
    EXPECT_FALSE(Search());
    EXPECT_EQ(prompter.Shown(), QStringList("The software is up-to-date!"));
    EXPECT_TRUE(Search(true));
    EXPECT_EQ(prompter.Count("Version 7.39   (05 Mar 2024)"), 1);
}

TEST_F(UpdateTest, TheDownloadStepsTheBarInReadsOf4096BytesWhileMoreThanOneReadRemains) {
    Bytes noise(9000);
    randombytes_buf(noise.data(), noise.size());
    const qint64 size = QFileInfo(Publish(741, {Installer(), {"data.bin", noise}})).size();
    ASSERT_GT(size, 9000);
    ASSERT_LT(size, 12288) << "three reads, the last one short";
    ASSERT_TRUE(Search());
    // With 9,500 bytes, for example, the reads start at 0, 4096 and 8192; the end at 9,500 is not
    // reported as a position.
    EXPECT_THAT(progress.positions, testing::ElementsAre(0, 4096, 8192));
}

TEST_F(UpdateTest, ASignedUpdateIsStartedOnlyOnceTheProgramReallyCloses) {
    Publish(741, {Installer(), {"readme.txt", {'x'}}});
    Start();
    project.MarkModified();
    // Yes takes the update; Cancel answers the question about unsaved changes and keeps the
    // program open, so the installer must not run.
    prompter.answers = {Answer::Yes, Answer::Cancel};
    SearchFromAboutDialog();
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(ReadFile("started"), "");

    prompter.answers = {Answer::Yes, Answer::No};
    SearchFromAboutDialog();
    EXPECT_FALSE(frame->isVisible());
    // The installer is a process of its own. Waiting for the end of the path also rules out a file
    // that is created but not yet written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile("started").ends_with("/setup.exe"); }));

    QDir unpacked = QFileInfo(QString::fromStdString(ReadFile("started"))).dir();
    ASSERT_TRUE(unpacked.exists("readme.txt"));
    ASSERT_TRUE(unpacked.exists(kUpdateManifestName));
    // On a folder the execute right means entering it, so neither the group nor others may get
    // into the unpacked update.
    EXPECT_FALSE(QFile::permissions(unpacked.path()) & (QFile::ExeGroup | QFile::ExeOther));
    unpacked.removeRecursively();
}

// An attacker may rename any archive that we ever signed, and put it on a server of his own.
TEST_F(UpdateTest, AGenuineArchiveIsRefusedUnlessItHoldsTheVersionItsNameSays) {
    struct Case {
        int named;
        Manifest manifest;
        std::vector<ZipEntry> extra;
        const char* refusal;
    };
    // Shared by the cases with no manifest, two manifests, a version with one decimal, and an
    // empty installer name.
    constexpr auto kNoVersion =
        "does not say which version it holds (update-manifest.txt is missing or damaged)!";
    const Case cases[] = {
        {741, {}, {}, kNoVersion},
        {741, {"7.39"}, {}, "holds version 7.39, but its name says version 7.41!"},
        {741, {"7.40"}, {}, "holds version 7.40, but its name says version 7.41!"},
        {750, {"7.41"}, {}, "holds version 7.41, but its name says version 7.50!"},
        {741, {"7.41"}, {ManifestEntry({"7.41"})}, kNoVersion},
        {741, {"7.4"}, {}, kNoVersion},
        {741, {"7.41", ""}, {}, kNoVersion},
        {741, {"7.41", "other.exe"}, {}, "installation program was not found!"},
        {741, {"7.41", "readme.txt"}, {{"readme.txt", {'x'}}}, "installation program was not found!"},
    };
    for (const Case& attack : cases) {
        std::vector<ZipEntry> entries{Installer()};
        entries.insert(entries.end(), attack.extra.begin(), attack.extra.end());
        Publish(server, attack.named, entries, attack.manifest);
        EXPECT_FALSE(Search()) << attack.refusal;
        EXPECT_EQ(prompter.Count(QString(attack.refusal) + "\n\nThe update process is interrupted!"), 1)
            << prompter.Shown().join('\n').toStdString();
        EXPECT_TRUE(NothingUnpacked());
        // Putting an empty file is only a way to get the path; the archive is then removed so that
        // the next case is alone on the server.
        QFile::remove(
            server.Put(QString("PC-Software/Nexo-Programming_Software_v%1.zip").arg(attack.named), ""));
    }

    // A forced search takes any version, but only the one that the archive's name says.
    Publish(server, 740, {Installer()}, {"7.39"});
    EXPECT_FALSE(Search(true));
    EXPECT_EQ(prompter.Count("holds version 7.39, but its name says version 7.40!"), 1);
    EXPECT_TRUE(NothingUnpacked());
}

TEST_F(UpdateTest, RefusesWhatCannotBeVerifiedOrUnpackedSafely) {
    // The steps build on each other: the server starts out empty and gains what the previous
    // refusal lacked, and Publish replaces the archive of the same name.
    const auto expectRefusal = [&](const QString& reason) {
        EXPECT_FALSE(Search()) << reason.toStdString();
        EXPECT_EQ(prompter.Count(reason), 1) << prompter.Shown().join('\n').toStdString();
        EXPECT_TRUE(NothingUnpacked());
    };
    expectRefusal("FTP-Directory could not be found");
    server.Put("PC-Software/readme.txt", "");
    expectRefusal("No valid software version found!");

    // Unpacked as named, this entry would land beside the folder instead of in it.
    Publish(741, {Installer("../setup.exe")});
    expectRefusal("more than plain files");
    Publish(741, {Installer("SETUP.EXE")});
    expectRefusal("installation program was not found");

    QFile archive(Publish(741, {Installer()}));
    // ReadWrite does not truncate, so the Q replaces the first byte, a P in a zip file. The
    // archive keeps its length, but its content no longer fits the signature.
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite) && archive.putChar('Q') && archive.flush());
    expectRefusal("signature of the update is wrong");
    QFile::remove(Publish(741, {Installer()}) + ".sig");
    expectRefusal(
        "The signature of the update could not be loaded:\n\n"
        "Nexo-Programming_Software_v741.zip.sig\n\nThe file is not on the FTP-Server.");

    Publish(741, {Installer()});
    Configure(server.Login("").server, "");
    expectRefusal("no valid 'publicKey'");
    // The key is empty too, yet the connection is what gets reported: the server is contacted
    // before the key is complained about.
    Configure("127.0.0.1:1", "");
    expectRefusal("could not be connected!\n(127.0.0.1:1)");
    Configure("", "");
    expectRefusal("No update server is set!");
}

TEST_F(UpdateTest, ATransferThatTricklesIsGivenUpAndNothingIsUnpacked) {
    const FtpServer slow({.trickleRate = 200});
    PublishLargeUpdate(slow);

    // The server's rate lies below the limit of 1 KB/s; the window of 1 s keeps the test short.
    EXPECT_FALSE(Search(false, {.stallWindow = 1s}));
    EXPECT_EQ(prompter.Shown().last(),
              "The update archive could not be loaded:\n\nNexo-Programming_Software_v741.zip\n\n"
              "The FTP-Server sent less than 1 KB/s for 1 s: the transfer was given up.\n\n"
              "The update process is interrupted!");
    EXPECT_TRUE(NothingUnpacked());
}

TEST_F(UpdateTest, TheUserGivesASearchUpAtOnceWithCancelOrTheHeldQ) {
    const FtpServer slow({.trickleRate = 200});
    PublishLargeUpdate(slow);
    Start();

    const std::function<void(QDialog&)> gestures[] = {
        [](QDialog& dialog) {
            QTest::mouseClick(&Find<QPushButton>(dialog, "cancelTransfer"), Qt::LeftButton);
        },
        [](QDialog& dialog) { QTest::keyPress(&dialog, Qt::Key_Q); },
    };
    for (const auto& giveUp : gestures) {
        prompter.messages.clear();
        prompter.answers = {Answer::Yes};
        std::chrono::steady_clock::time_point givenUpAt;
        SearchFromAboutDialog(
            [&](QDialog& dialog) {
                // The timer is set before the search starts and fires in the middle of the
                // download, so the search has to keep handling events while it waits. Once the
                // dialog is destroyed, the timer can no longer fire.
                QTimer::singleShot(1s, &dialog, [&] {
                    EXPECT_TRUE(TextOf(dialog, "status").contains("downloading"));
                    Snapshot(dialog, "about_downloading");
                    // Taken after the snapshot, whose time would otherwise count towards the 500
                    // ms.
                    givenUpAt = std::chrono::steady_clock::now();
                    giveUp(dialog);
                });
            },
            [&](QDialog& dialog) {
                EXPECT_LT(Seconds(std::chrono::steady_clock::now() - givenUpAt), 500ms);
                EXPECT_FALSE(Find<QWidget>(dialog, "progress").isVisible());
                QTest::keyRelease(&dialog, Qt::Key_Q);
            });
        ASSERT_EQ(prompter.Shown().size(), 1);  // only the question
        EXPECT_TRUE(prompter.Shown()[0].startsWith("A program update is available"));
        EXPECT_TRUE(NothingUnpacked());
        EXPECT_TRUE(frame->isVisible());
    }

    // Until the archive is unpacked, giving up still leaves nothing behind.
    Publish(741, {Installer()});
    Configure(server.Login("").server, KeyBytes().toHex());
    // The condition becomes true only when the text changes to extracting, after a complete
    // download, and the search must still end without an update.
    EXPECT_FALSE(Search(false, {.givenUp = [&] { return progress.Text().contains("extracting"); }}));
    EXPECT_EQ(progress.texts.last(), "Download 'OK', archive is extracting..");
    EXPECT_EQ(prompter.Shown().size(), 1);
    EXPECT_TRUE(NothingUnpacked());
}

TEST(UpdateManifest, TakesVersionAndInstallerOnlyFromOneWellFormedManifest) {
    const auto read = [](std::string_view text) {
        return ReadUpdateManifest(std::vector<ZipEntry>{{kUpdateManifestName, ToBytes(AsBytes(text))}});
    };
    const std::optional<UpdateManifest> manifest = read("# for 7.41\nversion=7.41\r\ninstaller=setup.exe\n");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 741);
    EXPECT_EQ(manifest->installer, "setup.exe");
    // 10.05 is 10 * 100 + 5 = 1005. The last line needs no line end.
    EXPECT_EQ(read("version=10.05\ninstaller=a.exe")->version, 1005);
    // Each text breaks one rule: a missing or repeated line, one decimal, a trailing space, no
    // point, a minus sign or an empty installer.
    for (const char* bad :
         {"installer=setup.exe", "version=7.41", "version=7.41\nversion=7.41\ninstaller=a.exe",
          "version=7.4\ninstaller=a.exe", "version=7.41 \ninstaller=a.exe", "version=741\ninstaller=a.exe",
          "version=-7.41\ninstaller=a.exe", "version=7.41\ninstaller="}) {
        EXPECT_FALSE(read(bad)) << bad;
    }
    EXPECT_FALSE(ReadUpdateManifest(std::vector<ZipEntry>{{"other.txt", {}}}));
}

}  // namespace
}  // namespace nexo
