// Lets the main window's menus open from the program's modeless windows: Alt and a menu's letter, where the
// window itself has no use for the key.
#pragma once

#include <QMainWindow>

#include "ui/busy_guard.h"

namespace nexo {

class MenuKeys : public QObject {
public:
    MenuKeys(QMainWindow& frame, const BusyState& busy);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool IsOwnedModeless(const QWidget& window) const;

    QMainWindow& frame_;
    const BusyState& busy_;
};

}  // namespace nexo
