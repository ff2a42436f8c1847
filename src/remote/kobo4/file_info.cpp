/*
 * Turns the counted name tables of a file info record into lists and checks them. On a received
 * record CountsFitTheirTables must come first, as the lists use the stored counts unchecked.
 */
#include "remote/kobo4/file_info.h"

#include "platform/data_folder.h"

namespace nexo {
namespace {

QStringList Names(const auto& table, int count, const QString& suffix = {}) {
    QStringList names;
    for (const auto& name : FirstEntries(table, count))
        names << name.Text() + suffix;
    return names;
}

// The stored count is signed, so a negative one is ruled out too: for 30 satellite names, 0 to 30
// pass.
bool Fits(int count, const auto& table) {
    return count >= 0 && count <= std::ssize(table);
}

}  // namespace

QStringList Kobo4FileInfoRecord::SatelliteFiles() const {
    return Names(satelliteNames, satelliteCount, ".sat");
}

QStringList Kobo4FileInfoRecord::FurtherFiles() const {
    return Names(fileNames, fileCount);
}

bool Kobo4FileInfoRecord::CountsFitTheirTables() const {
    return Fits(satelliteCount, satelliteNames) && Fits(fileCount, fileNames);
}

// Looks at the satellite names with ".sat" already added and returns the first one that fails.
std::optional<QString> Kobo4FileInfoRecord::FindUnsafeName() const {
    for (const QString& name : QStringList{projectFileName.Text()} + SatelliteFiles() + FurtherFiles()) {
        if (!IsPlainFileName(name))
            return name;
    }
    return std::nullopt;
}

}  // namespace nexo
