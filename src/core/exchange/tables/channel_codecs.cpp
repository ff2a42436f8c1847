// The records that tune one input or one output.
#include "core/exchange/tables/codecs.h"
#include "core/project/stream_channels.h"

namespace nexo::codec {
namespace {

constexpr int kOutputFrequencyFactor = 100;  // 0.1 MHz in the records, kHz in the table
constexpr std::string_view kFrequency = "frequency";
constexpr std::string_view kSymbolRate = "symbol rate";

// What the fields of the card record hold, as far as they are narrower than their bytes in the table.
constexpr int kLargestModulationCode = 0x0F;
constexpr CofdmSettings kLargestCofdmSettings{
    .bandwidth = 7, .constellation = 3, .codeRate = 7, .guardInterval = 3};

// What all tuner records begin with.
StreamInputFields TunerHead(RecordIo& io, const Target& target, int inputCount) {
    const int input = io.Input(inputCount);
    const StreamInputFields fields = StreamInput(target.card, target.stream, input);
    io.Words(fields.tsId, fields.onId, target.stream.inputFlags[input]);
    io.Decimal(fields.frequency, 2, kFrequency);
    return fields;
}

// The first two outputs keep their switches in the card record, two of them the other way round.
Flags<OutputFlag> RfSwitches(const Target& target, int output) {
    Flags<OutputFlag> switches;
    if (IsExtensionChannel(output)) {
        switches.SetField(OutputFlag::RfBits, target.stream.output[output].flags.Field(OutputFlag::RfBits));
        return switches;
    }
    const Flags<ChannelFlag> flags = target.card[ChannelAt(output)].flags;
    switches.Set(OutputFlag::Active, !flags.Has(ChannelFlag::SwitchedOff));
    switches.Set(OutputFlag::SpectrumInverted, flags.Has(ChannelFlag::SpectrumInverted));
    switches.Set(OutputFlag::RfFilter, !flags.Has(ChannelFlag::RfFilterOff));
    return switches;
}

// Only QAM modulators can invert their spectrum.
enum class Modulator { Qam, Other };

void StoreRfSwitches(const Target& target, int output, Flags<OutputFlag> switches, Modulator modulator) {
    if (IsExtensionChannel(output)) {
        target.stream.output[output].flags.SetField(OutputFlag::RfBits, switches.Raw());
        return;
    }
    Flags<ChannelFlag>& flags = target.card[ChannelAt(output)].flags;
    flags.Set(ChannelFlag::SwitchedOff, !switches.Has(OutputFlag::Active));
    flags.Set(ChannelFlag::RfFilterOff, !switches.Has(OutputFlag::RfFilter));
    if (modulator == Modulator::Qam)
        flags.Set(ChannelFlag::SpectrumInverted, switches.Has(OutputFlag::SpectrumInverted));
}

// `ids` is the override whose switch travels along, if any.
void RfSwitchByte(RecordIo& io, const Target& target, int output, Modulator modulator,
                  OutputIdOverrideRecord* ids) {
    Flags<OutputFlag> switches = RfSwitches(target, output);
    if (modulator != Modulator::Qam && !IsExtensionChannel(output))
        switches.Clear(OutputFlag::SpectrumInverted);
    // Bit 3 is the identifier switch alone, set or cleared: ORed into the flags as they stand, an override
    // that a card had reported as on would keep bit 3 in the flags word and could never be switched off.
    if (ids)
        switches.Set(OutputFlag::IdOverride, ids->on != 0);
    io.Bytes8(switches);
    if (io.Writing())
        return;
    StoreRfSwitches(target, output, switches, modulator);
    if (ids)
        ids->on = switches.Has(OutputFlag::IdOverride);
}

// The two kinds of digital RF output have their level as the last byte of the record.
void DigitalOutput(RecordIo& io, const Target& target, int output, std::size_t settingsLength,
                   auto settings) {
    const StreamOutputFields fields = StreamOutput(target.card, target.stream, output);
    if (io.Reading() && target.scope == OutputScope::LevelOnly) {
        io.In().Skip(settingsLength);
    } else {
        OutputIdOverrideRecord& ids = target.stream.idOverride[output];
        io.Words(ids.tsId, ids.onId);
        settings(fields, ids);
    }
    io.Bytes8(fields.level);
}

}  // namespace

void SatelliteInput(RecordIo& io, const Target& target) {
    const StreamInputFields fields = TunerHead(io, target, kStreamInputCount);
    io.Decimal(fields.symbolRate, 2, kSymbolRate, 10);
    io.Bytes8(fields.codeRate);
}

void CableInput(RecordIo& io, const Target& target) {
    const StreamInputFields fields = TunerHead(io, target, kFirstExtensionChannel);
    io.Decimal(fields.symbolRate, 2, kSymbolRate);
    Byte shifted = LowByte(static_cast<Byte>(fields.codeRate) << 4);
    io.Bytes8(shifted);
    if (io.Reading())
        fields.codeRate = static_cast<CodeRateCode>(shifted >> 4);
}

void TerrestrialInput(RecordIo& io, const Target& target) {
    const StreamInputFields fields = TunerHead(io, target, kFirstExtensionChannel);
    // These tuners keep their bandwidth in place of the symbol rate's first two digits.
    Byte bandwidth = fields.symbolRate.High();
    io.Bytes8(bandwidth);
    fields.symbolRate = {bandwidth, fields.symbolRate.Low()};
    io.Fixed(0);
}

void AsiInput(RecordIo& io, const Target& target) {
    const int input = io.Input(kStreamInputCount);
    InputTuningRecord& tuning = target.stream.tuning[input];
    io.Words(tuning.tsId, tuning.onId, target.stream.inputFlags[input]);
}

void RfOutput(RecordIo& io, const Target& target) {
    const int output = io.Output(kStreamOutputCount);
    DigitalOutput(io, target, output, 13, [&](StreamOutputFields fields, OutputIdOverrideRecord& ids) {
        // Type 156 sends its tilt too, as its level and tilt window and the family's table layout have it;
        // the general table list stops at 155, which would send 0 and undo the tilt set in that window.
        if (HasOutputTilt(target.card.cardType))
            io.Bytes8(OutputTilt(target.card, output));
        else
            io.Fixed(0);
        RfSwitchByte(io, target, output, Modulator::Qam, &ids);
        io.Decimal(fields.frequency, 4, kFrequency, kOutputFrequencyFactor);
        io.Decimal(fields.symbolRate, 2, kSymbolRate);
        ModulationCode code = fields.modulation.Code();
        io.Bytes8(code);
        io.Within(code, fields.modulation.Code(), kLargestModulationCode, "modulation");
        fields.modulation.SetCode(code);
    });
}

void CofdmOutput(RecordIo& io, const Target& target) {
    const int output = io.Output(kFirstExtensionChannel);
    DigitalOutput(io, target, output, 14, [&](StreamOutputFields fields, OutputIdOverrideRecord& ids) {
        io.Fixed(0);
        RfSwitchByte(io, target, output, Modulator::Other, &ids);
        io.Decimal(fields.frequency, 4, kFrequency, kOutputFrequencyFactor);
        const CofdmSettings held = CofdmSettingsOf(target.card, ChannelAt(output));
        CofdmSettings cofdm = held;
        // One code rate for each of the two priorities of a hierarchical signal.
        int codeRates = cofdm.codeRate << 4 | cofdm.codeRate;
        io.Bytes8(cofdm.bandwidth, cofdm.constellation, codeRates, cofdm.guardInterval);
        cofdm.codeRate = codeRates & 0x0F;
        const CofdmSettings& most = kLargestCofdmSettings;
        io.Within(cofdm.bandwidth, held.bandwidth, most.bandwidth, "bandwidth");
        io.Within(cofdm.constellation, held.constellation, most.constellation, "constellation");
        io.Within(cofdm.codeRate, held.codeRate, most.codeRate, "code rate");
        io.Within(cofdm.guardInterval, held.guardInterval, most.guardInterval, "guard interval");
        SetCofdmSettings(target.card, ChannelAt(output), cofdm);
    });
}

void AsiOutput(RecordIo& io, const Target& target) {
    const int output = io.Output(kStreamOutputCount);
    OutputIdOverrideRecord& ids = target.stream.idOverride[output];
    OutputControlRecord& control = target.stream.output[output];
    Flags<OutputFlag> flags = control.flags;
    flags.Set(OutputFlag::IdOverride, ids.on != 0);  // the switch alone, as for the RF outputs
    io.Words(ids.tsId, ids.onId, flags);
    io.Long(control.dataRate);
    if (io.Reading()) {
        control.flags = flags;
        ids.on = flags.Has(OutputFlag::IdOverride);
    }
}

void TranscoderOutput(RecordIo& io, const Target& target) {
    const int output = io.Output(kTcOutputs);
    TcOutputRecord& analog = target.stream.transcoder.outputs[output];
    Bcd4& frequency =
        IsExtensionChannel(output) ? analog.pictureCarrier : target.card[ChannelAt(output)].outputFrequency;
    io.Fixed(0);
    RfSwitchByte(io, target, output, Modulator::Other, nullptr);
    io.Decimal(frequency, 4, kFrequency, kOutputFrequencyFactor);
    io.Bytes8(analog.tvNorm, analog.audio, analog.deviationCodes.front());
    io.Words(analog.tableParameter);
}

void ExtensionNames(RecordIo& io, const Target& target) {
    ExtendedInputStreamNames& names = target.stream.extensionNames[io.Output(kStreamOutputCount)];
    if (io.Reading()) {
        names = {.channelName = io.In().Read<ChannelName>(), .streamNames = {}};
        names.channelName.Terminate();
    } else {
        io.Out().Write(names.channelName);
    }
    const std::size_t count = io.Count(names.streamNames.size(), names.streamNames.size(), "names");
    for (ProgramName& name : std::span(names.streamNames).first(count))
        io.Text(name);
}

}  // namespace nexo::codec
