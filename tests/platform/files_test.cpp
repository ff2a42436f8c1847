#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/code_page.h"
#include "platform/data_folder.h"
#include "platform/known_file.h"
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

// The states that a file passes through while another program writes `after` over `before` as the system
// does it: the size grows a page at a time, each page whole.
void AddStatesOfAWrite(std::set<std::size_t>& states, std::size_t before, const std::string& after) {
    constexpr std::size_t kPage = 4096;
    for (std::size_t size = (before / kPage + 1) * kPage; size < after.size(); size += kPage)
        states.insert(std::hash<std::string_view>{}(std::string_view(after).substr(0, size)));
    states.insert(std::hash<std::string>{}(after));
}

// Another program keeps changing a file while it is read: it appends to it, cuts it short, writes it anew and
// replaces it. Each read gives one whole state of the file, or says that it kept changing.
TEST(SafeFile, AFileThatChangesWhileItIsReadIsTakenWholeOrRefused) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("Astra.sat");
    const std::string name = QFile::encodeName(path).toStdString();
    std::string current(20000, 'a');
    ASSERT_TRUE(WriteWholeFile(path, AsBytes(current)));

    std::mutex mutex;
    std::set<std::size_t> states;
    AddStatesOfAWrite(states, 0, "");
    AddStatesOfAWrite(states, 0, current);
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int change = 0; change < 400; ++change) {
            const char letter = static_cast<char>('b' + change % 24);
            std::string next = current;
            int file = -1;
            std::size_t kept = 0;  // what stays of the file while it is written
            switch (change % 4) {
            case 0:
                next += std::string(4096 * (1 + change % 7) + 5, letter);
                file = ::open(name.c_str(), O_WRONLY | O_APPEND);
                kept = current.size();
                break;
            case 1: next.resize(next.size() / 2 + 1); break;
            case 2:
                next.assign(next.size(), letter);
                file = ::open(name.c_str(), O_WRONLY | O_TRUNC);
                break;
            default: next.assign(next.size() + 3, letter); break;
            }
            {
                const std::lock_guard lock(mutex);
                AddStatesOfAWrite(states, kept, next);
            }
            switch (change % 4) {
            case 1: EXPECT_EQ(::truncate(name.c_str(), static_cast<off_t>(next.size())), 0); break;
            case 3: EXPECT_TRUE(WriteWholeFile(path, AsBytes(next))); break;
            default:
                EXPECT_EQ(::write(file, next.data() + kept, next.size() - kept),
                          static_cast<ssize_t>(next.size() - kept));
                ::close(file);
            }
            current = std::move(next);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        writing = false;
    });

    int taken = 0;
    int refused = 0;
    while (writing) {
        QString why;
        const std::optional<Bytes> contents = ReadWholeFile(path, kLargestFile, &why);
        if (!contents) {
            ++refused;
            EXPECT_EQ(why, "The file changed while it was read.");
            continue;
        }
        ++taken;
        const std::lock_guard lock(mutex);
        EXPECT_TRUE(states.contains(std::hash<std::string_view>{}(AsChars(*contents))))
            << contents->size() << " bytes";
    }
    writer.join();
    EXPECT_EQ(ReadWholeFile(path), ToBytes(AsBytes(current)));
    RecordProperty("taken", taken);
    RecordProperty("refused", refused);
}

QStringList EntriesOf(const QTemporaryDir& folder) {
    QStringList entries =
        QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    entries.sort();
    return entries;
}

// A save that is killed leaves the file it was writing beside the target. Saves are killed here at random
// moments, a good share of them while they write. Each save removes what the one killed before it left, so
// that no more than one such file is ever found; under the target's name stands one whole version.
TEST(SafeFile, TheNextSaveRemovesWhatKilledSavesLeft) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    constexpr std::size_t kSize = 3 << 20;
    ASSERT_TRUE(WriteWholeFile(path, Bytes(kSize, 0x11)));
    const QRegularExpression leftover(R"(^\.site\.ksx\.saving-[0-9a-z]{1,7}$)");
    std::mt19937 random(7);
    int killedWhileWriting = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (Byte version = 0x22;; ++version)
                std::ignore = WriteWholeFile(path, Bytes(kSize, version));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);

        QStringList left = EntriesOf(folder);
        ASSERT_TRUE(left.removeOne("site.ksx"));
        ASSERT_LE(left.size(), 1) << left.join(' ').toStdString();
        killedWhileWriting += left.size();
        for (const QString& name : left)
            EXPECT_TRUE(leftover.match(name).hasMatch()) << name.toStdString();
        const std::optional<Bytes> saved = ReadWholeFile(path);
        ASSERT_TRUE(saved && saved->size() == kSize);
        EXPECT_EQ(std::ranges::count(*saved, saved->front()), std::ssize(*saved));
    }
    EXPECT_GT(killedWhileWriting, 0);

    ASSERT_TRUE(WriteWholeFile(path, AsBytes("new")));
    EXPECT_EQ(EntriesOf(folder), QStringList{"site.ksx"});
    EXPECT_EQ(ReadWholeFile(path), ToBytes(AsBytes("new")));
}

// Only what a save of this very target left is removed: a plain file of ours that no save is still writing.
// Names that merely look alike, another target's leftovers, a link, a folder and a pipe all stay, and so does
// what a link points to.
TEST(SafeFile, ASaveRemovesNothingButItsOwnLeftovers) {
    const QTemporaryDir folder;
    const QTemporaryDir outside;
    const auto make = [](const QString& path) { ASSERT_TRUE(WriteWholeFile(path, AsBytes("x"))); };
    const QString target = outside.filePath("elsewhere.ksx");
    make(target);
    for (const char* name : {".site.ksx.saving-0", ".site.ksx.saving-k3j", ".site.ksx.saving-1z141z3"})
        make(folder.filePath(name));
    const QStringList kept = {".other.ksx.saving-k3j", ".site.ksx.saving-",    ".site.ksx.saving-12345678",
                              ".site.ksx.saving-K3J",  ".site.ksx.saving-a.b", ".site.ksx.saving-k3j~",
                              ".site.ksx.saving-k3j.", "site.ksx.bak",         "site.ksx.k3j",
                              "site.ksx.saving-k3j",   "x.site.ksx.saving-k3j"};
    for (const QString& name : kept)
        make(folder.filePath(name));
    ASSERT_TRUE(QFile::link(target, folder.filePath(".site.ksx.saving-link")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(".site.ksx.saving-dir"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(".site.ksx.saving-pipe")).constData(), 0600), 0);
    const QString busy = folder.filePath(".site.ksx.saving-busy");
    make(busy);
    const int writing = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    ASSERT_TRUE(WriteWholeFile(folder.filePath("site.ksx"), AsBytes("saved")));
    QStringList expected = kept + QStringList{".site.ksx.saving-busy", ".site.ksx.saving-dir",
                                              ".site.ksx.saving-link", ".site.ksx.saving-pipe", "site.ksx"};
    expected.sort();
    EXPECT_EQ(EntriesOf(folder), expected);
    EXPECT_EQ(ReadWholeFile(target), ToBytes(AsBytes("x")));

    ::close(writing);
    ASSERT_TRUE(WriteWholeFile(folder.filePath("site.ksx"), AsBytes("again")));
    EXPECT_FALSE(QFileInfo::exists(busy));
}

// Two programs save one file at the same moment, over and over: neither takes the other's file for a
// leftover, so every save works.
TEST(SafeFile, SavesOfOneFileAtTheSameTimeLeaveEachOthersFilesAlone) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    const auto save = [&](Byte version) {
        int failed = 0;
        for (int time = 0; time < 300; ++time)
            failed += !WriteWholeFile(path, Bytes(20000, version));
        return failed;
    };
    std::atomic<int> failedBeside = 0;
    std::thread beside([&] { failedBeside = save(0x22); });
    EXPECT_EQ(save(0x33), 0);
    beside.join();
    EXPECT_EQ(failedBeside, 0);
    EXPECT_EQ(EntriesOf(folder), QStringList{"site.ksx"});
}

// A save can tell whether the file still holds what this program last read or wrote there: by its bytes,
// since a file written again within the file system's time step keeps its size and times.
TEST(KnownFile, SeesAnotherProgramsChangeByTheBytesAlone) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    const std::string name = QFile::encodeName(path).toStdString();
    ASSERT_TRUE(WriteWholeFile(path, AsBytes("planned")));
    const KnownFile known(path, AsBytes("planned"));
    using enum KnownFile::OnDisk;
    EXPECT_EQ(known.Compare(path), AsKnown);
    EXPECT_EQ(known.Compare(folder.filePath("./site.ksx")), AsKnown);
    EXPECT_EQ(KnownFile().Compare(path), Unknown);
    EXPECT_EQ(known.Compare(folder.filePath("missing.ksx")), Missing);

    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    const int file = ::open(name.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(file, "P", 1, 0), 1);
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(file, times), 0);
    ::close(file);
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    ASSERT_TRUE(after.st_size == before.st_size && after.st_ino == before.st_ino &&
                after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
    EXPECT_EQ(known.Compare(path), Changed);

    ASSERT_TRUE(WriteWholeFile(path, AsBytes("planned")));  // a new file of the same bytes, touched later
    ASSERT_TRUE(SetLastWrite(path, QDateTime::currentDateTime().addSecs(60)));
    EXPECT_EQ(known.Compare(path), AsKnown);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(known.Compare(path), Missing);
    ASSERT_TRUE(QDir(folder.path()).mkdir("site.ksx"));
    EXPECT_EQ(known.Compare(path), Changed);
}

// A save follows the links at the project's name once. The file found there is compared and replaced, even
// when another program puts a link at its name in between, and a name that leads elsewhere by then counts
// as changed, though the file at the link's other end holds the same bytes.
TEST(KnownFile, TheFileThatWasComparedIsTheFileReplaced) {
    const QTemporaryDir folder;
    const QString a = folder.filePath("a.ksx");
    const QString b = folder.filePath("b.ksx");
    const QString mine = folder.filePath("mine.ksx");
    ASSERT_TRUE(WriteWholeFile(a, AsBytes("planned")));
    ASSERT_TRUE(WriteWholeFile(b, AsBytes("planned")));
    ASSERT_TRUE(QFile::link(a, mine));
    EXPECT_EQ(FinalTargetPath(mine), QDir::cleanPath(a));
    EXPECT_EQ(FinalTargetPath(folder.filePath("./a.ksx")), QDir::cleanPath(a));

    const KnownFile known(a, AsBytes("planned"));
    QString why;
    const std::optional<FileInFolder> file = FileInFolder::Open(FinalTargetPath(a), why);
    ASSERT_TRUE(file) << why.toStdString();
    EXPECT_EQ(known.Compare(a, *file, file->Look()), KnownFile::OnDisk::AsKnown);
    ASSERT_TRUE(QFile::remove(a) && QFile::link(b, a));
    const FileIdentity link = file->Look();
    EXPECT_EQ(link.kind, FileIdentity::Kind::Other);
    EXPECT_EQ(known.Compare(a, *file, link), KnownFile::OnDisk::Changed);

    ASSERT_TRUE(file->Replace(AsBytes("saved"), FileAccess::Usual, {.identity = link}));
    EXPECT_FALSE(QFileInfo(a).isSymLink());
    EXPECT_EQ(ReadWholeFile(a), ToBytes(AsBytes("saved")));
    EXPECT_EQ(ReadWholeFile(b), ToBytes(AsBytes("planned")));
}

// Between the look that allowed the save and its rename, another program acts. Only a file that still
// stands as it was allowed, with the same bytes, is replaced; otherwise nothing is written, no file is left
// beside it, and the save is told to look again. A folder that is moved away takes the save with it, and what
// is put at its name is never written.
TEST(SafeFile, AReplaceGoesOnlyOverTheFileItWasAllowed) {
    const QTemporaryDir root;
    const QString site = root.filePath("site");
    const QString moved = root.filePath("moved");
    const QString elsewhere = root.filePath("elsewhere");
    const QString a = site + "/a.ksx";
    const auto write = [](const QString& path, const char* contents) {
        ASSERT_TRUE(WriteWholeFile(path, AsBytes(contents)));
    };
    const struct {
        const char* change;
        std::function<void()> act;
        bool replaced;
        QString saved;  // where the new bytes are then
    } cases[] = {
        {"none", [] {}, true, a},
        {"renamed over it",
         [&] {
             write(site + "/b.ksx", "B");
             ASSERT_EQ(::rename(QFile::encodeName(site + "/b.ksx"), QFile::encodeName(a)), 0);
         },
         false, a},
        {"rewritten in place",
         [&] {
             QFile file(a);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write("P") == 1);
         },
         false, a},
        {"made read-only", [&] { ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner)); }, false, a},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(a)); }, false, a},
        {"folder moved, a link to another put at its name",
         [&] {
             ASSERT_TRUE(QDir(root.path()).rename("site", "moved"));
             ASSERT_TRUE(QFile::link(elsewhere, site));
         },
         true, moved + "/a.ksx"},
    };
    for (const auto& [change, act, replaced, saved] : cases) {
        SCOPED_TRACE(change);
        QFile::remove(site);
        QDir(moved).removeRecursively();
        QDir(site).removeRecursively();
        ASSERT_TRUE(QDir(root.path()).mkpath("site") && QDir(root.path()).mkpath("elsewhere"));
        write(a, "planned");
        write(elsewhere + "/a.ksx", "B");

        QString why;
        std::optional<FileInFolder> file = FileInFolder::Open(a, why);
        ASSERT_TRUE(file) << why.toStdString();
        const FileIdentity seen = file->Look();
        ASSERT_TRUE(seen.IsPlainFile());
        file->beforeLastLook = act;
        const WriteResult written = file->Replace(AsBytes("saved"), FileAccess::Usual,
                                                  {.identity = seen, .contents = AsBytes("planned")});
        EXPECT_EQ(written.Ok(), replaced);
        EXPECT_EQ(written.NameChanged(), !replaced);
        if (replaced)
            EXPECT_EQ(ReadWholeFile(saved), ToBytes(AsBytes("saved")));
        else
            EXPECT_NE(ReadWholeFile(saved), ToBytes(AsBytes("saved")));
        EXPECT_EQ(ReadWholeFile(elsewhere + "/a.ksx"), ToBytes(AsBytes("B")));
        const QString folderNow = QFileInfo(saved).absolutePath();
        EXPECT_EQ(QDir(folderNow).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList(replaced || QFileInfo::exists(saved) ? QStringList{"a.ksx"} : QStringList{}));
    }

    // The bytes count where the file looks the same: a file rewritten within the file system's time step
    // keeps its size and times.
    ASSERT_TRUE(QFile::remove(site));
    ASSERT_TRUE(QDir(root.path()).mkpath("site"));
    write(a, "planned");
    QString why;
    const std::optional<FileInFolder> file = FileInFolder::Open(a, why);
    ASSERT_TRUE(file);
    const FileIdentity seen = file->Look();
    EXPECT_TRUE(
        file->Replace(AsBytes("saved"), FileAccess::Usual, {.identity = seen, .contents = AsBytes("plannet")})
            .NameChanged());
    EXPECT_EQ(ReadWholeFile(a), ToBytes(AsBytes("planned")));
}

// The permissions count as they stand, for root too, which the system would let write anything.
TEST(SafeFile, AFileIsWritableAsItsPermissionsSay) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.ksx");
    ASSERT_TRUE(WriteWholeFile(path, AsBytes("planned")));
    QString why;
    const std::optional<FileInFolder> file = FileInFolder::Open(path, why);
    ASSERT_TRUE(file);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(UserMayWrite(file->Look())) << "whoever saves, root too";

    constexpr std::uint32_t kOwner = 4711, kStranger = 4712, kRoot = 0;
    FileIdentity identity = file->Look();
    identity.owner = kOwner;
    identity.group = 0xFFFF'FFF0;  // a group of which this process is no member
    const struct {
        mode_t mode;
        std::uint32_t user;
        bool writable;
    } cases[] = {
        {0600, kOwner, true},     {0444, kOwner, false}, {0466, kOwner, false}, {0646, kStranger, true},
        {0664, kStranger, false}, {0644, kRoot, true},   {0200, kRoot, true},   {0444, kRoot, false},
    };
    for (const auto& [mode, user, writable] : cases) {
        identity.mode = S_IFREG | mode;
        EXPECT_EQ(UserMayWrite(identity, user), writable) << std::oct << mode << " for " << std::dec << user;
    }
}

// A whole-file write goes by the same permissions: a file that nobody may write stays, reached directly or
// through a link, and so does the link; the refusal says why, and nothing is left beside the file.
TEST(SafeFile, AWholeFileWriteLeavesAFileThatNobodyMayWrite) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("nexo_pc.cfg");
    const QString link = folder.filePath("link.cfg");
    ASSERT_TRUE(WriteWholeFile(path, AsBytes("kept")));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const QString& name : {path, link}) {
        const WriteResult written = WriteWholeFile(name, AsBytes("new"));
        EXPECT_FALSE(written) << name.toStdString();
        EXPECT_EQ(written.Reason(), "Permission denied");
    }
    EXPECT_EQ(ReadWholeFile(path), ToBytes(AsBytes("kept")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    ASSERT_TRUE(QFile::setPermissions(path, kOwnerOnly));
    EXPECT_TRUE(WriteWholeFile(link, AsBytes("new")));
    EXPECT_EQ(ReadWholeFile(path), ToBytes(AsBytes("new")));
}

// A full project is read in several pieces for the comparison: a byte that differs counts wherever it lies,
// and so does a file that is longer or shorter by one byte. A pipe is not waited for.
TEST(KnownFile, ComparesAFileOfManyPiecesToItsLastByte) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("site.ksx");
    Bytes planned(300'000);
    for (std::size_t i = 0; i < planned.size(); ++i)
        planned[i] = static_cast<Byte>(i * 7 + i / 251);
    const KnownFile known(path, Bytes(planned));
    const auto changedAt = [&](std::size_t at) {
        Bytes changed = planned;
        changed[at] ^= 0x01;
        return changed;
    };
    const struct {
        const char* change;
        Bytes onDisk;
        KnownFile::OnDisk seen;
    } cases[] = {
        {"none", planned, KnownFile::OnDisk::AsKnown},
        {"first byte", changedAt(0), KnownFile::OnDisk::Changed},
        {"a byte in the third piece", changedAt(150'001), KnownFile::OnDisk::Changed},
        {"last byte", changedAt(planned.size() - 1), KnownFile::OnDisk::Changed},
        {"one byte more",
         [&] {
             Bytes longer = planned;
             longer.push_back(0);
             return longer;
         }(),
         KnownFile::OnDisk::Changed},
        {"one byte less", Bytes(planned.begin(), planned.end() - 1), KnownFile::OnDisk::Changed},
    };
    for (const auto& [change, onDisk, seen] : cases) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(WriteWholeFile(path, onDisk));
        EXPECT_EQ(known.Compare(path), seen);
    }

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(known.Compare(path), KnownFile::OnDisk::Changed);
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
    }
    ::close(socket);

    const QString plain = folder.filePath("plain");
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

    ASSERT_TRUE(WriteWholeFile(path, AsBytes("other")));
    EXPECT_EQ(RenameInFolder(path, "ASTRA.sat").Reason(), "File exists");
    EXPECT_EQ(ReadWholeFile(folder.filePath("ASTRA.sat")), ToBytes(AsBytes("db")));
    EXPECT_EQ(ReadWholeFile(path), ToBytes(AsBytes("other")));
}

TEST(DataFolder, FindsFilesIgnoringCase) {
    const QTemporaryDir root;
    QDir(root.path()).mkdir("SATELLITEN");
    ASSERT_TRUE(WriteWholeFile(root.filePath("SATELLITEN/astra.SAT"), {}));

    const DataFolder folder(root.path());
    EXPECT_EQ(folder.Path("Satelliten/Astra.sat"), root.filePath("SATELLITEN/astra.SAT"));
    EXPECT_EQ(folder.Path("Satelliten/New.sat"), root.filePath("SATELLITEN/New.sat"));
}

// Another program swaps nexo.ini for a named pipe and back, all the time. A pipe that nobody writes to keeps
// an open waiting for ever; should that happen, it is opened from here after a while, so that the test ends
// and says so.
TEST(DataFolder, NexoIniSwappedForAPipeNeverMakesItWait) {
    const QTemporaryDir root;
    const DataFolder folder(root.path());
    const auto name = [&](const char* file) { return QFile::encodeName(root.filePath(file)).toStdString(); };
    const std::string ini = name("nexo.ini");
    const std::string kept = name("kept-pipe");  // the pipe stays reachable, also while it is not nexo.ini
    ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(root.filePath("nexo.ini"), AsBytes("[ports]\nCOM1=/dev/pts/7\n")));

    std::atomic<bool> swapping = true;
    std::thread swapper([&] {
        for (int swap = 0; swap < 500; ++swap) {
            EXPECT_EQ(::link(kept.c_str(), name("pipe").c_str()), 0);
            EXPECT_EQ(::rename(name("pipe").c_str(), ini.c_str()), 0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            EXPECT_TRUE(WriteWholeFile(root.filePath("nexo.ini"), AsBytes("[ports]\nCOM1=/dev/pts/7\n")));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        swapping = false;
    });
    std::atomic<int> reads = 0;
    bool waitedFor = false;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        for (int seen = -1; !finished.wait_for(lock, std::chrono::seconds(2), [&] { return done; });
             seen = reads) {
            if (seen != reads)
                continue;
            waitedFor = true;
            const int end = ::open(kept.c_str(), O_RDWR | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::close(end);
        }
    });

    int fallbacks = 0;
    while (swapping) {
        const QString device = folder.Setting("ports/COM1", "/dev/ttyS0");
        const QString problem = folder.SettingsProblem();
        ++reads;
        EXPECT_TRUE(device == "/dev/pts/7" || device == "/dev/ttyS0") << device.toStdString();
        EXPECT_TRUE(problem.isEmpty() || problem == "This is not a file.") << problem.toStdString();
        fallbacks += device == "/dev/ttyS0";
    }
    swapper.join();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    EXPECT_FALSE(waitedFor) << "nexo.ini was waited on";
    EXPECT_GT(fallbacks, 0);
    EXPECT_EQ(folder.Setting("ports/COM1"), "/dev/pts/7");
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
