// Which records make up the configuration of each transport-stream card, and in which order they travel.
#pragma once

#include <vector>

#include "core/exchange/tables/table_item.h"
#include "core/project/stream_settings.h"

namespace nexo {

enum class TableUse { Read, Write, Save };

// The mode block tells which inputs the card has and whether it has CAMs, so a read must fetch it before it
// asks for the sequence, which then doesn't hold it again.
std::vector<TableItem> ConfigurationSequence(CardTypeCode type, const ModeBlock& mode, TableUse use);

// These cards take each record as a table of its own, and the head-end's outputs by parameter group.
inline constexpr CardTypeSet HasBasicTables = IsAvEncoderCard | CardTypeSet{{149, 156}};

// Its outputs are ASI, without a level.
inline constexpr CardTypeSet HasOnlyAsiOutputs{196};

// They keep their output levels in the output records of their tables, where the level window also trims
// them on the device: not in a level group.
inline constexpr CardTypeSet HasLevelsInOutputRecords = IsStreamCard - IsQuadTcCard - HasOnlyAsiOutputs;

// The outputs whose levels have to be read before the card is first programmed.
int LevelOutputCount(CardTypeCode type);

// The record that holds the level of an output: the one in which the card keeps that output's settings.
TableItem OutputLevelRecord(CardTypeCode type, int output);

}  // namespace nexo
