#include "core/files/pc_settings.h"

#include "core/byte_writer.h"
#include "core/files/sections.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr auto kSetupHeading = "[SETUP-PC]";
using InterfaceField = FixedText<6>;

std::string ProjectHeading(int index) {
    return "[PROJECT_" + std::to_string(index + 1) + "]";
}

// The interface that the field starts with: USB, or COM1 to COM99. Read by hand, as a regular expression
// would cost every start a compiler. Anything else keeps the default: taken as it stands, a damaged field
// would name a port that every command fails to open, and the next write would store it again.
QString InterfaceAtStart(const QString& field) {
    if (field.startsWith("USB"))
        return "USB";
    const auto isDigit = [&](qsizetype at, char lowest) {
        return at < field.size() && field[at] >= QChar(lowest) && field[at] <= QChar('9');
    };
    if (!field.startsWith("COM") || !isDigit(3, '1'))
        return {};
    return field.left(isDigit(4, '0') ? 5 : 4);
}

// Gaps count only before an entry.
void DropTrailingGaps(QStringList& recent) {
    while (!recent.isEmpty() && recent.last().isEmpty())
        recent.removeLast();
}

}  // namespace

bool ReadPcSettings(const DataFolder& folder, Settings& settings) {
    const std::optional<Bytes> bytes = ReadWholeFile(folder.Path(kPcSettingsFileName));
    if (!bytes)
        return false;

    ByteReader file(*bytes);
    if (SeekFileSection(file, kSetupHeading)) {
        if (const QString interface = InterfaceAtStart(file.Read<InterfaceField>().Text());
            !interface.isEmpty())
            settings.savedInterface = interface;
    }

    // An entry keeps its number, gaps before it included, as the File menu numbers it. Paths are in the
    // system's encoding, as file names are on Linux: the code page of the rest of the file would turn a
    // name with other characters into one that does not exist.
    QStringList recent(Settings::kMaxRecentProjects);
    for (int i = 0; i < Settings::kMaxRecentProjects; ++i) {
        // The whole line end goes, CR included: a path that kept the CR of a file edited with CR LF line
        // ends would name no file, and the recent entry would open nothing. The line is read whole, with no
        // buffer's length: a longer path would be cut to a name of no file.
        if (SeekFileSection(file, ProjectHeading(i)))
            recent[i] = QString::fromStdString(ReadTextLine(file).value_or(""));
    }
    DropTrailingGaps(recent);
    settings.recentProjects = recent;
    return true;
}

bool WritePcSettings(const DataFolder& folder, const Settings& settings) {
    InterfaceField name;
    name.Set(settings.savedInterface);

    ByteWriter file;
    file.Line(kSetupHeading).Write(name).Line();
    for (int i = 0; i < settings.recentProjects.size(); ++i) {
        if (!settings.recentProjects[i].isEmpty())
            file.Line(ProjectHeading(i)).Text(settings.recentProjects[i].toStdString()).Text("\n");
    }
    // Written at every exit, mostly as it was: a file that already says so is left alone, which spares the
    // wait for the disk.
    const QString path = folder.Path(kPcSettingsFileName);
    if (const std::optional<Bytes> now = ReadWholeFile(path); now && std::ranges::equal(*now, file.View()))
        return true;
    return WriteWholeFile(path, file.View()).Ok();
}

// The path moves to the top, and the entries above its old place (or all but the last) one down: gaps
// below that place stay where they are.
void NoteRecentProject(Settings& settings, const QString& path) {
    if (path.isEmpty() || path.contains('*'))
        return;
    QStringList& recent = settings.recentProjects;
    recent.resize(Settings::kMaxRecentProjects);
    const qsizetype found = recent.indexOf(path);
    recent.remove(found < 0 ? recent.size() - 1 : found);
    recent.prepend(path);
    DropTrailingGaps(recent);
}

}  // namespace nexo
