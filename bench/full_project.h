// The full project that the figures load, save and show: twenty base units of eight cards, among them every
// card type that has a window, read from the simulator as an installer would read them.
#pragma once

#include <QTemporaryDir>

#include "demo/workbench.h"
#include "simulator/head_end.h"
#include "simulator/servers.h"

namespace nexo::bench {

class FullProject {
public:
    // Built once for all figures.
    static FullProject& Get();

    demo::Workbench& Bench() { return bench_; }
    // The slot of each type's first card, in the order of the slots.
    const std::vector<SlotId>& SlotOfEachType() const { return slotOfEachType_; }
    // The full project as a file, for the program to start with.
    QString SavedPath() const { return bench_.folder.Path("full.ksx"); }

private:
    FullProject();

    sim::HeadEnd headEnd_;
    sim::SerialEndpoint line_{headEnd_};
    sim::PtyServer pty_{line_};
    QTemporaryDir home_;
    demo::Workbench bench_{home_.path(), QString::fromStdString(pty_.Path())};
    std::vector<SlotId> slotOfEachType_;
};

}  // namespace nexo::bench
