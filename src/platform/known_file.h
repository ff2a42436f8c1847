// What a file held when this program last read or wrote it, so that a save can see that someone else has
// written the file since, and ask before it writes over their work.
#pragma once

#include <QString>

#include "platform/bytes.h"
#include "platform/safe_file.h"

namespace nexo {

class KnownFile {
public:
    enum class OnDisk {
        Missing,  // nothing stands at the name: writing there loses nothing
        AsKnown,  // the bytes that this program last read or wrote there, whatever the file's times
        Changed,  // another file, or other bytes, or a file that can't be read any more
        Unknown,  // a file at a name at which this program has read or written nothing
    };

    KnownFile() = default;  // nothing known: every file that stands somewhere is unknown
    // The bytes themselves are kept, which a reader or writer hands over as it is done with them: a project
    // file is under half a megabyte, and keeping them costs nothing at a load or save, where a digest of
    // every byte cost a fifth of a load and as much as the rest of a save.
    KnownFile(const QString& path, Bytes&& contents);
    KnownFile(const QString& path, ByteView contents) : KnownFile(path, ToBytes(contents)) {}

    // What stands at `path` now. A link is followed, as a save follows it. The bytes are compared, not the
    // times: a file system stamps a change with a clock that moves in steps, so a file written again within
    // one step keeps its size and times.
    OnDisk Compare(const QString& path) const;
    // What a save of the project at `path` finds in `file`, the file at the end of the links at `path` when
    // the save looked there first, which stands there as `seen`. Should `path` lead elsewhere by now, the
    // file has changed: a link that another program put at the name must not pass the file at its other
    // end off as the one that was compared.
    OnDisk Compare(const QString& path, const FileInFolder& file, const FileIdentity& seen) const;

    // The bytes this program last read or wrote.
    ByteView Contents() const { return contents_; }

private:
    QString path_;
    Bytes contents_;
};

}  // namespace nexo
