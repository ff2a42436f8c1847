#include "databases/satellites/ftp_settings.h"

#include "core/byte_writer.h"
#include "core/files/sections.h"
#include "databases/satellites/satellite_database.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr auto kFileName = "nexo_pc_ftp.cfg";
constexpr std::string_view kHeading = "[FTP_Settings]";
constexpr std::size_t kLongestLine = 259;

constexpr std::pair<std::string_view, QString FtpSettings::*> kKeys[] = {
    {"Server=", &FtpSettings::server},
    {"Dir=", &FtpSettings::directory},
    {"User=", &FtpSettings::user},
    {"Password=", &FtpSettings::password},
};

// The password of an anonymous login is no secret.
void SetDefaultFtpSettingsIfUnset(FtpSettings& settings) {
    if (settings.server.isEmpty() && settings.password.isEmpty())
        settings = {.directory = "SAT", .user = "anonymous", .password = "plume"};
}

// Unlike a section's heading, a key may stand at the very end of the file.
bool SeekKey(ByteReader& file, std::string_view key) {
    const std::size_t at = AsChars(file.Rest()).find(key);
    if (at != std::string_view::npos)
        file.Skip(at + key.size());
    return at != std::string_view::npos;
}

}  // namespace

FtpSettings ReadFtpSettings(const DataFolder& folder) {
    const Bytes contents = ReadWholeFile(folder.Path(kFileName)).value_or(Bytes{});
    ByteReader file(contents);
    FtpSettings settings;
    if (SeekFileSection(file, kHeading, {.skipLineEnd = false})) {
        for (const auto& [key, value] : kKeys) {
            // Only a line end is dropped: a last line that has none keeps all its characters, where
            // always dropping two would cut a hand-edited password short.
            if (SeekKey(file, key))
                settings.*value = FromCp1252(ReadTextLine(file, kLongestLine).value_or(""));
        }
    }
    SetDefaultFtpSettingsIfUnset(settings);
    return settings;
}

void WriteFtpSettings(Prompter& prompter, const DataFolder& folder, FtpSettings& settings) {
    SetDefaultFtpSettingsIfUnset(settings);
    ByteWriter file;
    file.Line(kHeading);
    for (const auto& [key, value] : kKeys)
        file.Text(key).Line(ToCp1252(settings.*value));

    // A file that can't be written is reported: left unsaid, the new settings would hold only until the
    // dialog closes and then be lost, with the user believing them saved.
    const QString path = folder.Path(kFileName);
    if (!WriteWholeFile(path, file.View(), FileAccess::OwnerOnly))
        prompter.Warn("The FTP settings could not be saved!\n\n" + path, kFileErrorCaption);
}

}  // namespace nexo
