/*
 * Makes one action for each entry of the command table and puts these same actions into the menus
 * and the tool bar, so that one Update changes a command wherever it stands. The constructor fills
 * actions_, from which the menus are then filled by id. Every action reports its id through the
 * one callback given to the constructor.
 */
#include "app/frame/command_actions.h"

namespace nexo {
namespace {

using enum CommandId;

// Gives the ids from idOf(0) to idOf(count - 1), for commands that come in numbered rows; a count
// of 0 gives none.
std::vector<CommandId> Series(CommandId (*idOf)(int), int count) {
    std::vector<CommandId> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(idOf(i));
    return ids;
}

}  // namespace

CommandActions::CommandActions(QWidget& window, const std::function<void(CommandId)>& triggered) {
    for (const Command& command : CommandTable()) {
        auto* action = new QAction(command.text, &window);
        if (*command.keys)  // most have none, and reading keys from a text takes a while
            action->setShortcut(QKeySequence(command.keys));
        // The keys work from the program's modeless windows too, while no modal dialog blocks the main
        // window; but the help key shows the help of the window it is pressed in.
        const bool help = command.id == Help || command.id == ContextHelp;
        action->setShortcutContext(help ? Qt::WindowShortcut : Qt::ApplicationShortcut);
        action->setAutoRepeat(false);
        action->setCheckable(command.checked != nullptr);
        if (command.icon)
            action->setIcon(command.icon());
        action->setIconVisibleInMenu(!action->isCheckable());  // An icon would hide the check mark.
        // Copies are captured, as the connection outlives both the constructor's parameter and the
        // loop.
        QObject::connect(action, &QAction::triggered, [triggered, id = command.id] { triggered(id); });
        // A shortcut works only for an action that belongs to a widget; added to the window, a
        // command that stands in no menu is reached by its keys too.
        window.addAction(action);
        actions_[command.id] = action;
    }
}

void CommandActions::FillMenuBar(QMenuBar& bar) const {
    QMenu* file = bar.addMenu("&File");
    Add(file,
        {New, Open, Save, SaveAs, Separator, ArchiveProject, ImportArchive, Separator, Print, Separator});
    Add(file, Series(RecentProjectCommand, Settings::kMaxRecentProjects));
    Add(file, {Separator, Exit});

    AddDesignMenu(bar);
    Add(bar.addMenu("&Bus controller"), {ControllerConfiguration, Separator, TransmitProject, Separator,
                                         ImportFromController, Separator, Login, Logout});
    // Added to the bar itself, the command is triggered by a click on its title, without a menu.
    Add(&bar, {Splitters});
    Add(bar.addMenu("&Satellite databases"),
        {EditAnalog, EditDigital, Separator, FtpDownload, Separator, EditImportedAnalog, EditImportedDigital,
         Separator, SwitchDatabases});
    Add(bar.addMenu("&Remote programming"), {RemoteProgramming});
    Add(&bar, {SpareEquipment, HeadEndStatus});
    Add(bar.addMenu("&Options"),
        {FavouredCards, Separator, MtpPassword, Separator, SynchronizePrograms, Separator, SelectInterface});
    Add(bar.addMenu("&View"), {ChannelOverview, ToolBar, StatusBar, Separator, PlaceWindows});
    Add(bar.addMenu("&?"), {Help, Separator, About});
}

void CommandActions::AddDesignMenu(QMenuBar& bar) const {
    QMenu* design = bar.addMenu("&Design");
    Add(design, {ProjectParameters, Separator});
    Add(design->addMenu("&Edit the bus addresses"), {UnitAddresses, SplitterAddresses});
    Add(design, {Separator, Network, Separator});
    Add(design, Series(DisplayUnitCommand, kMaxUnits));
}

void CommandActions::FillToolBar(QToolBar& bar) const {
    Add(&bar, {New, Open, Save, Separator, Print, Separator, RemoteProgramming, Separator, ChannelOverview,
               Separator, ReadCardTypes, ProgramBaseUnit, ReadBaseUnit, Separator});
    Add(&bar, Series(DisplayUnitCommand, kMaxUnits));
}

void CommandActions::Add(QWidget* menu, const std::vector<CommandId>& ids) const {
    for (const CommandId id : ids) {
        // Each separator is a new action owned by its menu, while a command's action is shared and
        // stays the window's.
        QAction* action = id == Separator ? new QAction(menu) : (*this)[id];
        action->setSeparator(id == Separator);
        menu->addAction(action);
    }
}

void CommandActions::Update(const Shell& shell) const {
    for (const Command& command : CommandTable()) {
        QAction* action = (*this)[command.id];
        // A command without one of these functions keeps what the constructor gave it. An empty
        // text hides the action, so its place in a menu can stay unused.
        if (command.currentText) {
            action->setText(command.currentText(shell));
            action->setVisible(!action->text().isEmpty());
        }
        if (command.statusTip)
            action->setStatusTip(command.statusTip(shell));
        // setChecked does not emit triggered, so an update never runs the command.
        if (command.checked)
            action->setChecked(command.checked(shell));
        action->setEnabled(command.IsEnabled(shell));
    }
}

}  // namespace nexo
