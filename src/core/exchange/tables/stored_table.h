// The configuration table in which the project file keeps a transport-stream card's settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/project/slot_id.h"

namespace nexo {

class ProjectData;

// Never fails, and is not limited to the size that a card takes. Like programming the card, it gives the
// settings that the card type doesn't offer their fixed values.
Bytes AssembleTsCardTable(ProjectData& project, SlotId slot);

// Parses the tables of one file into the scratch project that it is loaded into. A record that can't be
// taken is left out, and a value that its field can't hold is not taken: each is added to `leftOut`, e.g.
// "tag 69 output 1 / frequency: 1234500". Refused as a card's table is, one record would cost the whole
// project. ConfigTableSize tells where a table ends.
class StoredTableParser {
public:
    StoredTableParser();
    ~StoredTableParser();

    void Parse(ProjectData& project, SlotId slot, ByteView table, std::vector<std::string>& leftOut);

private:
    struct Trial;
    std::unique_ptr<Trial> trial_;  // made for the first table
};

}  // namespace nexo
