// Zip archives, packed and unpacked in memory. Nothing here touches the disk.
#pragma once

#include <QString>

#include <optional>

#include "platform/bytes.h"

namespace nexo {

struct ZipEntry {
    QString name;  // with its folders; from a foreign archive, anything at all
    Bytes contents;

    // The name without its folders. Test it with IsPlainFileName before it goes into a path.
    QString BaseName() const;
};

struct ZipLimits {
    std::size_t entries = 1000;
    std::size_t totalSize = 256 << 20;  // unpacked
};

std::optional<Bytes> PackZip(std::span<const ZipEntry> entries);

// All entries, or nothing: when the archive or an entry is damaged or encrypted, or a limit is exceeded.
std::optional<std::vector<ZipEntry>> UnpackZip(ByteView archive, ZipLimits limits = {});

}  // namespace nexo
