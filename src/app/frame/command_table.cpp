#include "app/frame/command_table.h"

#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>

#include "app/exports/export_commands.h"
#include "app/frame/command_handlers.h"
#include "app/frame/database_commands.h"
#include "app/frame/icons.h"
#include "app/frame/main_frame.h"
#include "app/help/help.h"
#include "app/print/print_command.h"
#include "app/project/project_archive.h"
#include "core/link/kobo4_session.h"
#include "hardware/splitter_dialog.h"
#include "nit/network_dialog.h"
#include "planning/setup/card_selection.h"
#include "remote/controller/controller_dialog.h"
#include "remote/kobo4/kobo4_commands.h"
#include "supervision/spare/spare_dialog.h"
#include "ui/password_dialogs.h"

namespace nexo {
namespace {

using Commands = std::vector<Command>;
using Id = CommandId;

constexpr int kLongestPathInMenu = 60;

auto Drawing(const char* name) {
    return [name] { return AppIcon(name); };
}

// For the modal dialogs that may change what the overviews show.
template <typename Window>
void RunThenRefresh(Shell& s) {
    Window(s, &s.frame).exec();
    s.windows.RefreshOverviews();
}

bool HasBusSystem(const Shell& s) {
    return s.project.HasBusSystem();
}

bool HasKobo4(const Shell& s) {
    return s.project.busController.IsKobo4();
}

bool IsLoggedIn(const Shell& s) {
    return s.link.Kobo4SessionOpen();
}

bool IsImported(const Shell& s) {
    return s.project.importedProjectActive;
}

bool HasIpGateway(const Shell& s) {
    return NeedsLogin(s.project) && !HasKobo4(s);
}

Commands FileCommands() {
    return {
        {.id = Id::New,
         .text = "&New...",
         .run = [](Shell& s) { s.lifecycle.OnFileNew(); },
         .keys = "Ctrl+N",
         .icon = Drawing("new")},
        {.id = Id::Open,
         .text = "&Open...",
         .run = [](Shell& s) { s.lifecycle.OnFileOpen(); },
         .keys = "Ctrl+O",
         .icon = Drawing("open")},
        {.id = Id::Save,
         .text = "&Save",
         .run = [](Shell& s) { s.lifecycle.SaveProject(); },
         .keys = "Ctrl+S",
         .icon = Drawing("save")},
        {.id = Id::SaveAs,
         .text = "Save &as...",
         .run = [](Shell& s) { s.lifecycle.OnFileSaveAs(); },
         .keys = "Ctrl+Alt+S"},
        {.id = Id::ArchiveProject,
         .text = "Archive project",
         .run = [](Shell& s) { ExportProjectArchive(s, s.lifecycle); }},
        {.id = Id::ImportArchive,
         .text = "Import project archive",
         .run = [](Shell& s) { ImportProjectArchive(s, s.lifecycle); }},
        {.id = Id::Print,
         .text = "&Print...",
         .run = [](Shell& s) { PrintCommand(s, &s.frame); },
         .icon = Drawing("print")},
        {.id = Id::Exit, .text = "&Exit", .run = [](Shell& s) { s.frame.close(); }},
    };
}

QString RecentProjectText(int index, QString path) {
    if (path.size() > kLongestPathInMenu)
        path = path.left(path.indexOf('/') + 1) + "..." + path.mid(path.lastIndexOf('/'));
    return path.isEmpty() ? path : QString("&%1: %2").arg(index + 1).arg(path.replace("&", "&&"));
}

Command RecentProject(int index) {
    const auto path = [index](const Shell& s) { return s.settings.recentProjects.value(index); };
    return {.id = RecentProjectCommand(index),
            .run = [path](Shell& s) { s.lifecycle.OpenProject(path(s)); },
            .enabled = [path](const Shell& s) { return !path(s).isEmpty(); },
            .currentText = [=](const Shell& s) { return RecentProjectText(index, path(s)); },
            .statusTip = [path](const Shell& s) { return "Open the project: " + path(s); }};
}

Commands DesignCommands() {
    return {
        {.id = Id::ProjectParameters,
         .text = "&Project data",
         .run = [](Shell& s) { s.windows.ShowProjectDataDialog(); }},
        {.id = Id::UnitAddresses,
         .text = "Base-units (Pikko Serie / Lisse / Karst)",
         .run = EditUnitAddresses},
        {.id = Id::SplitterAddresses, .text = "SAT IF Splitter (Fennas)", .run = EditSplitterAddresses},
        {.id = Id::Network,
         .text = "&Network  (NIT)",
         .run = [](Shell& s) { NetzwerkDLG(s, s.lifecycle, &s.frame).exec(); },
         .statusTip = [](const Shell&) { return "Input of the network parameters"; }},
        {.id = Id::ReadCardTypes,
         .text = "Read card types",
         .run = ReadDisplayedCardTypes,
         .icon = Drawing("read_card_types")},
        {.id = Id::ReadBaseUnit,
         .text = "Read base unit",
         .run = ReadDisplayedUnit,
         .icon = Drawing("read_unit")},
        {.id = Id::ProgramBaseUnit,
         .text = "Program base unit",
         .run = ProgramDisplayedUnit,
         .icon = Drawing("program_unit")},
        {.id = Id::Splitters,
         .text = "SAT &IF Splitter",
         .run = [](Shell& s) { Fenna_KonfigurationDlg(s, &s.frame).exec(); }},
        {.id = Id::HeadEndStatus, .text = "&Head-End status", .run = ShowHeadEndStatus},
        {.id = Id::SpareEquipment, .text = "&Spare equipment", .run = RunThenRefresh<Ersatzkartenschaltung>},
    };
}

// The first unit can always be asked for: in an empty project that leads to the project data. The second's
// menu text has always ended in a blank.
Command DisplayUnit(int unit) {
    static constexpr std::array kKeys = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6"};
    const int number = unit + 1;
    const char* text = number == 2   ? "Displays &%1. Base-unit "
                       : number < 10 ? "Displays &%1. Base-unit"
                                     : "Displays %1. Base-unit";
    return {.id = DisplayUnitCommand(unit),
            .text = QString(text).arg(number),
            .run = [unit](Shell& s) { DisplayBaseUnit(s, unit); },
            .enabled = [unit](const Shell& s) { return unit == 0 || unit < s.project.UnitCount(); },
            .checked = [unit](const Shell& s) { return s.windows.DisplayedUnit() == unit; },
            .keys = unit < std::ssize(kKeys) ? kKeys[unit] : "",
            .icon = [number] { return BaseUnitIcon(number); }};
}

Commands BusControllerCommands() {
    return {
        {.id = Id::ControllerConfiguration,
         .text = "&Configuration",
         .run = [](Shell& s) { ModemConfigDlg(s, s.lifecycle, &s.frame).exec(); },
         .enabled = HasBusSystem},
        {.id = Id::TransmitProject,
         .text = "&Transmit project on Kobo 4",
         .run = [](Shell& s) { OnTransmitProjectToKobo4(s, s.lifecycle); },
         .enabled = HasKobo4},
        {.id = Id::ImportFromController,
         .text = "&Import unknown project (incl. satellite databases) of Kobo 4",
         .run = [](Shell& s) { OnImportKobo4Project(s, s.lifecycle); }},
        {.id = Id::Login,
         .run = OnKobo4Login,
         .enabled = [](const Shell& s) { return HasBusSystem(s) && NeedsLogin(s.project) && !IsLoggedIn(s); },
         .currentText = [](const Shell& s) { return HasIpGateway(s) ? "IP-Gateway Login" : "Kobo 4 Login"; }},
        {.id = Id::Logout,
         .run = [](Shell& s) { OnKobo4Logout(s, s.lifecycle); },
         .enabled = IsLoggedIn,
         .currentText =
             [](const Shell& s) { return HasIpGateway(s) ? "IP-Gateway Logout" : "Kobo 4 Logout"; }},
        {.id = Id::RemoteProgramming,
         .text = "&Online connection via Modem",
         .run = [](Shell& s) { s.windows.ToggleRemoteProgramming(); },
         .enabled = [](const Shell& s) { return HasBusSystem(s) && !NeedsLogin(s.project); },
         .checked = [](const Shell& s) { return s.windows.remoteProgramming.IsOpen(); },
         .icon = Drawing("modem")},
    };
}

QString SwitchDatabasesText(const Shell& s) {
    return s.project.useImportedSatDatabase ? "Activate local satellite database!"
                                            : "Activate imported satellite database!";
}

Commands DatabaseCommands() {
    return {
        {.id = Id::EditAnalog,
         .text = "Edit &analog satellite programs",
         .run = [](Shell& s) { EditAnalogPrograms(s, DatabaseSource::Local); }},
        {.id = Id::EditDigital,
         .text = "Edit &digital satellite programs",
         .run = [](Shell& s) { EditDigitalPrograms(s, DatabaseSource::Local); }},
        {.id = Id::FtpDownload, .text = "&FTP-Download", .run = ManageSatelliteDatabases},
        {.id = Id::EditImportedAnalog,
         .text = "Edit imported analog satellite programs",
         .run = [](Shell& s) { EditAnalogPrograms(s, DatabaseSource::Imported); },
         .enabled = IsImported},
        {.id = Id::EditImportedDigital,
         .text = "Edit imported digital sateliite programs",
         .run = [](Shell& s) { EditDigitalPrograms(s, DatabaseSource::Imported); },
         .enabled = IsImported},
        {.id = Id::SwitchDatabases,
         .run = SwitchSatelliteDatabases,
         .enabled = IsImported,
         .currentText = SwitchDatabasesText},
    };
}

Commands OptionCommands() {
    return {
        {.id = Id::FavouredCards, .text = "&Favored plug-in cards", .run = RunThenRefresh<KartenauswahlDlg>},
        {.id = Id::MtpPassword,
         .text = "&Password for MTP-Function",
         .run = [](Shell& s) { PasswortschutzMTPDlg(s.project, s.prompter, &s.frame).exec(); }},
        {.id = Id::SynchronizePrograms,
         .text = "&Synchronize the program data with the satellite database",
         .run = SynchronizePrograms},
        {.id = Id::SelectInterface, .text = "Select &Interface", .run = SelectInterface},
    };
}

Command BarToggle(Id id, const QString& text, QWidget* (*bar)(const Shell&)) {
    return {.id = id,
            .text = text,
            .run = [bar](Shell& s) { bar(s)->setVisible(bar(s)->isHidden()); },
            .checked = [bar](const Shell& s) { return !bar(s)->isHidden(); }};
}

Commands ViewAndHelpCommands() {
    return {
        {.id = Id::ChannelOverview,
         .text = "&Channel- / Frequency overview",
         .run = [](Shell& s) { s.windows.ToggleChannelOverview(); },
         .checked = [](const Shell& s) { return s.windows.channelOverview.IsOpen(); },
         .icon = Drawing("channels")},
        BarToggle(Id::ToolBar, "&Symbol bar", [](const Shell& s) -> QWidget* { return s.frame.ToolBar(); }),
        BarToggle(Id::StatusBar, "S&tatus bar",
                  [](const Shell& s) -> QWidget* { return s.frame.statusBar(); }),
        {.id = Id::PlaceWindows,
         .text = "&Place windows automatically",
         .run = [](Shell& s) { s.windows.PlaceWindows(); }},
        {.id = Id::Help, .text = "Help", .run = [](Shell& s) { ShowHelp(s.frame); }, .keys = "F1"},
        {.id = Id::ContextHelp, .run = [](Shell&) { QWhatsThis::enterWhatsThisMode(); }, .keys = "Shift+F1"},
        {.id = Id::About, .text = "Program inf&ormation", .run = ShowAboutDialog},
    };
}

// These are on no menu.
Commands ServiceCommands() {
    return {
        {.id = Id::TraceOn, .run = TurnTraceOn, .keys = "F5"},
        {.id = Id::TraceOff, .run = SwitchTraceOff, .keys = "F6"},
        {.id = Id::DebugInfoOn, .run = [](Shell& s) { s.settings.debugInfoMode = true; }, .keys = "Ctrl+F7"},
        {.id = Id::EnduranceTest, .run = ToggleEnduranceTest},
        {.id = Id::ReplacementTest,
         .run = [](Shell& s) { s.prompter.Show({"Replacement Testfunktion aktiviert!"}); }},
        {.id = Id::MirelUpgrade, .run = OnMirelUpgrade},
        {.id = Id::ExportBesList, .run = [](Shell& s) { ExportChannelListBes(s, s.lastExportPath); }},
        {.id = Id::ExportFmsList, .run = [](Shell& s) { ExportChannelListFms(s, s.lastExportPath); }},
        {.id = Id::ExportFmsListToDataFolder,
         .run = [](Shell& s) { ExportChannelListFmsToProgramDir(s, s.lastExportPath); }},
    };
}

Commands AllCommands() {
    Commands all;
    for (const auto group : {FileCommands, DesignCommands, BusControllerCommands, DatabaseCommands,
                             OptionCommands, ViewAndHelpCommands, ServiceCommands})
        std::ranges::move(group(), std::back_inserter(all));
    for (int index = 0; index < Settings::kMaxRecentProjects; ++index)
        all.push_back(RecentProject(index));
    for (int unit = 0; unit < kMaxUnits; ++unit)
        all.push_back(DisplayUnit(unit));
    return all;
}

}  // namespace

const std::vector<Command>& CommandTable() {
    static const Commands table = AllCommands();
    return table;
}

const Command* FindCommand(CommandId id) {
    const auto found = std::ranges::find(CommandTable(), id, &Command::id);
    return found == CommandTable().end() ? nullptr : &*found;
}

}  // namespace nexo
