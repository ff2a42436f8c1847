// The two files of logical channel numbers: the table beside a project, and the selection of known programs.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

enum class LcnMode : Byte { NorDig, Iec62216 };
enum class LcnType : Byte { Unknown = 0, SdTv = 1, HdTv = 2, Radio = 10 };

struct LcnProgram {
    bool operator==(const LcnProgram&) const = default;
    bool HasIdsOf(const LcnProgram& other) const {
        return serviceId == other.serviceId && tsId == other.tsId && onId == other.onId;
    }

    QString name;
    LcnType type = LcnType::SdTv;
    std::uint16_t serviceId = 0;
    std::uint16_t tsId = 0;
    std::uint16_t onId = 0;
};

struct LcnRow {
    bool operator==(const LcnRow&) const = default;

    std::uint16_t lcn = 0;  // in the selection a running number
    LcnProgram program;
};

struct LcnFile {
    std::optional<LcnMode> mode;  // the selection has none
    std::vector<LcnRow> rows;
    bool damaged = false;  // writing the rows back would lose something
};

// The table beside a project passes over rows shorter than ten characters; the selection takes every line.
enum class LcnFileKind { ProjectTable, Selection };

LcnFile ParseLcnFile(ByteView contents, LcnFileKind kind = LcnFileKind::Selection);
std::string FormatLcnFile(const LcnFile& file, bool hexIds);

// Nothing when there is no such file.
std::optional<LcnFile> ReadLcnFile(const QString& path, LcnFileKind kind);

// Fills the project's LCN table and mode from its file, and gives the number of entries.
int LoadLcnTable(ProjectData& project);

}  // namespace nexo
