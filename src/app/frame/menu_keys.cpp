#include "app/frame/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace nexo {

MenuKeys::MenuKeys(QMainWindow& frame, const BusyState& busy) : frame_(frame), busy_(busy) {
    qApp->installEventFilter(this);
}

// A key press reaches the window only when none of its own shortcuts took it.
bool MenuKeys::eventFilter(QObject* target, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !target->isWidgetType() || busy_.IsActive())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::AltModifier || !IsOwnedModeless(*static_cast<QWidget*>(target)->window()))
        return false;
    const QKeySequence pressed(key->keyCombination());
    for (QAction* menu : frame_.menuBar()->actions()) {
        if (!menu->isVisible() || !menu->isEnabled() || QKeySequence::mnemonic(menu->text()) != pressed)
            continue;
        frame_.activateWindow();
        if (menu->menu())
            frame_.menuBar()->setActiveAction(menu);
        else
            menu->trigger();  // a command of its own in the menu bar
        return true;
    }
    return false;
}

bool MenuKeys::IsOwnedModeless(const QWidget& window) const {
    if (&window == &frame_ || window.isModal() || QApplication::activeModalWidget())
        return false;
    for (const QWidget* owner = window.parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == &frame_)
            return true;
    }
    return false;
}

}  // namespace nexo
