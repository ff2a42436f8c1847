/*
 * Carries the marks of the live information into tree items and the user's boxes back out.
 * ShowServiceChecks sets box and look together through Show, and ReadServiceChecks returns the
 * boxes by position, so the items have to stand in the same order as the services and their
 * components.
 */
#include "cards/routing/service_check_tree_items.h"

#include "cards/routing/ts_page_helpers.h"

namespace nexo {
namespace {

// Passed items are green and bold, darker where their components differ from them; dropped ones are plain.
void Show(QTreeWidgetItem* item, const QFont& font, bool checked, const ItemLook& look) {
    // Changing the box or the style can make the tree emit itemChanged, so a caller that listens
    // for the user's clicks has to ignore that signal meanwhile.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    SetTreeItemStyle(item, font, {.marked = look.passed, .underline = look.underline, .mixed = look.marked});
}

bool IsChecked(const QTreeWidgetItem* item) {
    return item->checkState(0) == Qt::Checked;
}

}  // namespace

void ShowServiceChecks(QTreeWidgetItem* root, const LiveServiceInfoRecord& info, const QFont& font) {
    Show(root, font, info.passed, RootLook(info));
    // The smaller count limits the walk: with 3 items and 5 services only the first 3 are set, and
    // child() is not asked for an item that does not exist.
    const int services = std::min<int>(root->childCount(), std::ssize(info.services));
    for (int s = 0; s < services; ++s) {
        const LiveServiceEntry& service = info.services[s];
        QTreeWidgetItem* item = root->child(s);
        const int components = std::min<int>(item->childCount(), std::ssize(service.pids));
        for (int k = 0; k < components; ++k)
            Show(item->child(k), font, PassesComponent(service.pids[k]), ComponentLook(service.pids[k]));
        Show(item, font, service.passed, ServiceLook(service));
    }
}

void ShowToggledRoot(QTreeWidgetItem* root, const LiveServiceInfoRecord& info, const QFont& font) {
    SetTreeItemStyle(root, font, {.marked = true, .underline = RootLook(info).underline, .mixed = false});
}

RoutingChecks ReadServiceChecks(const QTreeWidgetItem* root) {
    RoutingChecks checks{.root = IsChecked(root), .services = {}};
    for (int s = 0; s < root->childCount(); ++s) {
        const QTreeWidgetItem* service = root->child(s);
        // Unticked items get an entry as well, so that positions keep matching the live
        // information.
        ServiceChecks& shown = checks.services.emplace_back();
        shown.service = IsChecked(service);
        for (int k = 0; k < service->childCount(); ++k)
            shown.components.push_back(IsChecked(service->child(k)));
    }
    return checks;
}

}  // namespace nexo
