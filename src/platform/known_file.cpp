#include "platform/known_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "platform/safe_file.h"

namespace nexo {
namespace {

QByteArray DigestOf(ByteView contents) {
    return QCryptographicHash::hash(QByteArrayView(contents.data(), std::ssize(contents)),
                                    QCryptographicHash::Sha256);
}

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

KnownFile::KnownFile(const QString& path, ByteView contents)
    : path_(Absolute(path)), digest_(DigestOf(contents)) {}

KnownFile::OnDisk KnownFile::Compare(const QString& path) const {
    if (!QFileInfo::exists(path))
        return OnDisk::Missing;
    if (path_.isEmpty() || Absolute(path) != path_)
        return OnDisk::Unknown;
    const std::optional<Bytes> contents = ReadWholeFile(path);
    return contents && DigestOf(*contents) == digest_ ? OnDisk::AsKnown : OnDisk::Changed;
}

}  // namespace nexo
