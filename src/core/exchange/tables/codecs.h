// One codec a tag: the layout of the record's value and where its fields are kept. config_table.cpp has
// the list that says which tag each serves.
#pragma once

#include "core/exchange/tables/record_io.h"
#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"

namespace nexo::codec {

struct Target {
    ProjectData& project;
    LiveReadings& live;
    SlotId slot;
    OutputScope scope = OutputScope::Everything;

    CardRecord& card = project.Card(slot);
    CardStreamRecord& stream = project.Stream(slot);
};

using Codec = void(RecordIo& io, const Target& target);

// card_codecs.cpp
Codec Mode, InputSources, Network, ProjectFilters, EndOfConfiguration, Restart, MtpMode, Encoder;

// channel_codecs.cpp
Codec SatelliteInput, CableInput, TerrestrialInput, AsiInput;
Codec RfOutput, CofdmOutput, AsiOutput, TranscoderOutput, ExtensionNames;

// routing_codecs.cpp
Codec RepetitionRates, SiConfig, ServiceFilter, PidFilter, PidRemap, ServiceRemap, CaSystemIds, OperatorIds;
Codec CamRouting, CamServices, DataRateLimit, PidRemapsInForce;

// status_codecs.cpp
Codec CardStatus, Logbook, ServiceInfo, PidInfo, SignalQuality, ExtendedSignalQuality, DataRates;

}  // namespace nexo::codec
