/*
 * Names outputs by letter and carries the shown tab's index to and from a variable of the caller.
 */
#include "cards/window/output_tabs.h"

namespace nexo {

QString PortLetter(int index) {
    return QChar('A' + index);
}

QString OutputTabTitle(int output) {
    return "Output " + PortLetter(output);
}

void RememberShownOutput(QTabWidget* tabs, QWidget* owner, int& activeOutputTab) {
    QObject::connect(tabs, &QTabWidget::currentChanged, owner, [owner, &activeOutputTab](int index) {
        // The index is -1 when no tab is left.
        if (index >= 0 && owner->isVisible())
            activeOutputTab = index;
    });
}

void ShowRememberedOutput(QTabWidget* tabs, int activeOutputTab) {
    // A remembered 3 shows tab 1 when there are two tabs.
    tabs->setCurrentIndex(std::clamp(activeOutputTab, 0, tabs->count() - 1));
}

}  // namespace nexo
