#include "databases/lcn/lcn_files.h"

#include <QFileInfo>

#include <ranges>

#include "core/files/companion_files.h"
#include "core/files/sections.h"
#include "core/project/number_text.h"
#include "databases/lcn/lcn_table_lines.h"
#include "platform/code_page.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// Decimal IDs from 32768 on are written as negative numbers.
std::optional<std::uint16_t> ParseWord(const QString& text, int base) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, base);
    if (!ok || value < -0x8000 || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

QString FormatWord(std::uint16_t id, bool hex) {
    return hex ? QString::number(id, 16) : QString::number(static_cast<std::int16_t>(id));
}

// The number that the field's first nine characters start with: " 2x" is 2.
LcnType ParseType(const QString& text) {
    constexpr int kTypeWidth = 9;
    const int number = LeadingInt(text.left(kTypeWidth));
    for (const LcnType type : {LcnType::SdTv, LcnType::HdTv, LcnType::Radio}) {
        if (number == static_cast<int>(type))
            return type;
    }
    return LcnType::Unknown;
}

// LCN;TS-ID;ON-ID;Service-ID;Type;Program name. The type may be missing, and the name may hold a ';'. A line
// of any length keeps its name and type: taken as a row with an empty name and no type once it passes some
// length, the program would lose both at the next save.
std::optional<LcnRow> ParseRow(const QString& line, int idBase) {
    const QStringList fields = line.split(';');
    if (fields.size() < 4)
        return std::nullopt;
    const auto lcn = ParseWord(fields[0], 10);
    const auto tsId = ParseWord(fields[1], idBase);
    const auto onId = ParseWord(fields[2], idBase);
    const auto serviceId = ParseWord(fields[3], idBase);
    if (!lcn || !tsId || !onId || !serviceId)
        return std::nullopt;
    const bool hasType = fields.size() > 5;
    return LcnRow{*lcn,
                  {line.section(';', hasType ? 5 : 4), hasType ? ParseType(fields[4]) : LcnType::Unknown,
                   *serviceId, *tsId, *onId}};
}

// Every table line is an entry, also one that doesn't match the line form: it keeps what its fields gave
// until then. The type is the number before the next ';' behind the service ID, as far as its four
// characters go; without such a ';' the line gives none.
LcnEntryRecord ReadLcnTableEntry(std::string_view line, int idBase) {
    constexpr std::size_t kTypeWidth = 4;
    std::array<std::uint16_t, 4> fields{};  // LCN, TS-ID, ON-ID, service ID
    bool matching = true;
    for (std::size_t field = 0; field < fields.size() && matching; ++field) {
        const std::optional<int> number = ScanShort(line, field == 0 ? 10 : idBase);
        if (number)
            fields[field] = static_cast<std::uint16_t>(*number);
        matching = number && ScanSeparator(line);
    }
    Byte type = 0;
    if (matching && line.find(';') != std::string_view::npos) {
        std::string_view typeField = line.substr(0, std::min(line.find(';'), kTypeWidth));
        type = LowByte(ScanShort(typeField, 10).value_or(0));
    }
    return {.type = type,
            .onId = Le16(fields[2]),
            .tsId = Le16(fields[1]),
            .serviceId = Le16(fields[3]),
            .lcn = Le16(fields[0])};
}

}  // namespace

LcnFile ParseLcnFile(ByteView contents, LcnFileKind kind) {
    // The table beside a project holds no row shorter than this; such a line is passed over.
    constexpr std::size_t kShortestTableRow = 10;
    LcnFile file;
    ByteReader reader(contents);
    QString section;
    int idBase = 10;
    // A line is read whole, however long: read in pieces of 259 bytes, a long name would end one row and
    // make its rest a second one, which the file never held.
    while (const std::optional<std::string> bytes = ReadTextLine(reader)) {
        const QString line = FromCp1252(*bytes);
        if (kind == LcnFileKind::ProjectTable && section == "[LCN-Tab]" && bytes->size() < kShortestTableRow)
            continue;
        if (line.trimmed().isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            section = line.trimmed();
        } else if (section == "[LCN-Mode]") {
            // Any other mode than 1 is NorDig. Shown with neither mode chosen, it would be saved as -1, which
            // reads back as mode 13 and goes so to the bus controller.
            file.mode = line.startsWith('1') ? LcnMode::Iec62216 : LcnMode::NorDig;
        } else if (section == "[ID-Format]") {
            idBase = line.startsWith('h') ? 16 : 10;
        } else if (section == "[LCN-Tab]") {
            if (const std::optional<LcnRow> row = ParseRow(line, idBase))
                file.rows.push_back(*row);
            else
                file.damaged = true;
        }
    }
    file.damaged |= !contents.empty() && section != "[LCN-Tab]";
    return file;
}

std::string FormatLcnFile(const LcnFile& file, bool hexIds) {
    QStringList lines;
    if (file.mode) {
        lines << ";Valid values for LCN-Mode: 0 = NorDig, 1 = IEC62216-1"
              << "[LCN-Mode]" << QString::number(static_cast<int>(*file.mode));
    }
    lines << ";Valid Input format of the IDs: hex or dec"
          << "[ID-Format]" << (hexIds ? "hex" : "dec") << ";LCN;TS-ID;ON-ID;Service-ID;Type;Program name"
          << ";Valid values for type: 1 = SD-TV, 2 = HD-TV, 10 = Radio"
          << "[LCN-Tab]";
    for (const auto& [lcn, program] : file.rows) {
        lines << QStringList{QString::asprintf("%04d", lcn),
                             FormatWord(program.tsId, hexIds),
                             FormatWord(program.onId, hexIds),
                             FormatWord(program.serviceId, hexIds),
                             QString::number(static_cast<int>(program.type)),
                             program.name}
                     .join(';');
    }
    const QString text = lines.join("\r\n") + "\r\n";
    return ToCp1252(text);
}

std::optional<LcnFile> ReadLcnFile(const QString& path, LcnFileKind kind) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<Bytes> contents = ReadWholeFile(path);
    return contents ? ParseLcnFile(*contents, kind) : LcnFile{.damaged = true};
}

int LoadLcnTable(ProjectData& project) {
    project.lcnMode = 0;
    project.lcnTable.clear();
    const QString path = LcnTablePath(project.projectPath);
    const std::optional<Bytes> file = path.isEmpty() ? std::nullopt : ReadWholeFile(path);
    if (!file)
        return 0;
    project.lcnMode = ReadLcnTableMode(*file);
    const std::optional<LcnTableLines> table = ReadLcnTableLines(*file);
    if (!table)
        return 0;
    for (const std::string& line : table->lines | std::views::take(kMaxLcnEntries))
        project.lcnTable.push_back(ReadLcnTableEntry(line, table->hexIds ? 16 : 10));
    return static_cast<int>(project.lcnTable.size());
}

}  // namespace nexo
