// The widget side of the check-box tree of services and components (service_check_tree.h): showing the
// marks of the live information in the items of a tree, and reading the boxes back.
#pragma once

#include <QFont>
#include <QTreeWidgetItem>

#include "cards/routing/service_check_tree.h"

namespace nexo {

// Sets the boxes and looks of `root`, its services by position and their components by position as `info`
// marks them. Items that the tree lacks are skipped; texts are the page's own.
void ShowServiceChecks(QTreeWidgetItem* root, const LiveServiceInfoRecord& info, const QFont& font);

// The look of a root whose boxes were just taken: passed, whatever its own box shows.
void ShowToggledRoot(QTreeWidgetItem* root, const LiveServiceInfoRecord& info, const QFont& font);

// The boxes under `root`, as the user left them.
RoutingChecks ReadServiceChecks(const QTreeWidgetItem* root);

}  // namespace nexo
