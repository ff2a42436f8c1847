// Whole-file reading and writing. A write either replaces the file completely or leaves it as it was.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/bytes.h"

namespace nexo {

constexpr qint64 kLargestFile = 64 << 20;

// Nothing when the file is missing, unreadable or larger than maxSize; then `why`, if given, gets the
// system's reason.
std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize = kLargestFile,
                                   QString* why = nullptr);

enum class FileAccess {
    Usual,
    OwnerOnly,  // for files that hold a password
};

// Writes beside the target, checks every step, and renames. On failure `why`, if given, gets the system's
// reason.
[[nodiscard]] bool WriteWholeFile(const QString& path, ByteView contents,
                                  FileAccess access = FileAccess::Usual, QString* why = nullptr);

// A message about a file, with the file and the reason on a line of their own beneath it; the second for a
// message that names the file already.
QString WithFileReason(const QString& message, const QString& path, const QString& why);
QString WithReason(const QString& message, const QString& why);

bool SetLastWrite(const QString& path, const QDateTime& time);

}  // namespace nexo
