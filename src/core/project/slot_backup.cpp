/*
 * Copies a slot's card record, slot info, stream record and chosen levels on construction; Restore
 * writes them back and removes a stream record or level choice that the slot did not have then.
 */
#include "core/project/slot_backup.h"

#include "core/project/card_stream_record.h"

namespace nexo {

SlotBackup::SlotBackup(ProjectData& project, SlotId slot)
    : project_(project), slot_(slot), card_(project.Card(slot)), info_(project.SlotInfo(slot)) {
    // Left null for a slot without a stream record, which Restore takes as the order to clear.
    if (project.cardStreams.IsAllocated(slot))
        stream_ = std::make_unique<CardStreamRecord>(project.Stream(slot));
    if (const auto choice = project.chosenLevels.find(slot); choice != project.chosenLevels.end())
        levelChoice_ = choice->second;
}

SlotBackup::~SlotBackup() = default;

void SlotBackup::Restore() const {
    project_.Card(slot_) = card_;
    project_.SlotInfo(slot_) = info_;
    if (stream_)
        project_.Stream(slot_) = *stream_;
    else
        project_.cardStreams.Clear(slot_);
    if (levelChoice_)
        project_.chosenLevels[slot_] = *levelChoice_;
    else
        project_.ForgetChosenLevels(slot_);
}

}  // namespace nexo
