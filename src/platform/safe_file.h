// Whole-file reading and writing. A write either replaces the file completely or leaves it as it was; once it
// reports success, the new contents and the name are on the disk, so that a power cut loses neither.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/bytes.h"
#include "platform/data_folder.h"

namespace nexo {

constexpr qint64 kLargestFile = 64 << 20;

enum class OpenFor {
    Reading,
    Appending,  // the file is made when it is missing
    Rewriting,  // emptied first; made when it is missing
};

// A file that is open, or why not. Only a plain file is opened: a pipe, a device or a socket at the name is
// refused at once, since opening one can wait for ever for its other end.
struct OpenedFile {
    std::unique_ptr<QFile> file;
    QString why;  // without a file: the system's reason, or "This is not a file."
};
OpenedFile OpenPlainFile(const QString& path, OpenFor purpose);

// Nothing when the file is missing, unreadable, not a plain file or larger than maxSize, or when it kept
// changing while it was read; then `why`, if given, gets the reason. A file that changes while it is read is
// read again, so what comes back is the whole file as it stood at one moment.
std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize = kLargestFile,
                                   QString* why = nullptr);

// A message about a file, and beneath it, on a line of its own, the file and the reason; the second for a
// message that names the file already.
QString WithFileReason(const QString& message, const QString& path, const QString& why);
QString WithReason(const QString& message, const QString& why);

enum class FileAccess {
    Usual,      // a new file as the user's umask has it; one that is replaced keeps its mode
    OwnerOnly,  // for files that hold or may hold a secret; one that was there is tightened
};

// Whether a write worked, and if not, why, in the system's words ("No space left on device").
class [[nodiscard]] WriteResult {
public:
    WriteResult() = default;
    static WriteResult Failed(QString reason);
    // Nothing was written, since what stood at the name was not what the write was allowed to replace.
    static WriteResult StoodOtherwise();

    bool Ok() const { return !failed_; }
    bool NameChanged() const { return stoodOtherwise_; }
    explicit operator bool() const { return Ok(); }
    const QString& Reason() const { return reason_; }
    // A message about the failure, and the reason on a line of its own.
    QString Explain(const QString& message) const { return WithReason(message, reason_); }
    QString Explain(const QString& message, const QString& path) const {
        return WithFileReason(message, path, reason_);
    }

private:
    bool failed_ = false;
    bool stoodOtherwise_ = false;
    QString reason_;
};

// Writes beside the target and renames. A link at `path` is followed: the file that it names is replaced.
// What earlier writes of the same target left beside it when they were killed is removed first. A file whose
// permissions don't let the user write it (see UserMayWrite) is not replaced: "Permission denied".
WriteResult WriteWholeFile(const QString& path, ByteView contents, FileAccess access = FileAccess::Usual);

// The file that WriteWholeFile would replace now, as a clean absolute path: the one at the end of the links
// at `path`, or `path` itself.
QString FinalTargetPath(const QString& path);

// What stands at a name in a folder, as the folder lists it: a link is not followed. Two looks that agree saw
// the same file, unchanged, unless it was written again within the file system's time step; so a save that
// must know compares the bytes too.
struct FileIdentity {
    enum class Kind { Missing, PlainFile, Other };
    Kind kind = Kind::Missing;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;  // type and permissions
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;   // of the file's state, its permissions too

    bool IsMissing() const { return kind == Kind::Missing; }
    bool IsPlainFile() const { return kind == Kind::PlainFile; }
    bool operator==(const FileIdentity&) const = default;
};

// Whether the permissions of a plain file let this user (or the user with id `user`) write it. The system
// lets root write anything; for root a file that nobody may write (mode 0444) is still write protected, as
// its owner meant it to be.
bool UserMayWrite(const FileIdentity& file);
bool UserMayWrite(const FileIdentity& file, std::uint32_t user);

// What a save was allowed to replace: the file as it stood when it was compared or asked about, and, for a
// plain file, the bytes it held then, which the caller keeps while the save runs.
struct AllowedFile {
    FileIdentity identity;
    std::optional<ByteView> contents;
};

// The folder of one file, opened once: a save looks at, reads, writes and renames the file through it, so
// that it stays with the folder that was opened when that is moved away and something else is put at the
// folder's name, and never writes into what was put there.
class FileInFolder {
public:
    // The folder of `file`, whose links were followed before. Nothing, and the system's reason, when it can't
    // be opened.
    static std::optional<FileInFolder> Open(const QString& file, QString& why);

    FileInFolder(FileInFolder&& other) noexcept;
    FileInFolder& operator=(FileInFolder&& other) noexcept;
    FileInFolder(const FileInFolder&) = delete;
    FileInFolder& operator=(const FileInFolder&) = delete;
    ~FileInFolder();

    const QString& Path() const { return path_; }  // as it was when the folder was opened
    FileIdentity Look() const;
    // Whether the plain file holds exactly `contents` and stood as `seen` while it was read. It reads the
    // file in pieces, however large, and stops at the first byte that differs.
    bool Holds(ByteView contents, const FileIdentity& seen) const;
    // The plain file's bytes, if it stood as `seen` while it was read and is no larger than `maxSize`.
    std::optional<Bytes> Read(const FileIdentity& seen, qint64 maxSize = kLargestFile) const;

    // Writes the new file beside this one, and gives it the name only if what stands there is still what
    // was allowed: that last look comes right before the rename. Otherwise nothing is written, and the
    // result says NameChanged, for the caller to look and ask again. A link at the name is replaced, not
    // followed.
    WriteResult Replace(ByteView contents, FileAccess access, const AllowedFile& allowed) const;

    // For a test to act as another program would, once the new file is on the disk, before the last look.
    std::function<void()> beforeLastLook;

private:
    FileInFolder(int folder, QString path, std::string name);

    int folder_ = -1;
    QString path_;
    std::string name_;
};

// For what an import brings into the data folder from elsewhere. Whatever stands at `path`, a link or a file,
// is replaced, and no link on the way there is followed, so that nothing outside the folder can change.
// Missing folders on the way are made. The file is readable by its owner only.
WriteResult WriteImportedFile(const DataFolder& folder, const QString& path, ByteView contents);
// The folder at `path` and those on the way to it, made where they are missing, as WriteImportedFile makes
// them. A folder that is there already is fine.
WriteResult MakeImportedFolder(const DataFolder& folder, const QString& path);

// Gives a file another name in its folder, e.g. one that differs only in case, and syncs the folder, so that
// a power cut leaves one of the two names. Another file of the new name is never replaced: that fails with
// "File exists".
WriteResult RenameInFolder(const QString& path, const QString& newName);

bool SetLastWrite(const QString& path, const QDateTime& time);

}  // namespace nexo
