/*
 * Tells whether the file at a path still holds the contents remembered for it. The short Compare
 * opens the file and passes it on to the long one, which compares contents last.
 */
#include "platform/known_file.h"

#include <QDir>
#include <QFileInfo>

namespace nexo {
namespace {

QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

KnownFile::KnownFile(const QString& path, Bytes&& contents)
    : path_(Absolute(path)), contents_(std::move(contents)) {}

KnownFile::OnDisk KnownFile::Compare(const QString& path) const {
    QString why;
    const std::optional<FileInFolder> file = FileInFolder::Open(FinalTargetPath(path), why);
    // A file that exists but can't be opened counts as changed.
    if (!file)
        return QFileInfo::exists(path) ? OnDisk::Changed : OnDisk::Missing;
    return Compare(path, *file, file->Look());
}

KnownFile::OnDisk KnownFile::Compare(const QString& path, const FileInFolder& file,
                                     const FileIdentity& seen) const {
    // The path may be a link that now leads to another file than the one opened.
    if (FinalTargetPath(path) != file.Path())
        return OnDisk::Changed;
    if (seen.IsMissing())
        return OnDisk::Missing;
    if (path_.isEmpty() || Absolute(path) != path_)
        return OnDisk::Unknown;
    return file.Holds(contents_, seen) ? OnDisk::AsKnown : OnDisk::Changed;
}

}  // namespace nexo
