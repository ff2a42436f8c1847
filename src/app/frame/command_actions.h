// One action for each row of the command table, and the menus and the tool bar that show them.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include <map>

#include "app/frame/command_table.h"

namespace nexo {

class CommandActions {
public:
    // The actions belong to the window, whose keys trigger them.
    CommandActions(QWidget& window, const std::function<void(CommandId)>& triggered);

    QAction* operator[](CommandId id) const { return actions_.at(id); }

    void FillMenuBar(QMenuBar& bar) const;
    void FillToolBar(QToolBar& bar) const;

    // Brings texts, enabling and check marks up to date.
    void Update(const Shell& shell) const;

private:
    void Add(QWidget* menu, const std::vector<CommandId>& ids) const;
    void AddDesignMenu(QMenuBar& bar) const;

    std::map<CommandId, QAction*> actions_;
};

}  // namespace nexo
