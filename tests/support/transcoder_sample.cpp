/*
 * Fills a slot's card record and stream record with sample settings for one transcoder type. Many
 * values depend on the channel's index, so that a mix-up of two channels changes the result.
 * Channels below kFirstExtensionChannel keep part of their settings in the card record, the later
 * ones in the stream record. The helpers read the type back from the card, so it has to be stored
 * before they run.
 */
#include "support/transcoder_sample.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

void FillInput(CardRecord& card, CardStreamRecord& stream, int i) {
    // Takes the fields by reference, so that both storage places get the same values. Input 1 gets
    // the name "A&B ü<", frequency 1237, tsId 1080 and onId 40001. The onId is above 32767, so
    // reading it as a signed 16-bit number would show.
    const auto fill = [&](ProgramName& name, Bcd4& frequency, Bcd4& symbolRate, Le16& tsId, Le16& onId) {
        name.Set("A&B ü" + QString(i, '<'));
        frequency = Bcd4::FromInt(1236 + i);
        symbolRate = Bcd4::FromInt(IsMultiStandardTcCard(card.cardType) ? 1800 : 2750 + i);
        tsId = 1079 + i;
        onId = 40000 + i;
    };
    if (i < kFirstExtensionChannel) {
        const ChannelFields channel = card[kBothChannels[i]];
        fill(channel.programName, channel.inputFrequency, channel.inputSymbolRate, channel.tsId,
             channel.onId);
        channel.inputSelect = 5 + i;
    } else {
        InputTuningRecord& tuning = stream.tuning[i];
        fill(tuning.name, stream.extensionInput[i].frequency, stream.extensionInput[i].symbolRate,
             tuning.tsId, tuning.onId);
    }
    stream.inputFlags[i].Set(InputFlag::Active);
    stream.inputFlags[i].SetField(InputFlag::SearchMode, 1);
    if (IsMultiStandardTcCard(card.cardType))
        stream.mode.input[i].SetStandard(i == 0 ? InputStandardCode::DvbT : InputStandardCode::DvbT2);
    if (IsFourInputTcCard(card.cardType)) {
        // Runs against the index: inputs 0 to 3 get 3 to 0, so none has its own number. The source
        // is in the stream's tuning record even for the inputs whose name is in the card.
        stream.inputFlags[i].SetField(InputFlag::CardInput, 3 - i);
        stream.tuning[i].source.SetRaw(16 - i);
    }
}

void FillOutput(CardRecord& card, CardStreamRecord& stream, int i) {
    TcOutputRecord& output = stream.transcoder.outputs[i];
    const bool filter = HasTcRfFilter(card.cardType);
    if (i < kFirstExtensionChannel) {
        const ChannelFields channel = card[kBothChannels[i]];
        channel.channelName.Set(QString("K %1").arg(21 + i));
        channel.outputFrequency = Bcd4::FromInt(4712 + 80 * i);
        // Output 1 is the one that is switched off. These two flags have the opposite sense of
        // Active and RfFilter in the branch below, hence the negated filter.
        channel.flags.Set(ChannelFlag::SwitchedOff, i == 1);
        channel.flags.Set(ChannelFlag::RfFilterOff, !filter);
    } else {
        stream.extensionNames[i].channelName.Set(QString("K %1").arg(21 + i));
        output.pictureCarrier = Bcd4::FromInt(4712 + 80 * i);
        stream.output[i].flags.Set(OutputFlag::Active);
        stream.output[i].flags.Set(OutputFlag::RfFilter, filter);
    }
    // The levels of the extension outputs are in the card too, at the places that the index table
    // gives: outputs 0 to 3 get 5 to 8.
    card.levels[kTcLevelIndexes[i]] = 5 + i;
    output.tvNorm = TcTvNorm::Secam;
    // The cast checks nothing, so 2 + i has to stay a valid mode for the highest output, where it
    // is 5.
    output.SetAudioMode(static_cast<TcAudioMode>(2 + i));
    output.deviationCodes = {17, 26};
    output.soundStandard = TcSoundStandard::Nicam;
    output.soundCarrierMHz = {5.85, 5.7421875};
    output.soundCarrierLevels = {-132, -201};
}

// The PIDs differ from one another but are the same for each decoder; the input selection and the
// service ID tell the decoders apart.
void FillProgram(TcDecoderOptionRecord& options, int i) {
    options.flags.SetField(TcDecoderFlag::InputSelection, i + 1);
    options.flags.SetField(TcDecoderFlag::CamSelection, 1);
    options.serviceId = 28106 + i;
    options.videoPid = 101;
    options.audioPids = {102, 103};
    options.pcrPid = 104;
    options.teletextPid = 105;
    options.videoPidType.Set("mpeg2");
    options.serviceName.Set("Größer & \"kleiner\"");
    for (int audio = 0; audio < 2; ++audio) {
        options.audios[audio].language.Set(audio == 0 ? "deu" : "???");
        options.audios[audio].type.Set(audio == 0 ? "mpg" : "ac3");
        // Both places hold the type of the same audio and are kept equal.
        options.audioPidTypes[audio] = options.audios[audio].type;
    }
    options.subtitleLanguage.Set("eng");
}

void FillOptions(TcDecoderOptionRecord& options, int i, bool converts) {
    using enum TcDecoderFlag;
    for (const auto flag : {Vps, FixedCni, Teletext, Subtitles, Ccir17, SinXx, Ticker, ErrorTicker})
        options.flags.Set(flag);
    // Decoder 1 alone runs by timer, yet the timer's values below are set for the others as well.
    options.flags.Set(TickerByTimer, i == 1);
    options.cniCode = 0xFDC1;
    options.testLines = {17, 0, 0, 0, 0, 331};
    // Gives 4 down to 1 for decoders 0 to 3, so it is never zero.
    options.pictureFormat.SetField(TcPictureField::Wss, 4 - i);
    options.pictureFormat.SetField(TcPictureField::Conversion, converts ? i + 1 : 0);
    options.quality.SetRaw(converts ? 0x9C : 0);
    // Long texts that grow when written out: a euro sign takes three bytes in UTF-8, so 127 make
    // 381, and an ampersand takes five characters once escaped for XML.
    options.tickerText.Set(QString(127, u'€'));
    options.errorTickerText.Set(QString(127, '&'));
    options.tickerDirection = 1;
    options.tickerPosition = 2;
    options.tickerSpeed = 9;
    options.tickerColours = {3, 5, 8};
    options.tickerTransparencies = {4, 1, 2};
    options.borderThickness = 7;
    options.errorTickerDelay = 15;
    options.tickerPeriod = 600;
    options.tickerDuration = 30;
    // The order is day, month, year, hour, minute, as the 31 and 23 of the end show. The start's
    // single digits reveal missing zero padding.
    options.tickerStart = {8, 9, 2024, 6, 5};
    options.tickerEnd = {31, 12, 2025, 23, 59};
}

}  // namespace

// Overwrites the records in place without clearing them, so channels that the type lacks keep what
// they held. The type isn't checked to be a transcoder.
void FillTranscoder(ProjectData& project, SlotId slot, CardTypeCode type) {
    CardRecord& card = project.Card(slot);
    CardStreamRecord& stream = project.Stream(slot);
    card.cardType = type;
    for (int input = 0; input < (IsFourInputTcCard(type) ? 4 : 2); ++input)
        FillInput(card, stream, input);
    // The number of outputs is asked for separately from that of inputs: a type that is neither
    // four-input nor two-output gets 2 inputs and 4 outputs.
    for (int output = 0; output < (IsTwoOutputTcCard(type) ? 2 : 4); ++output) {
        FillOutput(card, stream, output);
        FillProgram(stream.transcoder.decoders[output], output);
        FillOptions(stream.transcoder.decoders[output], output, IsTwoOutputTcCard(type));
    }
    stream.transcoder.TimeSource() = 2;
}

}  // namespace nexo
