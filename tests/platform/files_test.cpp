#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

#include "platform/code_page.h"
#include "platform/data_folder.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// While it lives, the disk is "full" after the given number of bytes of any file.
class FullDisk {
public:
    explicit FullDisk(rlim_t room) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limited{room, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit before_{};
};

QFile::Permissions Mode(const QString& path) {
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

TEST(SafeFile, AWriteThatFailsMidwayLeavesTheEarlierFileWholeAndSaysWhy) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    const Bytes earlier(50, 0x11);
    ASSERT_TRUE(WriteWholeFile(path, earlier));

    for (const std::size_t size : {200, 200000}) {
        const WriteResult written = (FullDisk(100), WriteWholeFile(path, Bytes(size, 0x22)));
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Reason(), "File too large");
        EXPECT_EQ(ReadWholeFile(path), earlier);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"site.ksx"});
    }
    EXPECT_EQ(WriteWholeFile(folder.filePath("gone/site.ksx"), earlier).Reason(),
              "No such file or directory");
    EXPECT_EQ(WriteWholeFile(folder.path(), earlier).Explain("Not saved!"), "Not saved!\nIs a directory");
}

TEST(SafeFile, OwnerOnlyMakesAndTightensFilesAndUsualKeepsTheModeOfTheFileItReplaces) {
    const QTemporaryDir folder;
    const mode_t umaskBefore = umask(022);
    const QString path = folder.filePath("login.cfg");
    ASSERT_TRUE(WriteWholeFile(path, Bytes{1}));
    EXPECT_EQ(Mode(path), kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);

    ASSERT_TRUE(WriteWholeFile(path, Bytes{2}, FileAccess::OwnerOnly));
    EXPECT_EQ(Mode(path), kOwnerOnly);
    ASSERT_TRUE(WriteWholeFile(path, Bytes{3}));
    EXPECT_EQ(Mode(path), kOwnerOnly);

    const QString fresh = folder.filePath("fresh.ksx");
    ASSERT_TRUE(WriteWholeFile(fresh, Bytes{4}, FileAccess::OwnerOnly));
    EXPECT_EQ(Mode(fresh), kOwnerOnly);
    umask(umaskBefore);
}

// A save keeps the user's link; an import replaces whatever stands at its name, and follows no link.
TEST(SafeFile, OnlyAnImportReplacesALinkAndNoneLeadsItOutOfTheDataFolder) {
    const QTemporaryDir outside;
    const QString target = outside.filePath("authorized_keys");
    ASSERT_TRUE(WriteWholeFile(target, AsBytes("mine")));
    const QTemporaryDir root;
    const DataFolder folder(root.path());
    const QString imported = folder.Path("Kobo_Import/site.ksx");
    ASSERT_TRUE(QDir().mkpath(folder.Path("Kobo_Import")));
    ASSERT_TRUE(QFile::link(target, imported));

    const WriteResult written = WriteImportedFile(folder, imported, AsBytes("project"));
    EXPECT_TRUE(written) << written.Reason().toStdString();
    EXPECT_EQ(ReadWholeFile(target), ToBytes(AsBytes("mine")));
    EXPECT_FALSE(QFileInfo(imported).isSymLink());
    EXPECT_EQ(ReadWholeFile(imported), ToBytes(AsBytes("project")));
    EXPECT_EQ(Mode(imported), kOwnerOnly);

    ASSERT_TRUE(QFile::link(imported, folder.Path("mine.ksx")));
    ASSERT_TRUE(WriteWholeFile(folder.Path("mine.ksx"), AsBytes("saved")));
    EXPECT_TRUE(QFileInfo(folder.Path("mine.ksx")).isSymLink());
    EXPECT_EQ(ReadWholeFile(imported), ToBytes(AsBytes("saved")));

    ASSERT_TRUE(QFile::link(outside.path(), folder.Path("Kobo_Import/Satelliten")));
    EXPECT_EQ(WriteImportedFile(folder, folder.Path("Kobo_Import/Satelliten/authorized_keys"), {}).Reason(),
              "Satelliten is a link, which an import does not follow.");
    EXPECT_EQ(MakeImportedFolder(folder, folder.Path("Kobo_Import/Satelliten/sub")).Reason(),
              "Satelliten is a link, which an import does not follow.");
    EXPECT_FALSE(MakeImportedFolder(folder, folder.Path("../elsewhere")));
    EXPECT_FALSE(WriteImportedFile(folder, folder.Path("../authorized_keys"), {}));
    EXPECT_FALSE(WriteImportedFile(folder, target, {}));
    EXPECT_EQ(ReadWholeFile(target), ToBytes(AsBytes("mine")));
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"authorized_keys"});

    ASSERT_TRUE(WriteImportedFile(folder, folder.Path("Kobo_Import/tmp/replace_status.txt"), {}));
    EXPECT_TRUE(QFileInfo(folder.Path("Kobo_Import/tmp/replace_status.txt")).isFile());
    for (int time = 0; time < 2; ++time)
        EXPECT_TRUE(MakeImportedFolder(folder, folder.Path("Kobo_Import/new/deeper")));
    EXPECT_TRUE(QFileInfo(folder.Path("Kobo_Import/new/deeper")).isDir());
}

TEST(SafeFile, RefusesFoldersAndOversizeFiles) {
    const QTemporaryDir folder;
    ASSERT_TRUE(WriteWholeFile(folder.filePath("big"), Bytes(11)));
    EXPECT_FALSE(ReadWholeFile(folder.filePath("big"), 10));
    EXPECT_FALSE(ReadWholeFile(folder.path()));
}

// A pipe, a device and a socket: opening any of them for reading or writing must not wait for another end.
TEST(SafeFile, OpensOnlyPlainFilesAndNeverWaits) {
    const QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = folder.filePath("device");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    const QString socketPath = folder.filePath("socket");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    for (const QString& path : {pipe, device, socketPath}) {
        SCOPED_TRACE(path.toStdString());
        for (const OpenFor purpose : {OpenFor::Reading, OpenFor::Appending, OpenFor::Rewriting}) {
            const OpenedFile opened = OpenPlainFile(path, purpose);
            EXPECT_FALSE(opened.file);
            EXPECT_EQ(opened.why, "This is not a file.");
        }
        QString why;
        EXPECT_FALSE(ReadWholeFile(path, kLargestFile, &why));
        EXPECT_EQ(why, "This is not a file.");
        EXPECT_FALSE(MayReadByName(path));
    }
    ::close(socket);

    const QString plain = folder.filePath("plain");
    EXPECT_TRUE(MayReadByName(plain));
    for (const auto& [purpose, expected] :
         {std::pair{OpenFor::Appending, "ab"}, {OpenFor::Appending, "abab"}, {OpenFor::Rewriting, "ab"}}) {
        const OpenedFile opened = OpenPlainFile(plain, purpose);
        ASSERT_TRUE(opened.file) << opened.why.toStdString();
        EXPECT_EQ(opened.file->write("ab"), 2);
        opened.file->close();
        EXPECT_EQ(ReadWholeFile(plain), ToBytes(AsBytes(expected)));
    }
    EXPECT_EQ(OpenPlainFile(folder.filePath("missing"), OpenFor::Reading).why, "No such file or directory");
}

TEST(SafeFile, RenamesWithinItsFolderOnly) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("Astra.sat");
    ASSERT_TRUE(WriteWholeFile(path, AsBytes("db")));
    ASSERT_TRUE(RenameInFolder(path, "ASTRA.sat"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"ASTRA.sat"});
    EXPECT_EQ(ReadWholeFile(folder.filePath("ASTRA.sat")), ToBytes(AsBytes("db")));

    EXPECT_EQ(RenameInFolder(folder.filePath("ASTRA.sat"), "../out.sat").Reason(),
              "The name would lead out of the folder.");
    EXPECT_EQ(RenameInFolder(path, "other.sat").Reason(), "No such file or directory");
}

TEST(DataFolder, FindsFilesIgnoringCase) {
    const QTemporaryDir root;
    QDir(root.path()).mkdir("SATELLITEN");
    ASSERT_TRUE(WriteWholeFile(root.filePath("SATELLITEN/astra.SAT"), {}));

    const DataFolder folder(root.path());
    EXPECT_EQ(folder.Path("Satelliten/Astra.sat"), root.filePath("SATELLITEN/astra.SAT"));
    EXPECT_EQ(folder.Path("Satelliten/New.sat"), root.filePath("SATELLITEN/New.sat"));
}

TEST(DataFolder, OnlyPlainNamesMayEnterAPath) {
    EXPECT_TRUE(IsPlainFileName("Norm B,G.TVN"));
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "a\nb"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80\xFC"), "€ü");
    EXPECT_EQ(ToCp1252(u"Я"), "?");
    EXPECT_EQ(FromCp1251("\xD0\xE8\xB8"), "Риё");
}

}  // namespace
}  // namespace nexo
