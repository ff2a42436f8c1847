// The configuration table in which the project file keeps a transport-stream card's settings.
#pragma once

#include "core/project/slot_id.h"

namespace nexo {

class ProjectData;

// Never fails, and is not limited to the size that a card takes. Like programming the card, it gives the
// settings that the card type doesn't offer their fixed values.
Bytes AssembleTsCardTable(ProjectData& project, SlotId slot);

// For the scratch project that a file is loaded into: a malformed table is refused, but may have been
// stored in part. ConfigTableSize tells where a table ends.
[[nodiscard]] bool ParseTsCardTable(ProjectData& project, SlotId slot, ByteView table);

}  // namespace nexo
