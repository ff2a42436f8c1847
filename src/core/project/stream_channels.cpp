/*
 * Gives access to a transport-stream card's channels by index: 0 and 1 lead to the card record,
 * the extension channels to the stream record. The stream functions return references into those
 * records, so writing through them changes the records, which must outlive the result. The COFDM
 * functions instead copy four small settings out of, and back into, the modulation byte and the
 * high byte of the output symbol rate.
 */
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

// Places in the card's level block.
constexpr int kSecondLevel = 5;
constexpr int kSecondLevelOfQuadSf = 1;
constexpr int kFirstTilt = 4;

// Modulation 0x12 reads as bandwidth 1 (7 MHz) and constellation 2 (64 QAM).
enum class CofdmMode : Byte { Constellation = 0x03, Bandwidth = 0x70 };
enum class CofdmCoding : Byte { CodeRate = 0x07, GuardInterval = 0x30 };

// The result is a copy, so changed bits must be written back to the record.
template <typename Flag>
Flags<Flag> FlagsFrom(Byte bits) {
    Flags<Flag> flags;
    flags.SetRaw(bits);
    return flags;
}

Byte& LevelOf(CardRecord& card, Channel channel) {
    if (channel == Channel::A)
        return card.levels.front();
    return card.levels[IsQuadSfCard(card.cardType) ? kSecondLevelOfQuadSf : kSecondLevel];
}

}  // namespace

StreamInputFields StreamInput(CardRecord& card, CardStreamRecord& stream, int input) {
    if (IsExtensionChannel(input)) {
        InputTuningRecord& tuning = stream.tuning[input];
        ExtendedInputRecord& rf = stream.extensionInput[input];
        return {tuning.name, rf.frequency, rf.symbolRate, rf.codeRate, tuning.tsId, tuning.onId};
    }
    // The members of this local refer into the card record, so the references returned stay valid
    // after it is gone.
    const ChannelFields own = card[ChannelAt(input)];
    return {own.programName, own.inputFrequency, own.inputSymbolRate, own.codeRate, own.tsId, own.onId};
}

StreamNames& StreamProgramNames(CardRecord& card, CardStreamRecord& stream, int output) {
    if (IsExtensionChannel(output))
        return stream.extensionNames[output].streamNames;
    return card[ChannelAt(output)].streamNames;
}

StreamOutputFields StreamOutput(CardRecord& card, CardStreamRecord& stream, int output) {
    if (IsExtensionChannel(output)) {
        OutputRfRecord& rf = stream.extensionOutput[output];
        return {stream.extensionNames[output].channelName, rf.frequency, rf.symbolRate, rf.modulation,
                rf.level};
    }
    const ChannelFields own = card[ChannelAt(output)];
    return {own.channelName, own.outputFrequency, own.outputSymbolRate, own.modulation,
            LevelOf(card, ChannelAt(output))};
}

// Outputs 0 to 3 map to places 4 to 7. LevelOf keeps channel B's level in place 5 on cards other
// than quad SF, so ask only for types in HasOutputTilt.
Byte& OutputTilt(CardRecord& card, int output) {
    return card.levels[kFirstTilt + output];
}

CofdmSettings CofdmSettingsOf(const CardRecord& card, Channel channel) {
    const auto mode = FlagsFrom<CofdmMode>(card[channel].modulation.Raw());
    const auto coding = FlagsFrom<CofdmCoding>(card[channel].outputSymbolRate.High());
    return {.bandwidth = mode.Field(CofdmMode::Bandwidth),
            .constellation = mode.Field(CofdmMode::Constellation),
            .codeRate = coding.Field(CofdmCoding::CodeRate),
            .guardInterval = coding.Field(CofdmCoding::GuardInterval)};
}

void SetCofdmSettings(CardRecord& card, Channel channel, const CofdmSettings& settings) {
    const ChannelFields fields = card[channel];

    // Starts from the stored byte so that bits outside the two fields survive.
    auto mode = FlagsFrom<CofdmMode>(fields.modulation.Raw());
    mode.SetField(CofdmMode::Bandwidth, settings.bandwidth);
    mode.SetField(CofdmMode::Constellation, settings.constellation);
    fields.modulation.SetRaw(mode.Raw());

    auto coding = FlagsFrom<CofdmCoding>(fields.outputSymbolRate.High());
    coding.SetField(CofdmCoding::CodeRate, settings.codeRate);
    coding.SetField(CofdmCoding::GuardInterval, settings.guardInterval);
    // Only the high byte carries COFDM settings; the low byte is put back as it was. Code rate 1
    // with guard interval 2 sets the field bits to 0x21.
    fields.outputSymbolRate = {coding.Raw(), fields.outputSymbolRate.Low()};
}

}  // namespace nexo
