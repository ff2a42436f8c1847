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
    return Compare(path, FinalTargetPath(path));
}

KnownFile::OnDisk KnownFile::Compare(const QString& path, const QString& file) const {
    if (FinalTargetPath(path) != file)
        return OnDisk::Changed;
    if (!QFileInfo::exists(file))
        return OnDisk::Missing;
    if (path_.isEmpty() || Absolute(path) != path_)
        return OnDisk::Unknown;
    return FileHolds(file, contents_) ? OnDisk::AsKnown : OnDisk::Changed;
}

}  // namespace nexo
