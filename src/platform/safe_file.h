// Whole-file reading and writing. A write either replaces the file completely or leaves it as it was; once it
// reports success, the new contents and the name are on the disk, so that a power cut loses neither.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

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

// Whether the plain file at `path` holds exactly `contents`, as it stood at one moment: false when it is
// missing, unreadable or not a plain file, or when it kept changing while it was read. It reads the file in
// pieces, however large, and stops at the first byte that differs.
bool FileHolds(const QString& path, ByteView contents);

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

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const QString& Reason() const { return reason_; }
    // A message about the failure, and the reason on a line of its own.
    QString Explain(const QString& message) const { return WithReason(message, reason_); }
    QString Explain(const QString& message, const QString& path) const {
        return WithFileReason(message, path, reason_);
    }

private:
    bool failed_ = false;
    QString reason_;
};

// Writes beside the target and renames. A link at `path` is followed: the file that it names is replaced.
// What earlier writes of the same target left beside it when they were killed is removed first.
WriteResult WriteWholeFile(const QString& path, ByteView contents, FileAccess access = FileAccess::Usual);

// The file that WriteWholeFile would replace now, as a clean absolute path: the one at the end of the links
// at `path`, or `path` itself.
QString FinalTargetPath(const QString& path);
// As WriteWholeFile, for a file whose links were followed before: whatever stands at `file` by now is
// replaced, a link too, and not followed.
WriteResult ReplaceFile(const QString& file, ByteView contents, FileAccess access = FileAccess::Usual);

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
