// Steps that reading and programming a unit, the head-end, a spare card and a card's window have in common.
// Which card types take a step, and in which order, is for each of those to say.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/card_record.h"

namespace nexo {

enum class FirmwareAdvice { Skip, Show };

// Into the slot's status.
CommandResult ReadCardState(DeviceLink& link, SlotId slot, FirmwareAdvice advice = FirmwareAdvice::Skip);

// DVB-to-PAL converters. The two reads note in the record that it holds the card's blocks.
bool ReadPalOptionBlocks(DeviceLink& link, SlotId slot);
bool ReadSoundStandardBlock(DeviceLink& link, SlotId slot);
// Blocks that never came from a card are fetched instead of written; the sound standard is then written back.
bool ProgramPalOptionBlocks(DeviceLink& link, SlotId slot);
bool ProgramSoundStandardBlock(DeviceLink& link, SlotId slot);
// The channel's setting and, when one was chosen, its service.
bool ProgramPalChannel(DeviceLink& link, SlotId slot, Channel channel);

// Multi-program FM cards: after the parameter block was read, makes it the first two programs.
void TakeFmProgramsFromParameters(CardRecord& card);

// Modulators: the network name, the outputs for a static cable NIT, and the settings that put them to use.
bool ProgramNetworkInformation(DeviceLink& link, SlotId slot, Progress& progress);

}  // namespace nexo
