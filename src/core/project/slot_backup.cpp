#include "core/project/slot_backup.h"

#include "core/project/card_stream_record.h"

namespace nexo {

SlotBackup::SlotBackup(ProjectData& project, SlotId slot)
    : project_(project), slot_(slot), card_(project.Card(slot)), info_(project.SlotInfo(slot)) {
    if (project.cardStreams.IsAllocated(slot))
        stream_ = std::make_unique<CardStreamRecord>(project.Stream(slot));
}

SlotBackup::~SlotBackup() = default;

void SlotBackup::Restore() const {
    project_.Card(slot_) = card_;
    project_.SlotInfo(slot_) = info_;
    if (stream_)
        project_.Stream(slot_) = *stream_;
    else
        project_.cardStreams.Clear(slot_);
}

}  // namespace nexo
