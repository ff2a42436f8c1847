// The numbered groups in which cards exchange the settings that don't fit their parameter block.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

// Card families give some codes different meanings, so a group goes by what it does. Two codes: those of
// channel A and B.
enum class ParameterGroup {
    // QAM and COFDM modulators
    ReadProgramFilter,     // 10, 21; with the PID remapping
    WriteProgramFilter,    // 11, 22
    ReadPidFilter,         // 12, for either channel
    WritePidFilter,        // 13, for either channel
    ReadCaDescriptor,      // 44
    WriteCaDescriptor,     // 43
    ReadNetworkSettings,   // 36; replaces the project's NIT flags and network ID
    WriteNetworkSettings,  // 35; the value is the number of output services written before

    // DVB-to-PAL converters
    ReadChannelSetting,     // 20, A0
    WriteChannelSetting,    // 21, A1
    ReadServiceName,        // 05, 85
    ReadServiceInfo,        // 06, 86
    ReadServiceSelection,   // 12, 92
    WriteServiceSelection,  // 11, 91
    ReadPalOptions,         // 22
    WritePalOptions,        // 23
    ReadSecondPalOptions,   // 24
    WriteSecondPalOptions,  // 25
    ReadSoundStandard,      // AA
    WriteSoundStandard,     // AB

    // Analogue and audio twins
    ReadAnalogOptions,   // A0
    WriteAnalogOptions,  // A1
    ReadRds,             // B0, B1; on the DVB converters 26, A6
    WriteRds,            // B2, B3; on the DVB converters 27, A7

    // Into the live readings
    ReadSignalQuality,   // 46, C6; channel A's reply covers both channels of most twins
    ResetSignalQuality,  // the same, and restarts the count of packet errors
    ReadCardClock,       // A2

    WriteControlByte,  // E0; with a value
};

// Builds the request from the project and stores the reply in it. A group that the slot's card type or
// firmware doesn't have is skipped, which counts as success.
bool ExchangeParameterGroup(DeviceLink& link, SlotId slot, ParameterGroup group,
                            Channel channel = Channel::A);
bool ExchangeParameterGroup(DeviceLink& link, SlotId slot, ParameterGroup group, int value);

struct FifoStatistics {
    int peakBytes = 0;
    int lostPackets = 0;
    int fillBytes = 0;
};

// Group 48 of the twin-4 card without the MTP function.
std::optional<FifoStatistics> ReadFifoStatistics(DeviceLink& link, SlotId slot);

}  // namespace nexo
