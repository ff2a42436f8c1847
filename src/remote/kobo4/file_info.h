// The table of contents of the project that a Kobo 4 holds. It is stored there as a file of its own.
#pragma once

#include <QStringList>

#include "core/project/fields.h"

namespace nexo {

constexpr auto kKobo4InfoFileName = "kobo4_fileinfo.dat";

struct Kobo4FileInfoRecord {
    using FileName = FixedText<51>;

    FileName projectFileName;
    Reserved<1> padding51;
    Le32 satelliteCount;
    std::array<FixedText<16>, 30> satelliteNames;
    Le32 fileCount;
    std::array<FileName, 10> fileNames;
    Reserved<2> padding1050;

    // The names of the satellite databases' files, and of the further files.
    QStringList SatelliteFiles() const;
    QStringList FurtherFiles() const;

    // The record may come from a peer, and its names become part of local paths.
    bool CountsFitTheirTables() const;
    std::optional<QString> FindUnsafeName() const;
};

static_assert(Record<Kobo4FileInfoRecord> && sizeof(Kobo4FileInfoRecord) == 1052);
NEXO_FIELD_AT(Kobo4FileInfoRecord, satelliteCount, 52);
NEXO_FIELD_AT(Kobo4FileInfoRecord, fileCount, 536);

}  // namespace nexo
