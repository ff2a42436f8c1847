// A transport-stream card's inputs and outputs by index, wherever their fields are kept: the first two in
// the card record, the extension channels in the stream record.
#pragma once

#include "core/project/card_stream_record.h"

namespace nexo {

constexpr bool IsExtensionChannel(int index) {
    return index >= kFirstExtensionChannel;
}

// Of the first two inputs or outputs.
constexpr Channel ChannelAt(int index) {
    return kBothChannels[index];
}

struct StreamInputFields {
    ProgramName& name;
    Bcd4& frequency;
    Bcd4& symbolRate;
    CodeRateCode& codeRate;
    Le16& tsId;
    Le16& onId;
};

struct StreamOutputFields {
    ChannelName& channelName;
    Bcd4& frequency;
    Bcd4& symbolRate;
    ModulationByte& modulation;
    Byte& level;  // tenths of a dB below 0 dB
};

StreamInputFields StreamInput(CardRecord& card, CardStreamRecord& stream, int input);
StreamOutputFields StreamOutput(CardRecord& card, CardStreamRecord& stream, int output);

// The names of the services that an output channel sends.
StreamNames& StreamProgramNames(CardRecord& card, CardStreamRecord& stream, int output);

inline constexpr CardTypeSet HasOutputTilt{122, {149, 156}};

// Signed tenths of a dB.
Byte& OutputTilt(CardRecord& card, int output);

// What a COFDM modulator keeps in place of a modulation code and a symbol rate.
struct CofdmSettings {
    int bandwidth = 0;      // 0 = 8 MHz, 1 = 7 MHz, 2 = 6 MHz
    int constellation = 0;  // 0 QPSK, 1 16 QAM, 2 64 QAM
    int codeRate = 0;       // 0 = 1/2, 1 = 2/3, 2 = 3/4, 3 = 5/6, 4 = 7/8
    int guardInterval = 0;  // 0 = 1/32, 1 = 1/16, 2 = 1/8, 3 = 1/4
};

CofdmSettings CofdmSettingsOf(const CardRecord& card, Channel channel);
void SetCofdmSettings(CardRecord& card, Channel channel, const CofdmSettings& settings);

}  // namespace nexo
