// A tree of services or PIDs with check boxes. Row n shows entry n of its list.
#pragma once

#include "cards/qam/mtp/stream_lists.h"
#include "ui/color_tree.h"

namespace nexo::mtp {

QString PidText(std::uint16_t pid);

class FilterTree : public CTreeCtrlColor {
    Q_OBJECT

public:
    struct Position {
        int row;
        std::optional<int> component;
    };

    FilterTree(const QString& name, const QColor& tickedColor);

    // These keep the items that are there, with their selection; call Empty() first for another list.
    void Show(const ServiceList& services);
    void Show(const PidList& pids);
    void Empty();

    // The selection stays when the pointer leaves the tree: the buttons and the measurement act on the item
    // shown as selected. Removed whenever the pointer left its items, the selection would vanish on the way
    // to a button, which then acted on an item that the tree no longer showed.
    std::optional<Position> Selected() const;

signals:
    // By the user. A component follows its service, so a click on its box is undone.
    void Ticked(int row, bool ticked);
    void Used();

private:
    void OnItemChanged(QTreeWidgetItem* item);
    QTreeWidgetItem* ShowItem(QTreeWidgetItem* parent, int index, const QString& text);
    void SetFilterItemLook(QTreeWidgetItem* item, bool ticked, bool isNew);

    QColor tickedColor_;
};

}  // namespace nexo::mtp
