#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>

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

TEST(SafeFile, AWriteThatFailsMidwayLeavesTheEarlierFileWhole) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    const Bytes earlier(50, 0x11);
    ASSERT_TRUE(WriteWholeFile(path, earlier));

    for (const std::size_t size : {200, 200000}) {  // within and beyond Qt's write buffer
        const bool written = (FullDisk(100), WriteWholeFile(path, Bytes(size, 0x22)));
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadWholeFile(path), earlier);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"site.ksx"});
    }
}

TEST(SafeFile, OwnerOnlyAlsoTightensAnExistingFile) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("login.cfg");
    ASSERT_TRUE(WriteWholeFile(path, Bytes{1}));
    ASSERT_TRUE(WriteWholeFile(path, Bytes{2}, FileAccess::OwnerOnly));
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(SafeFile, RefusesFoldersAndOversizeFiles) {
    const QTemporaryDir folder;
    ASSERT_TRUE(WriteWholeFile(folder.filePath("big"), Bytes(11)));
    EXPECT_FALSE(ReadWholeFile(folder.filePath("big"), 10));
    EXPECT_FALSE(ReadWholeFile(folder.path()));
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
