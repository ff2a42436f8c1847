#include "core/exchange/tables/stored_table.h"

#include "core/exchange/stream_defaults.h"
#include "core/exchange/tables/config_table.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"

namespace nexo {
namespace {

// For readers of the file that don't parse its XML: the last output's names list the service of each decoder,
// and after them the decoders' inputs as four digits. The four XML inputs that this block names are read as
// the four decoders: each of them holds a name of 21 characters and an input selection, which the block's
// layout asks for, while the card's tuner inputs keep no name.
void ListDecoderServices(CardStreamRecord& stream) {
    StreamNames& names = stream.extensionNames.back().streamNames;
    std::string inputs;
    for (int i = 0; i < kTcOutputs; ++i) {
        const TcDecoderOptionRecord& decoder = stream.transcoder.decoders[i];
        names[i] = decoder.serviceName;
        inputs += static_cast<char>('0' + decoder.flags.Field(TcDecoderFlag::InputSelection) % 4);
    }
    names[kTcOutputs].SetBytes(inputs);
}

}  // namespace

Bytes AssembleTsCardTable(ProjectData& project, SlotId slot) {
    const CardTypeCode type = project.TypeOf(slot);
    CardStreamRecord& stream = project.Stream(slot);
    ApplyFixedStreamSettings(stream, type);
    if (IsQuadTcCard(type))
        ListDecoderServices(stream);
    LiveReadings unused;
    return BuildConfigTable(project, unused, slot, TableClass::Configuration,
                            ConfigurationSequence(type, stream.mode, TableUse::Save));
}

struct StoredTableParser::Trial {
    ProjectData project;
    LiveReadings live;
    CardRecord card{};
    CardStreamRecord& stream = project.Stream({0, 0});
    LiveReadings unused;  // what a file's table can't have, in the project it is loaded into
};

StoredTableParser::StoredTableParser() = default;
StoredTableParser::~StoredTableParser() = default;

void StoredTableParser::Parse(ProjectData& project, SlotId slot, ByteView table,
                              std::vector<std::string>& leftOut) {
    if (!trial_)
        trial_ = std::make_unique<Trial>();
    Trial& trial = *trial_;
    ParseStoredConfigTable(project, trial.unused, slot, table,
                           {trial.project, trial.live, trial.card, trial.stream}, leftOut);
}

}  // namespace nexo
