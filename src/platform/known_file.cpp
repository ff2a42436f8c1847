#include "platform/known_file.h"

#include <QDir>
#include <QFileInfo>

#include "platform/safe_file.h"

namespace nexo {
namespace {

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

KnownFile::KnownFile(const QString& path, Bytes&& contents)
    : path_(Absolute(path)), contents_(std::move(contents)) {}

KnownFile::OnDisk KnownFile::Compare(const QString& path) const {
    if (!QFileInfo::exists(path))
        return OnDisk::Missing;
    if (path_.isEmpty() || Absolute(path) != path_)
        return OnDisk::Unknown;
    return FileHolds(path, contents_) ? OnDisk::AsKnown : OnDisk::Changed;
}

}  // namespace nexo
