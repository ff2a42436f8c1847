#include "core/exchange/tables/ts_card_tables.h"

#include "core/exchange/groups/network_groups.h"
#include "core/exchange/output_services.h"
#include "core/exchange/service_filters.h"
#include "core/exchange/stream_defaults.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/project/chosen_levels.h"

namespace nexo {
namespace {

std::vector<TableItem> SequenceOf(const ProjectData& project, SlotId slot, TableUse use) {
    return ConfigurationSequence(project.TypeOf(slot), project.Stream(slot).mode, use);
}

// Only the levels of the output records. A read that breaks off leaves the levels marked as they were.
//
// A COFDM card keeps its outputs, and so their levels, in COFDM output records, also when it is first
// programmed: asked for the record of a QAM output instead, it answers with another record, whose last byte
// would be taken for the level and then written over the level set on the card.
CommandResult ReadTableLevels(DeviceLink& link, SlotId slot, Progress& progress) {
    const CardTypeCode type = link.project.TypeOf(slot);
    TableExchange tables(link, slot);
    for (int output = 0; output < LevelOutputCount(type); ++output) {
        if (const CommandResult result = tables.Read(TableClass::Configuration,
                                                     OutputLevelRecord(type, output), OutputScope::LevelOnly);
            result.Failed())
            return result;
        progress.StepProgressBelow();
    }
    return {};
}

// Before programming: what the card has, but the levels that the user chose in a level window.
CommandResult ReadLevelsKeepingChosen(DeviceLink& link, SlotId slot, Progress& progress) {
    const ChosenLevelsKept chosen(link.project, slot);
    return ReadTableLevels(link, slot, progress);
}

// The output records carry the levels, which are set on site. Programming must not overwrite them with those
// of a project that never saw the card.
CommandResult ReadUnknownLevels(DeviceLink& link, SlotId slot, Progress& progress) {
    return link.project.Card(slot).parametersRead != 0 ? CommandResult{}
                                                       : ReadLevelsKeepingChosen(link, slot, progress);
}

CommandResult WriteRecordByRecord(DeviceLink& link, SlotId slot, Progress& progress) {
    TableExchange tables(link, slot);
    for (const TableItem item : SequenceOf(link.project, slot, TableUse::Write)) {
        if (const CommandResult result = tables.Write(TableClass::Configuration, item); result.Failed())
            return result;
        progress.StepProgressBelow();
    }
    return {};
}

// The bar steps once more before the encoder's own record, the last one, and not after each table.
CommandResult WriteEncoderRecords(DeviceLink& link, SlotId slot, Progress& progress) {
    TableExchange tables(link, slot);
    for (const TableItem item : SequenceOf(link.project, slot, TableUse::Write)) {
        if (item.tag == TableTag::Encoder)
            progress.StepProgressBelow();
        if (const CommandResult result = tables.Write(TableClass::Configuration, item); result.Failed())
            return result;
    }
    return {};
}

CommandResult WriteAsOneTable(DeviceLink& link, SlotId slot) {
    const std::vector<TableItem> items = SequenceOf(link.project, slot, TableUse::Write);
    const bool sendsFilters = std::ranges::count(items, TableTag::ProjectServiceFilters, &TableItem::tag) > 0;
    if (sendsFilters && !CountProjectServiceFilters(link.project, link.prompter, slot))
        return CommandResult::Failure;
    return TableExchange(link, slot).Write(TableClass::Configuration, items);
}

}  // namespace

// The bar steps before each read after the first, five times, as the routine that reads the tables has it;
// the AV encoder window's own account ("after each table", six times) would differ only in its last step,
// which the window's next position covers at once, and every card window that reads tables shares this.
CommandResult ReadTsCardTables(DeviceLink& link, SlotId slot, Progress& progress) {
    if (!IsStreamCard(link.project.TypeOf(slot)))
        return {};
    TableExchange tables(link, slot);
    if (const auto result = tables.Read(TableClass::Configuration, {TableTag::ModeBlock}); result.Failed())
        return result;
    for (const TableItem item : SequenceOf(link.project, slot, TableUse::Read)) {
        progress.StepProgressBelow();
        if (const CommandResult result = tables.Read(TableClass::Configuration, item); result.Failed())
            return result;
    }
    progress.StepProgressBelow();
    return ReadStatusTable(link, slot);
}

CommandResult RereadKnownTableLevels(DeviceLink& link, SlotId slot, Progress& progress) {
    return link.project.Card(slot).parametersRead == 0 ? CommandResult{}
                                                       : ReadLevelsKeepingChosen(link, slot, progress);
}

CommandResult WriteTsCardTables(DeviceLink& link, SlotId slot, Progress& progress) {
    ProjectData& project = link.project;
    const CardTypeCode type = project.TypeOf(slot);
    if (!IsStreamCard(type))
        return {};
    ApplyFixedStreamSettings(project.Stream(slot), type);
    if (HasBasicTables(type) && UsesStaticNit(project.projectData) && !WriteOutputServiceList(link, slot))
        return CommandResult::Failure;
    const bool encoder = IsAvEncoderCard(type);
    if (encoder)
        progress.StepProgressBelow();  // the service list is done with, sent or not
    if (const CommandResult result = ReadUnknownLevels(link, slot, progress); result.Failed())
        return result;
    if (encoder)
        return WriteEncoderRecords(link, slot, progress);
    return HasBasicTables(type) ? WriteRecordByRecord(link, slot, progress) : WriteAsOneTable(link, slot);
}

}  // namespace nexo
