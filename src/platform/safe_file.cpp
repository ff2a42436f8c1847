#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace nexo {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kAnyoneMay = kOwnerOnly | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;  // less the umask
constexpr mode_t kFolderMode = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr int kLinkDepth = 128;
constexpr int kTemporaryNameTries = 100;

QString SystemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

WriteResult FailedWith(int error) {
    return WriteResult::Failed(SystemReason(error));
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    [[nodiscard]] int Release() { return std::exchange(fd_, -1); }
    // The error of the close itself: a delayed write error shows up here.
    int Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

private:
    int fd_ = -1;
};

std::string Encoded(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// A name as the system is given it: a path, or a name in a folder that is open; a link at the name itself is
// followed only for a path.
struct Name {
    int folder = AT_FDCWD;
    std::string name;
    bool followLink = true;

    int Stat(struct stat& entry) const {
        return ::fstatat(folder, name.c_str(), &entry, followLink ? 0 : AT_SYMLINK_NOFOLLOW);
    }
    int Open(int flags, mode_t mode = 0) const {
        return ::openat(folder, name.c_str(), flags | (followLink ? 0 : O_NOFOLLOW), mode);
    }
};

Name PathName(const QString& path) {
    return {.name = Encoded(path)};
}

Descriptor OpenFolder(const QString& path) {
    return Descriptor(::open(Encoded(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int WriteAll(int fd, ByteView contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        contents = contents.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Nothing when a new file takes the mode that the umask leaves it.
std::optional<mode_t> ModeOfReplacement(int folder, const std::string& name, FileAccess access) {
    if (access == FileAccess::OwnerOnly)
        return kOwnerOnly;
    struct stat existing {};
    if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return std::nullopt;
}

// A save writes its new contents into a file beside the target, named after it, and renames that over the
// target. A save that is killed leaves that file behind; the next save of the target removes it. While a save
// writes, it holds a lock on its file, so that no other save takes a file that is still being written for
// a leftover.
constexpr std::string_view kTemporaryMark = ".saving-";
constexpr std::size_t kLongestName = NAME_MAX;
constexpr std::size_t kLongestSuffix = 7;  // a 32-bit number in base 36

std::string TemporaryPrefix(const std::string& name) {
    const std::size_t room = kLongestName - 1 - kTemporaryMark.size() - kLongestSuffix;
    return '.' + name.substr(0, room) + std::string(kTemporaryMark);
}

bool IsTemporaryOf(std::string_view entry, const std::string& prefix) {
    if (!entry.starts_with(prefix))
        return false;
    const std::string_view suffix = entry.substr(prefix.size());
    const auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    return !suffix.empty() && suffix.size() <= kLongestSuffix && std::ranges::all_of(suffix, digit);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `file` is still what the folder holds under `name`.
bool StillNamed(int folder, const std::string& name, int file) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(opened, named);
}

// A leftover is removed only when it is a plain file of ours that no save is writing; a link of that name
// is neither followed nor removed.
void RemoveLeftover(int folder, const std::string& name) {
    const Descriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat entry {};
    if (!file.IsOpen() || ::fstat(file.Get(), &entry) != 0 || !S_ISREG(entry.st_mode) ||
        entry.st_uid != ::geteuid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
        !StillNamed(folder, name, file.Get()))
        return;
    ::unlinkat(folder, name.c_str(), 0);
}

std::vector<std::string> LeftoversOf(int folder, const std::string& name) {
    Descriptor listing(::dup(folder));
    if (!listing.IsOpen())
        return {};
    struct Close {
        void operator()(DIR* entries) const { ::closedir(entries); }
    };
    const std::unique_ptr<DIR, Close> entries(::fdopendir(listing.Get()));
    if (!entries)
        return {};
    std::ignore = listing.Release();  // closing the listing closes it
    const std::string prefix = TemporaryPrefix(name);
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (IsTemporaryOf(entry->d_name, prefix))
            leftovers.emplace_back(entry->d_name);
    }
    return leftovers;
}

struct Temporary {
    Descriptor file;
    Descriptor lock;  // the same open file, so that the lock lasts until the rename, after the file's close
    std::string name;
    int error = 0;
};

// A file of its own beside the target: never one that stands there already, nor what a link points to.
Temporary CreateTemporary(int folder, const std::string& name, mode_t mode) {
    const std::string prefix = TemporaryPrefix(name);
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        std::string candidate =
            prefix + QString::number(QRandomGenerator::global()->generate(), 36).toStdString();
        Descriptor file(
            ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.IsOpen()) {
            if (errno != EEXIST)
                return {.error = errno};
            continue;
        }
        // Another save may have taken the new file for a leftover before it was locked. A file system
        // without locks has no leftovers removed either.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        if (!StillNamed(folder, candidate, file.Get()))
            continue;
        Descriptor lock(::dup(file.Get()));
        if (!lock.IsOpen())
            return {.error = errno};
        return {std::move(file), std::move(lock), std::move(candidate)};
    }
    return {.error = EEXIST};
}

int FillAndSync(Descriptor& file, ByteView contents, std::optional<mode_t> mode) {
    if (const int error = WriteAll(file.Get(), contents))
        return error;
    // File systems without modes, such as that of a memory stick, refuse any other than their own.
    if (mode && ::fchmod(file.Get(), *mode) != 0 && errno != EPERM && errno != ENOTSUP)
        return errno;
    if (::fsync(file.Get()) != 0)
        return errno;
    return file.Close();
}

// Whether the name may be given to the new file: asked right before the rename.
using LastLook = std::function<bool()>;

// The name in the folder is given to the new file, whatever stood there, unless the last look says no: a
// rename does not follow a link.
WriteResult ReplaceEntry(int folder, const std::string& name, ByteView contents, FileAccess access,
                         const LastLook& lastLook = {}) {
    const std::optional<mode_t> mode = ModeOfReplacement(folder, name, access);
    for (const std::string& leftover : LeftoversOf(folder, name))
        RemoveLeftover(folder, leftover);
    Temporary temporary = CreateTemporary(folder, name, mode ? kOwnerOnly : kAnyoneMay);
    if (!temporary.file.IsOpen())
        return FailedWith(temporary.error);

    int error = FillAndSync(temporary.file, contents, mode);
    if (error == 0 && lastLook && !lastLook()) {
        ::unlinkat(folder, temporary.name.c_str(), 0);
        return WriteResult::StoodOtherwise();
    }
    if (error == 0 && ::renameat(folder, temporary.name.c_str(), folder, name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder, temporary.name.c_str(), 0);
        return FailedWith(error);
    }
    // Some file systems cannot sync a folder; they keep their names by other means.
    if (::fsync(folder) != 0 && errno != EINVAL)
        return FailedWith(errno);
    return {};
}

// As a save keeps a link that the user made, the file at its end is replaced.
QFileInfo FinalTarget(const QString& path) {
    QFileInfo target(path);
    for (int depth = 0; depth < kLinkDepth && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    return target;
}

// The folder one step down, made if it is missing. A link is not followed, even one that stays inside.
std::optional<Descriptor> StepInto(int folder, const QString& step, QString& problem) {
    const std::string name = Encoded(step);
    for (int tries = 0; tries < 2; ++tries) {
        Descriptor next(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.IsOpen())
            return next;
        const int error = errno;
        struct stat entry {};
        if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode)) {
            problem = QString("%1 is a link, which an import does not follow.").arg(step);
            return std::nullopt;
        }
        if (error != ENOENT || (::mkdirat(folder, name.c_str(), kFolderMode) != 0 && errno != EEXIST)) {
            problem = SystemReason(error == ENOENT ? errno : error);
            return std::nullopt;
        }
    }
    problem = SystemReason(ENOENT);
    return std::nullopt;
}

// The steps from the data folder to `path`, none of which may lead out of it.
std::optional<QStringList> StepsInside(const DataFolder& folder, const QString& path) {
    const QStringList steps = QDir(folder.Root()).relativeFilePath(path).split('/');
    const auto leaves = [](const QString& step) { return step.isEmpty() || step == "." || step == ".."; };
    if (QDir::isAbsolutePath(steps.join('/')) || std::ranges::any_of(steps, leaves))
        return std::nullopt;
    return steps;
}

// Opens the folders of `steps` one below the other from the data folder's, making those that are missing.
std::optional<Descriptor> OpenInside(const DataFolder& folder, const QStringList& steps, QString& problem) {
    Descriptor current = OpenFolder(folder.Root());
    if (!current.IsOpen()) {
        problem = SystemReason(errno);
        return std::nullopt;
    }
    for (const QString& step : steps) {
        std::optional<Descriptor> next = StepInto(current.Get(), step, problem);
        if (!next)
            return std::nullopt;
        current = std::move(*next);
    }
    return current;
}

constexpr auto kOutside = "The file would lie outside the data folder.";

constexpr auto kNotAFile = "This is not a file.";

int OpenFlags(OpenFor purpose) {
    switch (purpose) {
    case OpenFor::Reading: return O_RDONLY;
    case OpenFor::Appending: return O_WRONLY | O_APPEND | O_CREAT;
    case OpenFor::Rewriting: return O_WRONLY | O_TRUNC | O_CREAT;
    }
    return O_RDONLY;
}

QIODevice::OpenMode QtMode(OpenFor purpose) {
    switch (purpose) {
    case OpenFor::Reading: return QIODevice::ReadOnly;
    case OpenFor::Appending: return QIODevice::WriteOnly | QIODevice::Append;
    case OpenFor::Rewriting: return QIODevice::WriteOnly | QIODevice::Truncate;
    }
    return QIODevice::ReadOnly;
}

// What stands at the name is looked at before it is opened, since opening some devices does something; and
// the open neither waits nor makes a terminal ours, and is looked at again, in case the name was changed.
Descriptor OpenPlain(const Name& at, OpenFor purpose, QString& why) {
    struct stat entry {};
    if (at.Stat(entry) == 0 && !S_ISREG(entry.st_mode)) {
        why = kNotAFile;
        return {};
    }
    Descriptor file(at.Open(OpenFlags(purpose) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kAnyoneMay));
    if (!file.IsOpen()) {
        why = errno == ENXIO ? kNotAFile : SystemReason(errno);
        return {};
    }
    if (::fstat(file.Get(), &entry) != 0 || !S_ISREG(entry.st_mode)) {
        why = kNotAFile;
        return {};
    }
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        why = SystemReason(errno);
        return {};
    }
    return file;
}

// Reads into the whole of `contents` and no further; the count read, or nothing and errno.
std::optional<std::size_t> ReadInto(int fd, std::span<Byte> contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t got = ::read(fd, contents.data() + done, contents.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameState(const struct stat& a, const struct stat& b) {
    return SameFile(a, b) && a.st_size == b.st_size && a.st_mtim == b.st_mtim && a.st_ctim == b.st_ctim;
}

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& entry) {
    return {.kind = S_ISREG(entry.st_mode) ? FileIdentity::Kind::PlainFile : FileIdentity::Kind::Other,
            .device = entry.st_dev,
            .inode = entry.st_ino,
            .mode = entry.st_mode,
            .owner = entry.st_uid,
            .group = entry.st_gid,
            .size = entry.st_size,
            .modified = Nanoseconds(entry.st_mtim),
            .changed = Nanoseconds(entry.st_ctim)};
}

bool InGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = groups.empty() ? 0 : ::getgroups(static_cast<int>(groups.size()), groups.data());
    return count > 0 && std::ranges::count(groups.begin(), groups.begin() + count, group) > 0;
}

// Whether a file that was opened, as it stood when opened, is the one that was seen; nothing to check
// without.
bool StandsAsSeen(const struct stat& opened, const FileIdentity* seen) {
    return !seen || IdentityOf(opened) == *seen;
}

// A file system stamps a change with a clock that moves in steps of a few milliseconds, so that a file
// written again within one step keeps its times. A file whose last change is that recent may have changed
// unseen while it was read.
constexpr std::int64_t kTimeStepMargin = 100'000'000;
constexpr int kReadTries = 4;
constexpr auto kChangedWhileRead = "The file changed while it was read.";

struct WholeRead {
    std::optional<Bytes> contents;  // nothing when the file changed while it was read
    bool recentlyChanged = false;
    QString failure;
};

// What was read is checked against the file as it stands afterwards, under its name: the same file, with
// the same size and times, and no byte beyond what was read; and, where given, the file that was seen before.
WholeRead ReadOnce(const Name& name, qint64 maxSize, const FileIdentity* seen = nullptr) {
    WholeRead read;
    const Descriptor file = OpenPlain(name, OpenFor::Reading, read.failure);
    if (!file.IsOpen())
        return read;
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);
    struct stat before {};
    if (::fstat(file.Get(), &before) != 0) {
        read.failure = SystemReason(errno);
        return read;
    }
    if (!StandsAsSeen(before, seen))
        return read;
    if (before.st_size > maxSize) {
        read.failure = QString("The file is larger than %1 bytes.").arg(maxSize);
        return read;
    }

    Bytes contents(static_cast<std::size_t>(before.st_size));
    Byte beyond = 0;
    const std::optional<std::size_t> count = ReadInto(file.Get(), contents);
    const std::optional<std::size_t> more = ReadInto(file.Get(), std::span(&beyond, 1));
    if (!count || !more) {
        read.failure = SystemReason(errno);
        return read;
    }
    struct stat after {};
    struct stat named {};
    if (*count != contents.size() || *more != 0 || ::fstat(file.Get(), &after) != 0 ||
        name.Stat(named) != 0 || !SameState(before, after) || !SameFile(after, named))
        return read;
    read.recentlyChanged = Nanoseconds(after.st_ctim) + kTimeStepMargin >= Nanoseconds(started);
    read.contents = std::move(contents);
    return read;
}

enum class Comparison { Same, Different, ChangedWhileRead };

// The file is compared a piece at a time, so that no copy of it is made. Bytes that differ tell at once;
// bytes that agree count only if the file stood still while they were read, as a whole read checks it.
Comparison CompareOnce(const Name& name, ByteView contents, const FileIdentity* seen = nullptr) {
    constexpr std::size_t kPiece = 64 << 10;
    QString why;
    const Descriptor file = OpenPlain(name, OpenFor::Reading, why);
    struct stat before {};
    if (!file.IsOpen() || ::fstat(file.Get(), &before) != 0)
        return Comparison::Different;
    if (!StandsAsSeen(before, seen))
        return Comparison::ChangedWhileRead;
    if (before.st_size != static_cast<off_t>(contents.size()))
        return Comparison::Different;
    Bytes piece(std::min(contents.size(), kPiece));
    for (ByteView rest = contents; !rest.empty();) {
        const std::span<Byte> read = std::span(piece).first(std::min(piece.size(), rest.size()));
        const std::optional<std::size_t> count = ReadInto(file.Get(), read);
        if (!count || *count != read.size() || std::memcmp(read.data(), rest.data(), read.size()) != 0)
            return Comparison::Different;
        rest = rest.subspan(read.size());
    }
    Byte beyond = 0;
    const std::optional<std::size_t> more = ReadInto(file.Get(), std::span(&beyond, 1));
    if (!more || *more != 0)
        return Comparison::Different;
    struct stat after {};
    struct stat named {};
    if (::fstat(file.Get(), &after) != 0 || name.Stat(named) != 0 || !SameState(before, after) ||
        !SameFile(after, named))
        return Comparison::ChangedWhileRead;
    return Comparison::Same;
}

}  // namespace

OpenedFile OpenPlainFile(const QString& path, OpenFor purpose) {
    OpenedFile opened;
    Descriptor descriptor = OpenPlain(PathName(path), purpose, opened.why);
    if (!descriptor.IsOpen())
        return opened;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(descriptor.Get(), QtMode(purpose), QFileDevice::AutoCloseHandle)) {
        opened.why = file->errorString();
        return opened;
    }
    std::ignore = descriptor.Release();
    opened.file = std::move(file);
    return opened;
}

WriteResult WriteResult::Failed(QString reason) {
    WriteResult result;
    result.failed_ = true;
    result.reason_ = std::move(reason);
    return result;
}

std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize, QString* why) {
    const auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    std::optional<Bytes> previous;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        WholeRead read = ReadOnce(PathName(path), maxSize);
        if (!read.failure.isEmpty())
            return failed(read.failure);
        if (!read.contents)
            continue;
        // A file changed that recently may have changed unseen: it is taken when two reads agree.
        if (!read.recentlyChanged || read.contents == previous)
            return std::move(read.contents);
        previous = std::move(read.contents);
    }
    return failed(kChangedWhileRead);
}

QString WithFileReason(const QString& message, const QString& path, const QString& why) {
    return WithReason(message, path + ": " + why);
}

QString WithReason(const QString& message, const QString& why) {
    return message + '\n' + why;
}

WriteResult WriteResult::StoodOtherwise() {
    WriteResult result = Failed("The file changed while it was saved.");
    result.stoodOtherwise_ = true;
    return result;
}

WriteResult WriteWholeFile(const QString& path, ByteView contents, FileAccess access) {
    const QFileInfo target(FinalTargetPath(path));
    const Descriptor folder = OpenFolder(target.absolutePath());
    if (!folder.IsOpen())
        return FailedWith(errno);
    const std::string name = Encoded(target.fileName());
    // The rename would replace a file that the user made read-only, as the folder allows it: such a file is
    // refused as the system refuses a write into it.
    if (struct stat entry{}; ::fstatat(folder.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
        if (const FileIdentity standing = IdentityOf(entry);
            standing.IsPlainFile() && !UserMayWrite(standing))
            return FailedWith(EACCES);
    }
    return ReplaceEntry(folder.Get(), name, contents, access);
}

QString FinalTargetPath(const QString& path) {
    return QDir::cleanPath(FinalTarget(path).absoluteFilePath());
}

bool UserMayWrite(const FileIdentity& file) {
    return UserMayWrite(file, ::geteuid());
}

bool UserMayWrite(const FileIdentity& file, std::uint32_t user) {
    if (user == 0)
        return (file.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (file.owner == user)
        return (file.mode & S_IWUSR) != 0;
    if (InGroup(file.group))
        return (file.mode & S_IWGRP) != 0;
    return (file.mode & S_IWOTH) != 0;
}

std::optional<FileInFolder> FileInFolder::Open(const QString& file, QString& why) {
    const QFileInfo target(file);
    Descriptor folder = OpenFolder(target.absolutePath());
    if (!folder.IsOpen()) {
        why = SystemReason(errno);
        return std::nullopt;
    }
    return FileInFolder(folder.Release(), file, Encoded(target.fileName()));
}

FileInFolder::FileInFolder(int folder, QString path, std::string name)
    : folder_(folder), path_(std::move(path)), name_(std::move(name)) {}

FileInFolder::FileInFolder(FileInFolder&& other) noexcept
    : beforeLastLook(std::move(other.beforeLastLook)),
      folder_(std::exchange(other.folder_, -1)),
      path_(std::move(other.path_)),
      name_(std::move(other.name_)) {}

FileInFolder& FileInFolder::operator=(FileInFolder&& other) noexcept {
    std::swap(beforeLastLook, other.beforeLastLook);
    std::swap(folder_, other.folder_);
    std::swap(path_, other.path_);
    std::swap(name_, other.name_);
    return *this;
}

FileInFolder::~FileInFolder() {
    if (folder_ >= 0)
        ::close(folder_);
}

FileIdentity FileInFolder::Look() const {
    struct stat entry {};
    if (::fstatat(folder_, name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        return IdentityOf(entry);
    // What can't be looked at can't be compared either: it counts as something else, but never as missing.
    return {.kind = errno == ENOENT ? FileIdentity::Kind::Missing : FileIdentity::Kind::Other};
}

bool FileInFolder::Holds(ByteView contents, const FileIdentity& seen) const {
    return seen.IsPlainFile() && CompareOnce({.folder = folder_, .name = name_, .followLink = false},
                                             contents, &seen) == Comparison::Same;
}

std::optional<Bytes> FileInFolder::Read(const FileIdentity& seen, qint64 maxSize) const {
    if (!seen.IsPlainFile())
        return std::nullopt;
    return ReadOnce({.folder = folder_, .name = name_, .followLink = false}, maxSize, &seen).contents;
}

WriteResult FileInFolder::Replace(ByteView contents, FileAccess access, const AllowedFile& allowed) const {
    const auto lastLook = [&] {
        if (beforeLastLook)
            beforeLastLook();
        return Look() == allowed.identity &&
               (!allowed.contents || Holds(*allowed.contents, allowed.identity));
    };
    return ReplaceEntry(folder_, name_, contents, access, lastLook);
}

WriteResult WriteImportedFile(const DataFolder& folder, const QString& path, ByteView contents) {
    const std::optional<QStringList> steps = StepsInside(folder, path);
    if (!steps)
        return WriteResult::Failed(kOutside);
    QString problem;
    const std::optional<Descriptor> parent = OpenInside(folder, steps->first(steps->size() - 1), problem);
    if (!parent)
        return WriteResult::Failed(problem);
    return ReplaceEntry(parent->Get(), Encoded(steps->last()), contents, FileAccess::OwnerOnly);
}

WriteResult MakeImportedFolder(const DataFolder& folder, const QString& path) {
    const std::optional<QStringList> steps = StepsInside(folder, path);
    if (!steps)
        return WriteResult::Failed(kOutside);
    QString problem;
    if (!OpenInside(folder, *steps, problem))
        return WriteResult::Failed(problem);
    return {};
}

WriteResult RenameInFolder(const QString& path, const QString& newName) {
    if (!IsPlainFileName(newName))
        return WriteResult::Failed("The name would lead out of the folder.");
    const QFileInfo file(path);
    const Descriptor folder = OpenFolder(file.absolutePath());
    if (!folder.IsOpen())
        return FailedWith(errno);
    const std::string from = Encoded(file.fileName());
    const std::string to = Encoded(newName);
    if (::renameat2(folder.Get(), from.c_str(), folder.Get(), to.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        // A folder that ignores case finds the file itself under its new spelling; some file systems can't
        // rename without replacing, so they are asked whether the name is free first.
        struct stat source {};
        struct stat target {};
        const bool targetFound = ::fstatat(folder.Get(), to.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
        const bool itself = targetFound &&
                            ::fstatat(folder.Get(), from.c_str(), &source, AT_SYMLINK_NOFOLLOW) == 0 &&
                            SameFile(source, target);
        if (!(error == EEXIST && itself) && !(error == EINVAL && !targetFound))
            return FailedWith(error);
        if (::renameat(folder.Get(), from.c_str(), folder.Get(), to.c_str()) != 0)
            return FailedWith(errno);
    }
    if (::fsync(folder.Get()) != 0 && errno != EINVAL)
        return FailedWith(errno);
    return {};
}

bool SetLastWrite(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(time, QFile::FileAccessTime) &&
           file.setFileTime(time, QFile::FileModificationTime);
}

}  // namespace nexo
