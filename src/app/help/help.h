// The user manual, which is compiled into the program.
#pragma once

#include <QWidget>

#include "ui/busy_guard.h"

namespace nexo {

// Opens the manual beside `window`, or brings it to the front. It stays usable while `window` is modal.
void ShowHelp(QWidget& window);

// While it lives, F1 opens the manual in every dialog, where the main window's keys don't reach.
class HelpKey : public QObject {
public:
    explicit HelpKey(const BusyState& busy);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    const BusyState& busy_;
};

}  // namespace nexo
