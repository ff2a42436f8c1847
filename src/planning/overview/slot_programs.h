// The programs that the overview offers for the two channels of a slot, and which of them each has.
#pragma once

#include <QStringList>

#include <map>

#include "core/project/project_data.h"

namespace nexo {

// Those that can be tuned to a program, and have nothing to show for channel B.
bool HasOneSatelliteProgram(CardTypeCode type);

struct ProgramList {
    QStringList names;
    std::optional<int> selected;
    bool enabled = false;
    bool selectedIsMissing = false;  // the satellite database lacks it, so it is listed as "?name?"
};

// A unit's satellite programs in the order of their names: sorted once for all of its sixteen lists.
class ProgramCatalog {
public:
    ProgramCatalog() = default;
    explicit ProgramCatalog(const SatProgramList& programs);

    // Changes nothing.
    ProgramList ListFor(const ProjectData& project, SlotId slot, Channel channel) const;

private:
    struct Entry {
        QString name;
        int input;
        SatProgramKind kind;
    };

    QStringList Receivable(const ProjectData& project, SlotId slot, Channel channel) const;

    std::vector<Entry> entries_;
    // The lists made so far, by the inputs that reach a slot and what its card receives: slots alike share
    // one list.
    mutable std::map<std::pair<unsigned long, int>, QStringList> lists_;
};

// Whether the unit's input switch keeps a SAT input from the first two slots, in favour of two others.
bool IsInputSwitchedAway(const BaseUnitRecord& unit, int slot, int input);

// Two names in the room of one, each without its remark in brackets: "First prog..| Second".
QString JoinProgramNames(const QString& first, const QString& second);

}  // namespace nexo
