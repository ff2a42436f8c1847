// The whole configuration of one head-end, and what the program knows about the open project.
#pragma once

#include <bitset>
#include <map>
#include <vector>

#include "core/project/base_unit_record.h"
#include "core/project/bus_controller_record.h"
#include "core/project/card_streams.h"
#include "core/project/channel_plan.h"
#include "core/project/network_records.h"
#include "core/project/project_record.h"
#include "core/project/sat_programs.h"
#include "core/project/splitter_record.h"
#include "core/project/unit_status_record.h"
#include "platform/known_file.h"

namespace nexo {

// What a project file holds. Constructed, it has the defaults of a new project. A file is loaded into a
// scratch project, whose records then replace these in one move.
struct ProjectRecords {
    ProjectRecords();

    ProjectDataRecord projectData{};
    std::array<BaseUnitRecord, kMaxUnits> baseUnits{};
    std::array<BaseUnitInfoRecord, kMaxUnits> baseUnitInfo{};
    CardStreams cardStreams;
    BusControllerRecord busController{};
    std::array<SatIfSplitterRecord, kMaxSplitters> satIfSplitters{};
    Le32 outputSegmentCount;
    std::array<OutputSegmentName, kMaxOutputSegments> outputSegmentNames{};
    std::array<std::array<SegmentAssignment, kSlotsPerUnit>, kMaxUnits> outputSegmentAssignment{};
};

// The output levels that the user chose for a slot, and the card type they were chosen for.
struct LevelChoice {
    CardTypeCode type = 0;
    Byte subCode = 0;
    std::bitset<std::tuple_size_v<CardLevelBlock>> block;  // bytes of the card record's level block
    std::bitset<2> extensionOutputs;                       // levels of the two outputs in the stream record

    bool Any() const { return block.any() || extensionOutputs.any(); }
};

// What belongs to the open project but not to its file. A new project starts with these values.
struct ProjectState {
    QString projectPath;      // empty while the project is untitled
    KnownFile projectFile;    // the project file as this program last read or wrote it
    int currentBaseUnit = 0;  // the unit that the overview shows
    std::array<UnitStatusRecord, kMaxUnits> unitStatus{};
    std::vector<OutputServiceEntry> outputServices;
    std::array<SatProgramList, kMaxUnits> satPrograms;
    // The slots whose output levels the user chose in a level window since the card's levels were last
    // read. The file has no room for it: its byte of the card record says only whether the levels are the
    // card's, and no reader would know another value.
    std::map<SlotId, LevelChoice> chosenLevels;

    bool programmingUnlocked = false;
    bool remoteSupplyPending = false;
    bool busAddressSetupPending = false;
    bool replacementsActive = false;
    bool replaceStatusRead = false;  // the records show the replacements
    bool compareStampAtLogin = true;
    bool missingProgramNoteShown = true;
    bool importedProjectActive = false;
    bool useImportedSatDatabase = false;
};

class ProjectData : public ProjectRecords, public ProjectState {
public:
    ProjectData();

    // Starts a new, untitled and unmodified project.
    void ResetProjectData();

    // The project is modified when its records differ from those at the last MarkSaved(), window
    // positions aside. So an edit needs no bookkeeping, and none can forget it. Reads every record:
    // ask when it matters, not on every tick.
    bool IsModified() const;
    // For a device run that counts as a change even when it leaves the records as they were.
    void MarkModified() { markedModified_ = true; }
    void MarkSaved();

    bool IsUntitled() const { return projectPath.isEmpty(); }
    int UnitCount() const { return std::clamp<int>(projectData.unitCount, 0, kMaxUnits); }
    int SplitterCount() const { return std::min<int>(projectData.splitterCount, kMaxSplitters); }
    BusAddress AddressOf(int unit) const { return projectData.busAddress[unit]; }
    bool HasBusSystem() const { return projectData.busSystemPresent != 0; }
    bool IsControlledByTcp() const {
        return projectData.busSystemPresent == 1 && projectData.controlByTcp == 1;
    }

    // The slots that a unit of its type has, and those of all units in use.
    std::vector<SlotId> SlotsOf(int unit) const;
    std::vector<SlotId> AllSlots() const;

    CardRecord& Card(SlotId id) { return baseUnits[id.unit].card[id.slot]; }
    const CardRecord& Card(SlotId id) const { return baseUnits[id.unit].card[id.slot]; }
    CardTypeCode TypeOf(SlotId id) const { return Card(id).cardType; }
    CardStreamRecord& Stream(SlotId id) { return cardStreams[id]; }
    const CardStreamRecord& Stream(SlotId id) const { return cardStreams[id]; }
    SlotInfoEntry& SlotInfo(SlotId id) { return baseUnitInfo[id.unit].slotInfo[id.slot]; }
    const SlotInfoEntry& SlotInfo(SlotId id) const { return baseUnitInfo[id.unit].slotInfo[id.slot]; }
    SlotStatus& Status(SlotId id) { return unitStatus[id.unit].slot[id.slot]; }
    const SlotStatus& Status(SlotId id) const { return unitStatus[id.unit].slot[id.slot]; }

    // Levels that the user chose in a level window are the ones that every programming writes: no reading
    // again before a programming, nor of levels the project never had, puts the card's own back over them
    // (ChosenLevelsKept). A read of the card's levels replaces them, and so does another card type in the
    // slot. The levels that the user left as they were are read as before.
    //
    // The levels chosen for the card that the slot now holds, or none.
    const LevelChoice* ChosenLevels(SlotId id) const;
    // Adds the levels of `choice`, for the slot's card type.
    void ChooseLevels(SlotId id, LevelChoice choice);
    void ForgetChosenLevels(SlotId id) { chosenLevels.erase(id); }

    // These outlive a project.
    QString tvNormName = kDefaultTvNorm;
    ChannelPlan channelPlan = ChannelPlan::BuiltIn();
    std::vector<LcnEntryRecord> lcnTable;
    Byte lcnMode = 0;
    std::vector<ExternalQamChannelEntry> externalQamChannels;
    bool hexDisplay = false;  // identifiers are shown in hexadecimal
    int activeOutputTab = 0;  // the output last shown by the per-output pages of the transport-stream cards
    QString tsrFilePath;      // the TSR configuration file last chosen

private:
    std::size_t Fingerprint() const;

    std::size_t savedFingerprint_ = 0;
    bool markedModified_ = false;
};

}  // namespace nexo
