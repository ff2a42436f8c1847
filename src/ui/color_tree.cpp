/*
 * Writes colour and font to column 0 of an item, whose own font is the record of whether it is
 * bold.
 */
#include "ui/color_tree.h"

namespace nexo {

CTreeCtrlColor::CTreeCtrlColor(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
}

void CTreeCtrlColor::SetItemColor(QTreeWidgetItem* item, const QColor& color) {
    item->setForeground(0, color.isValid() ? QBrush(color) : QBrush());
}

void CTreeCtrlColor::SetItemFont(QTreeWidgetItem* item, QFont font) {
    // Bold is read from the item before its font is replaced, so only SetItemBold can clear it.
    font.setBold(font.bold() || item->font(0).bold());
    item->setFont(0, font);
}

void CTreeCtrlColor::SetItemBold(QTreeWidgetItem* item, bool bold) {
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

}  // namespace nexo
