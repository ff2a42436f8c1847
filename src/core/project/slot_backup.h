// A copy of one slot's records, to put back when a read fails or the user declines its result.
#pragma once

#include <memory>
#include <optional>

#include "core/project/project_data.h"

namespace nexo {

class SlotBackup {
public:
    SlotBackup(ProjectData& project, SlotId slot);
    ~SlotBackup();

    void Restore() const;

    const CardRecord& Card() const { return card_; }

private:
    ProjectData& project_;
    SlotId slot_;
    CardRecord card_;
    SlotInfoEntry info_;
    std::unique_ptr<CardStreamRecord> stream_;
    std::optional<LevelChoice> levelChoice_;
};

}  // namespace nexo
