#include "cards/qam/mtp/filter_tree.h"

#include "core/exchange/service_texts.h"
#include "core/project/number_text.h"

namespace nexo::mtp {

QString PidText(std::uint16_t pid) {
    return "PID (0x" + FormatHex4(pid) + ')';
}

FilterTree::FilterTree(const QString& name, const QColor& tickedColor) : tickedColor_(tickedColor) {
    setObjectName(name);
    setHeaderHidden(true);
    setMinimumSize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 18);
    connect(this, &QTreeWidget::itemChanged, this, &FilterTree::OnItemChanged);
    connect(this, &QTreeWidget::itemPressed, this, &FilterTree::Used);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &FilterTree::Used);
}

void FilterTree::Show(const ServiceList& services) {
    const QSignalBlocker blocker(this);
    for (int row = 0; const StreamServiceEntry& service : services) {
        QTreeWidgetItem* item =
            ShowItem(invisibleRootItem(), row++, "0x" + FormatHex4(service.serviceId) + " - " + service.name);
        SetFilterItemLook(item, service.ticked, service.isNew || service.hasNewComponents);
        for (int index = 0; const StreamComponentEntry& component : service.components) {
            const QString text =
                DescribeStreamComponent({.kind = component.streamType, .pid = component.pid}, false);
            SetFilterItemLook(ShowItem(item, index++, text), component.ticked, component.isNew);
        }
    }
}

void FilterTree::Show(const PidList& pids) {
    const QSignalBlocker blocker(this);
    for (int row = 0; const StreamPidEntry& entry : pids) {
        QString text = PidText(entry.pid);
        if (entry.newPid)
            text += " ==> " + PidText(*entry.newPid);
        SetFilterItemLook(ShowItem(invisibleRootItem(), row++, text), entry.ticked, false);
    }
}

void FilterTree::Empty() {
    const QSignalBlocker blocker(this);
    clear();
}

std::optional<FilterTree::Position> FilterTree::Selected() const {
    QTreeWidgetItem* item = selectedItems().value(0);
    if (!item)
        return std::nullopt;
    if (QTreeWidgetItem* service = item->parent())
        return Position{indexOfTopLevelItem(service), service->indexOfChild(item)};
    return Position{indexOfTopLevelItem(item), std::nullopt};
}

// A component has no tick of its own: a click on it checks the ticks, which gives it its service's.
void FilterTree::OnItemChanged(QTreeWidgetItem* item) {
    QTreeWidgetItem* service = item->parent() ? item->parent() : item;
    emit Ticked(indexOfTopLevelItem(service), service->checkState(0) == Qt::Checked);
}

QTreeWidgetItem* FilterTree::ShowItem(QTreeWidgetItem* parent, int index, const QString& text) {
    if (index == parent->childCount())
        parent->addChild(new QTreeWidgetItem);
    QTreeWidgetItem* item = parent->child(index);
    item->setText(0, text);
    return item;
}

void FilterTree::SetFilterItemLook(QTreeWidgetItem* item, bool ticked, bool isNew) {
    QFont itemFont = font();
    itemFont.setUnderline(isNew);
    SetItemFont(item, itemFont);
    SetItemBold(item, ticked);
    SetItemColor(item, ticked ? tickedColor_ : QColor());
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace nexo::mtp
