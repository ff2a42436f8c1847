/*
 * Sets up, resets and watches the open project. A change is noticed by comparing a hash of the
 * records with the one taken at the last MarkSaved(), so undoing an edit by hand makes the project
 * unmodified again. The file also keeps the user's chosen levels, tied to the card type in the
 * slot, and lists the slots in use, which the hash relies on too.
 */
#include "core/project/project_data.h"

#include <QHashFunctions>

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

void HashInto(std::size_t& hash, const Record auto& record) {
    // The hash so far seeds the next step, so the order of the calls is part of the result.
    hash = qHashMulti(hash, qHashBits(&record, sizeof(record), 1));
}

}  // namespace

ProjectRecords::ProjectRecords() {
    projectData.busAddress.fill(kUnassignedAddress);
    for (BaseUnitRecord& unit : baseUnits)
        unit.unitType = BaseUnitType::Lisse;
    busController.controllerType = BusControllerType::Kobo2;
}

ProjectData::ProjectData() {
    MarkSaved();
}

void ProjectData::ResetProjectData() {
    // Assigning the two bases alone leaves ProjectData's own members, such as the channel plan,
    // untouched. MarkSaved() has to follow, or the old hash would show the new project as
    // modified.
    static_cast<ProjectRecords&>(*this) = {};
    static_cast<ProjectState&>(*this) = {};
    MarkSaved();
}

bool ProjectData::IsModified() const {
    return markedModified_ || Fingerprint() != savedFingerprint_;
}

void ProjectData::MarkSaved() {
    markedModified_ = false;
    savedFingerprint_ = Fingerprint();
}

const LevelChoice* ProjectData::ChosenLevels(SlotId id) const {
    const auto choice = chosenLevels.find(id);
    // A choice made for another card type stays in the map but counts as none.
    if (choice == chosenLevels.end() || !Card(id).HasType(choice->second.type, choice->second.subCode))
        return nullptr;
    return &choice->second;
}

void ProjectData::ChooseLevels(SlotId id, LevelChoice choice) {
    // Earlier choices for the same card add up: byte 0 now and byte 2 later leave both marked.
    // This must precede the storing below, which replaces the entry.
    if (const LevelChoice* before = ChosenLevels(id)) {
        choice.block |= before->block;
        choice.extensionOutputs |= before->extensionOutputs;
    }
    choice.type = Card(id).cardType;
    choice.subCode = Card(id).typeSubCode;
    if (choice.Any())
        chosenLevels[id] = choice;
}

std::vector<SlotId> ProjectData::SlotsOf(int unit) const {
    std::vector<SlotId> ids;
    for (int slot = 0; slot < SlotCount(baseUnits[unit].unitType); ++slot)
        ids.push_back({unit, slot});
    return ids;
}

std::vector<SlotId> ProjectData::AllSlots() const {
    std::vector<SlotId> ids;
    for (int unit = 0; unit < UnitCount(); ++unit)
        std::ranges::copy(SlotsOf(unit), std::back_inserter(ids));
    return ids;
}

std::size_t ProjectData::Fingerprint() const {
    ProjectDataRecord withoutWindows = projectData;
    withoutWindows.windows = {};
    // Saving sets these two.
    withoutWindows.formatVersion = 0;
    withoutWindows.saveStamp = 0;

    std::size_t hash = 0;
    HashInto(hash, withoutWindows);
    HashInto(hash, baseUnits);
    HashInto(hash, baseUnitInfo);
    HashInto(hash, busController);
    HashInto(hash, satIfSplitters);
    HashInto(hash, outputSegmentCount);
    HashInto(hash, outputSegmentNames);
    HashInto(hash, outputSegmentAssignment);
    for (const SlotId slot : AllSlots()) {
        // Stream records of other card types are left out, so leftovers in them don't make the
        // project modified.
        if (IsStreamCard(TypeOf(slot)))
            HashInto(hash, Stream(slot));
    }
    return hash;
}

}  // namespace nexo
