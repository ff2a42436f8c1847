#include "app/command_line.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace nexo {
namespace {

constexpr std::pair<const char*, bool CommandLine::*> kSwitches[] = {
    {"/O", &CommandLine::openProjectOverview}, {"/P", &CommandLine::serviceMode},
    {"/S", &CommandLine::singleStepMode},      {"/V", &CommandLine::allowCiExpansionInType0},
    {"/p", &CommandLine::passiveFtp},          {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
};

// Browsers add to the name of a download, so only its parts can be relied on.
bool IsTransmitFile(const QString& path) {
    return path.contains("remote") && path.contains(".kobo4") && !path.endsWith(".ksx");
}

void TakeArgument(CommandLine& line, const QString& argument) {
    static const QRegularExpression kPort("^/[1-9][0-9]?$");
    const auto* found =
        std::ranges::find_if(kSwitches, [&](const auto& entry) { return argument == entry.first; });

    if (found != std::end(kSwitches))
        line.*found->second = true;
    else if (argument == "/U")
        line.interfaceName = "USB";
    else if (kPort.match(argument).hasMatch())
        line.interfaceName = "COM" + argument.mid(1);
    else if (IsTransmitFile(argument))
        line.transmitFile = argument;
    else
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

  file          a project (*.ksx, *.rdx), or a bus controller's transmit file (remote*.kobo4)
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
