// Everything that the main window can be told to do, by menu, tool bar, key or command line.
#pragma once

#include <QIcon>

#include "app/frame/command_id.h"
#include "ui/context.h"

namespace nexo {

class CMainFrame;
class ProjectLifecycle;
class StatusPanes;
class Workspace;

// What commands work on: the context, and the parts of the main window.
struct Shell : Context {
    CMainFrame& frame;
    Workspace& windows;
    ProjectLifecycle& lifecycle;
    StatusPanes& panes;
    QString lastExportPath{};
};

struct Command {
    using Rule = std::function<bool(const Shell&)>;

    CommandId id;
    QString text;
    std::function<void(Shell&)> run;  // without one the command is disabled
    Rule enabled;                     // without one: always
    Rule checked;
    const char* keys = "";
    std::function<QIcon()> icon;
    // For the commands whose text changes. While it is empty the command is hidden.
    std::function<QString(const Shell&)> currentText;
    std::function<QString(const Shell&)> statusTip;

    bool IsEnabled(const Shell& shell) const { return run && (!enabled || enabled(shell)); }
};

const std::vector<Command>& CommandTable();
const Command* FindCommand(CommandId id);

}  // namespace nexo
