#include "platform/safe_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace nexo {

std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return std::nullopt;

    Bytes contents(file.size());
    if (!contents.empty() &&
        file.read(reinterpret_cast<char*>(contents.data()), file.size()) != std::ssize(contents))
        return std::nullopt;
    return contents;
}

bool WriteWholeFile(const QString& path, ByteView contents, FileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    if (!contents.empty() &&
        file.write(AsChars(contents).data(), std::ssize(contents)) != std::ssize(contents))
        return false;
    // commit() does not notice when its own last flush fails.
    return file.flush() && file.commit();
}

bool SetLastWrite(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(time, QFile::FileAccessTime) &&
           file.setFileTime(time, QFile::FileModificationTime);
}

}  // namespace nexo
