// The table of a NIT's transport streams, as planned or as found on air.
#pragma once

#include <QTreeWidget>

#include "core/project/network_records.h"

namespace nexo {

class NitTable : public QTreeWidget {
public:
    NitTable();

    void ShowServices(std::vector<OutputServiceEntry> services);
    // In the order of the rows.
    const std::vector<OutputServiceEntry>& Services() const { return services_; }

    // Exchanges the selected row with the one `step` below it. False when there is none.
    bool MoveStaticNitRow(int step);

    QSize sizeHint() const override;

private:
    void ShowRow(int row);

    std::vector<OutputServiceEntry> services_;
};

}  // namespace nexo
