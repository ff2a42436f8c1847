// What each version of the project file holds, and how the older ones become today's records.
#pragma once

#include "core/files/project_sections.h"
#include "core/project/project_data.h"

namespace nexo::ksx {

constexpr char kCurrentVersion = 'V';
// A unit's section ends with the first two bytes of its first card.
constexpr std::size_t kUnitSectionSize = offsetof(BaseUnitRecord, card) + 2;

struct Format {
    SectionSize project;
    SectionSize unit;
    SectionSize card;
    std::optional<SectionSize> busController;
    bool hasSplittersAndSegments;
    bool hasUnitInfo;
};

// Nothing for a version that we can't read.
std::optional<Format> FormatOf(char version);

// Each takes a record as the file of that version has it.
void ConvertProjectRecord(ProjectDataRecord& record);
void ConvertCard(CardRecord& card, char version);
void ConvertBusController(BusControllerRecord& controller, char version);

// The oldest files are not overwritten: the project is saved beside them.
QString PathForSaving(const QString& path, char version);

// Older programs stored their German defaults.
void RepairDefaultTexts(BaseUnitRecord& unit);

}  // namespace nexo::ksx
