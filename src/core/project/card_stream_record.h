// Everything a transport-stream card holds beyond its CardRecord. At 480 KB it belongs on the heap.
#pragma once

#include "core/project/stream_routing.h"
#include "core/project/stream_settings.h"
#include "core/project/transcoder_records.h"

namespace nexo {

// Indexed [output][input].
template <typename T>
using PerRoute = PerOutput<PerInput<T>>;

enum class StreamRecordFlag : Byte { TableParsed = 0x02 };

struct CardStreamRecord {
    // The project file keeps this many bytes from the start as they are, and the rest as a table.
    static constexpr std::size_t kHeaderSize = 504;

    Flags<StreamRecordFlag> flags;
    Reserved<3> spare1;
    PerInput<ReceivedIdsRecord> receivedIds;
    PerOutput<OutputIdOverrideRecord> idOverride;
    Reserved<4> spare2;
    ModeBlock mode;
    PerInput<Flags<InputFlag>> inputFlags;
    PerInput<InputTuningRecord> tuning;
    Reserved<2> spare3;
    PerOutput<OutputControlRecord> output;
    PerOutput<RepetitionRateRecord> repetitionRates;
    PerOutput<SiConfigRecord> siConfig;

    PerRoute<ServiceFilterRecord> serviceFilter;
    PerRoute<PidFilterRecord> pidFilter;
    PerRoute<PidRemapRecord> pidRemap;
    PerRoute<ServiceRemapRecord> serviceRemap;
    PerRoute<CaSystemIdSelectRecord> caSystemIds;
    PerRoute<OperatorIdListRecord> operatorIds;

    // Of these three only the entries from kFirstExtensionChannel on are used.
    PerInput<ExtendedInputRecord> extensionInput;
    PerOutput<OutputRfRecord> extensionOutput;
    PerOutput<ExtendedInputStreamNames> extensionNames;

    PerRoute<CamRoutingRecord> camRouting;  // [0][0] for the first CAM, [1][1] for the second
    TranscoderSettings transcoder;
    AvEncoderRecord encoder;
    CamInfoRecord camInfo;
    PerOutput<DataRateLimitRecord> dataRateLimit;
    Reserved<4> spare4;
};

static_assert(Record<CardStreamRecord> && sizeof(CardStreamRecord) == 479928);
NEXO_FIELD_AT(CardStreamRecord, receivedIds, 0x08 - offsetof(ReceivedIdsRecord, tsId));
NEXO_FIELD_AT(CardStreamRecord, idOverride, 0x24);
NEXO_FIELD_AT(CardStreamRecord, mode, 0x48);
NEXO_FIELD_AT(CardStreamRecord, inputFlags, 0x4E);
NEXO_FIELD_AT(CardStreamRecord, tuning, 0x56);
NEXO_FIELD_AT(CardStreamRecord, output, 0xC8);
NEXO_FIELD_AT(CardStreamRecord, repetitionRates, 0xE8);
NEXO_FIELD_AT(CardStreamRecord, siConfig, 0x148);
NEXO_FIELD_AT(CardStreamRecord, serviceFilter, CardStreamRecord::kHeaderSize);
NEXO_FIELD_AT(CardStreamRecord, pidFilter, 0x42278);
NEXO_FIELD_AT(CardStreamRecord, pidRemap, 0x44278);
NEXO_FIELD_AT(CardStreamRecord, serviceRemap, 0x48258);
NEXO_FIELD_AT(CardStreamRecord, caSystemIds, 0x4A278);
NEXO_FIELD_AT(CardStreamRecord, operatorIds, 0x4A498);
NEXO_FIELD_AT(CardStreamRecord, extensionInput, 0x4A8B8);
NEXO_FIELD_AT(CardStreamRecord, extensionOutput, 0x4A8D0);
NEXO_FIELD_AT(CardStreamRecord, extensionNames, 0x4A8E8);
NEXO_FIELD_AT(CardStreamRecord, camRouting, 0x4ABF0);
NEXO_FIELD_AT(CardStreamRecord, transcoder, 0x744B0);
NEXO_FIELD_AT(CardStreamRecord, encoder, 0x74B40);
NEXO_FIELD_AT(CardStreamRecord, camInfo, 0x74B94);
NEXO_FIELD_AT(CardStreamRecord, dataRateLimit, 0x75114);

}  // namespace nexo
