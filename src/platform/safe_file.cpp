#include "platform/safe_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace nexo {

namespace {

template <typename Result>
Result Failed(QString* why, const QString& reason) {
    if (why)
        *why = reason;
    return Result{};
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const QString& path, qint64 maxSize, QString* why) {
    using Read = std::optional<Bytes>;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())  // opening a pipe or a device could wait for ever
        return Failed<Read>(why, "This is not a file.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed<Read>(why, file.errorString());
    if (file.size() > maxSize)
        return Failed<Read>(why, QString("The file is larger than %1 bytes.").arg(maxSize));

    Bytes contents(file.size());
    if (!contents.empty() &&
        file.read(reinterpret_cast<char*>(contents.data()), file.size()) != std::ssize(contents))
        return Failed<Read>(why, file.errorString());
    return contents;
}

bool WriteWholeFile(const QString& path, ByteView contents, FileAccess access, QString* why) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed<bool>(why, file.errorString());
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return Failed<bool>(why, file.errorString());
    if (!contents.empty() &&
        file.write(AsChars(contents).data(), std::ssize(contents)) != std::ssize(contents))
        return Failed<bool>(why, file.errorString());
    // commit() does not notice when its own last flush fails.
    if (!file.flush() || !file.commit())
        return Failed<bool>(why, file.errorString());
    return true;
}

QString WithFileReason(const QString& message, const QString& path, const QString& why) {
    return WithReason(message, path + ": " + why);
}

QString WithReason(const QString& message, const QString& why) {
    return message + "\n\n" + why;
}

bool SetLastWrite(const QString& path, const QDateTime& time) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(time, QFile::FileAccessTime) &&
           file.setFileTime(time, QFile::FileModificationTime);
}

}  // namespace nexo
