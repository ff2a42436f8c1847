// Whole-file reading and writing. A write either replaces the file completely or leaves it as it was.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/bytes.h"

namespace nexo {

constexpr qint64 kLargestFile = 64 << 20;

// Nothing when the file is missing, unreadable or larger than maxSize.
std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize = kLargestFile);

enum class FileAccess {
    Usual,
    OwnerOnly,  // for files that hold a password
};

// Writes beside the target, checks every step, and renames.
[[nodiscard]] bool WriteWholeFile(const QString& path, ByteView contents,
                                  FileAccess access = FileAccess::Usual);

bool SetLastWrite(const QString& path, const QDateTime& time);

}  // namespace nexo
