#include <sodium.h>

#include "app/frame_fixture.h"
#include "app/update/update_search.h"
#include "support/ftp_server.h"

namespace nexo {
namespace {

class UpdateTest : public FrameFixture {
protected:
    UpdateTest() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        Configure(server.Login("").server, KeyBytes().toBase64());
    }

    QByteArray KeyBytes() const { return {AsChars(publicKey).data(), std::ssize(publicKey)}; }

    void Configure(const QString& host, const QString& key) {
        WriteFile("nexo.ini", ("[update]\nhost=" + host + "\npublicKey=" + key + '\n').toStdString());
    }

    // The installer writes its own path into the file "started".
    ZipEntry Installer(const QString& name = "setup.exe") const {
        const std::string script =
            "#!/bin/sh\nprintf %s \"$0\" > '" + folder.Path("started").toStdString() + "'\n";
        return {name, {script.begin(), script.end()}};
    }

    // Returns the archive's path on the server.
    QString Publish(int version, const std::vector<ZipEntry>& entries) {
        const Bytes archive = PackZip(entries).value();
        std::array<Byte, crypto_sign_BYTES> signature;
        crypto_sign_detached(signature.data(), nullptr, archive.data(), archive.size(), secretKey.data());
        const QString name = QString("PC-Software/Nexo-Programming_Software_v%1.zip").arg(version);
        server.Put(name + ".sig", AsChars(signature));
        return server.Put(name, AsChars(archive), QDateTime({2024, 3, 5}, {12, 0}));
    }

    // Whether an update is ready to be started. The user agrees to the download.
    bool Search(bool force = false) {
        prompter.messages.clear();
        prompter.answers = {Answer::Yes};
        UpdateSearch search(context);
        const std::optional<FtpFile> archive = search.Offer(force);
        return archive && search.Fetch(*archive, progress);
    }

    void SearchFromAboutDialog() {
        const NextDialog user([](QDialog& dialog) {
            Snapshot(dialog, "about");
            Click(dialog, "search");
        });
        Run(CommandId::About);
    }

    FtpServer server;
    std::array<Byte, crypto_sign_PUBLICKEYBYTES> publicKey;
    std::array<Byte, crypto_sign_SECRETKEYBYTES> secretKey;
};

TEST_F(UpdateTest, TheInstalledVersionIsOfferedOnlyWhenForced) {
    Publish(740, {Installer()});
    EXPECT_FALSE(Search());
    EXPECT_EQ(prompter.Shown(), QStringList("The software is up-to-date!"));

    Configure(server.Login("").server, KeyBytes().toHex());
    EXPECT_TRUE(Search(true));
    EXPECT_EQ(prompter.Count("Version 7.40   (05 Mar 2024)"), 1);
}

TEST_F(UpdateTest, ASignedUpdateIsStartedOnlyOnceTheProgramReallyCloses) {
    Publish(741, {Installer(), {"readme.txt", {'x'}}});
    Start();
    project.MarkModified();
    prompter.answers = {Answer::Yes, Answer::Cancel};
    SearchFromAboutDialog();
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(ReadFile("started"), "");

    prompter.answers = {Answer::Yes, Answer::No};
    SearchFromAboutDialog();
    EXPECT_FALSE(frame->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile("started").ends_with("/setup.exe"); }));

    QDir unpacked = QFileInfo(QString::fromStdString(ReadFile("started"))).dir();
    ASSERT_TRUE(unpacked.exists("readme.txt"));
    EXPECT_FALSE(QFile::permissions(unpacked.path()) & (QFile::ExeGroup | QFile::ExeOther));
    unpacked.removeRecursively();
}

TEST_F(UpdateTest, RefusesWhatCannotBeVerifiedOrUnpackedSafely) {
    const auto expectRefusal = [&](const QString& reason) {
        EXPECT_FALSE(Search()) << reason.toStdString();
        EXPECT_EQ(prompter.Count(reason), 1) << prompter.Shown().join('\n').toStdString();
    };
    expectRefusal("FTP-Directory could not be found");
    server.Put("PC-Software/readme.txt", "");
    expectRefusal("No valid software version found!");

    Publish(741, {Installer("../setup.exe")});
    expectRefusal("more than plain files");
    Publish(741, {Installer("SETUP.EXE")});
    expectRefusal("installation program was not found");

    QFile archive(Publish(741, {Installer()}));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite) && archive.putChar('Q') && archive.flush());
    expectRefusal("signature of the update is wrong");
    QFile::remove(Publish(741, {Installer()}) + ".sig");
    expectRefusal("signature of the update could not be loaded");

    Publish(741, {Installer()});
    Configure(server.Login("").server, "");
    expectRefusal("no valid 'publicKey'");
    Configure("127.0.0.1:1", "");
    expectRefusal("could not be connected!\n(127.0.0.1:1)");
    Configure("", "");
    expectRefusal("No update server is set!");
}

}  // namespace
}  // namespace nexo
