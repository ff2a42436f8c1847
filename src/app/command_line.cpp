#include "app/command_line.h"

#include <QFileInfo>

#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr std::pair<const char*, bool CommandLine::*> kSwitches[] = {
    {"/O", &CommandLine::openProjectOverview}, {"/P", &CommandLine::serviceMode},
    {"/S", &CommandLine::singleStepMode},      {"/V", &CommandLine::allowCiExpansionInType0},
    {"/p", &CommandLine::passiveFtp},          {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
};

// Browsers add to the name of a download, so only its parts can be relied on. As with a project name, the
// word must stand after the first character: a bare "remote.kobo4" is no transmit file.
bool IsTransmitFile(const QString& path) {
    return path.indexOf("remote", 1) >= 0 && path.contains(".kobo4") && !path.endsWith(".ksx");
}

// "/1" to "/99", which may end in a line break.
bool IsPortOption(QStringView argument) {
    if (argument.endsWith(u'\n'))
        argument.chop(1);
    return (argument.size() == 2 || argument.size() == 3) && argument[0] == u'/' && argument[1] != u'0' &&
           std::ranges::all_of(argument.sliced(1), IsAsciiDigit);
}

// A slash with one character or none behind it is an option this program does not know: it is ignored, as
// the known ones are not files either.
bool IsUnknownOption(QStringView argument) {
    if (argument.endsWith(u'\n'))
        argument.chop(1);
    return argument.startsWith(u'/') && argument.size() <= 2;
}

// A path names its file whatever it is called; a bare name must be a project's, of the data folder or the
// working one. Anything else is not a file to open.
bool IsProjectName(const QString& argument) {
    return argument.contains(u'/') || argument.indexOf(".ksx", 1) >= 0;
}

void TakeArgument(CommandLine& line, const QString& argument) {
    const auto* found =
        std::ranges::find_if(kSwitches, [&](const auto& entry) { return argument == entry.first; });

    if (found != std::end(kSwitches))
        line.*found->second = true;
    else if (argument == "/U")
        line.interfaceName = "USB";
    else if (IsPortOption(argument))
        line.interfaceName = "COM" + argument.mid(1);
    else if (IsUnknownOption(argument))
        return;
    else if (IsTransmitFile(argument))
        line.transmitFile = argument;
    else if (IsProjectName(argument))
        line.projectFile = argument;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--command") {
            TakeArgument(line, arguments[i]);
            continue;
        }
        bool isNumber = false;
        line.commands.push_back(arguments.value(++i).toInt(&isNumber));
        if (!isNumber)
            line.error = "--command needs the number of a command.";
    }
    return line;
}

QString Usage() {
    return R"(Usage: nexo [options] [file]
Plans, programs and supervises a modular TV head-end.

  file          a project: a path with a '/', or a name that holds ".ksx" after its first character
                (so ./PLANT.KSX, not PLANT.KSX); or a bus controller's transmit file (./remote*.kobo4)
  /1 ... /99    use this COM port for this run
  /U            use the USB interface for this run
  /O            open the project overview
  /P            show the service controls of the card windows
  /S            ask before and after every frame sent to a device
  /V            allow cards with CI expansion in five-slot base units
  /p            use passive FTP
  --command ID  run a menu command after start-up; may be repeated (32777 saves, 57665 exits)
  --help        show this text
  --version     show the version

Settings and databases are kept in $NEXO_HOME, or else in the user's application data folder.
)";
}

QString LocateProjectFile(const DataFolder& folder, const QString& name) {
    const QString inDataFolder = folder.Path(name);
    const bool useDataFolder = !QFileInfo::exists(name) && QFileInfo::exists(inDataFolder);
    return useDataFolder ? inDataFolder : QFileInfo(name).absoluteFilePath();
}

}  // namespace nexo
