// A tree whose items have their own colour and font. Both live on the item and go with it.
#pragma once

#include <QTreeWidget>

namespace nexo {

class CTreeCtrlColor : public QTreeWidget {
    Q_OBJECT

public:
    explicit CTreeCtrlColor(QWidget* parent = nullptr);

    // An invalid colour, {}, gives back the tree's.
    static void SetItemColor(QTreeWidgetItem* item, const QColor& color);
    // A bold item stays bold.
    static void SetItemFont(QTreeWidgetItem* item, QFont font);
    static void SetItemBold(QTreeWidgetItem* item, bool bold);
};

}  // namespace nexo
