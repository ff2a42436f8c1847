// The input and modulator sections. The first two channels keep their tuning in the card record, the
// other two in the stream record.
#include "core/exchange/xml/section_fields.h"

namespace nexo::xml {
namespace {

constexpr int kSymbolRateStep = 10;  // kS/s

bool IsExtension(int index) {
    return index >= kFirstExtensionChannel;
}

// References into the project's records, so that one set of field calls reads and writes either
// layout. They hold only as long as those records stay in place.
struct Tuning {
    ProgramName& name;
    Bcd4& frequency;
    Bcd4& symbolRate;
    Le16& tsId;
    Le16& onId;
};

// An extension channel has its name and IDs in one array of the stream record and its frequency
// and symbol rate in another. The members of ChannelFields are themselves references, so what is
// returned outlives the local variable.
Tuning TuningOf(const Card& card, int index) {
    if (IsExtension(index)) {
        InputTuningRecord& tuning = card.stream.tuning[index];
        ExtendedInputRecord& input = card.stream.extensionInput[index];
        return {tuning.name, input.frequency, input.symbolRate, tuning.tsId, tuning.onId};
    }
    const ChannelFields channel = card.record[kBothChannels[index]];
    return {channel.programName, channel.inputFrequency, channel.inputSymbolRate, channel.tsId, channel.onId};
}

// Both numbers are written from a narrower field than they are read into, which is why only the
// getters are replaced. The connection is written from SatInput but read into the whole source
// field; the input is written from CardInput, counted from 1, but read into Selector.
void CardInputs(Fields& xml, Flags<InputSourceField>& source, Flags<InputFlag>& flags) {
    Cell connection = AllOf(source);
    connection.get = At(source, InputSourceField::SatInput).get;
    xml.Number("card_connect_info", connection);
    Cell input = Plus(At(flags, InputFlag::Selector), 1);
    input.get = Plus(At(flags, InputFlag::CardInput), 1).get;
    xml.Number("card_in_sel", input);
}

// A terrestrial input has no symbol rate, and keeps its bandwidth in those digits.
Cell BandwidthMHz(Bcd4& symbolRate) {
    enum class Field : std::uint16_t { Bandwidth = 0x3800 };
    // The field holds 10 less the bandwidth: 8 MHz is code 2, and 5 MHz is code 5. Whatever lies
    // outside 5 to 7 counts as 8 MHz in both directions, so a field of 0, which would mean 10 MHz,
    // reads as 8.
    constexpr int kCodePlusMHz = 10;
    const auto orDefault = [](Cell::Value mhz) { return mhz >= 5 && mhz <= 7 ? static_cast<int>(mhz) : 8; };
    auto& bits = reinterpret_cast<Flags<Field>&>(symbolRate);
    return {[=, &bits] { return orDefault(kCodePlusMHz - bits.Field(Field::Bandwidth)); },
            [=, &bits](Cell::Value mhz) { bits.SetField(Field::Bandwidth, kCodePlusMHz - orDefault(mhz)); }};
}

void MultiStandardTuner(Fields& xml, InputModeByte& mode, Flags<InputFlag>& flags, Bcd4& symbolRate) {
    using enum InputStandardCode;
    // While reading, the mode still holds the standard from before, as "search_mode" comes last.
    // Both fields are therefore looked for whatever it says, and only writing leaves them out for
    // DVB-C.
    if (!xml.Writing() || mode.StandardBits() != static_cast<int>(DvbC)) {
        xml.Number("bandwidth", BandwidthMHz(symbolRate));
        xml.Switch("remotepower", At(flags, InputFlag::RemoteSupply));
    }
    // Written from bits 4 and 5, read into the whole nibble.
    const Cell standard{
        [&mode] { return mode.StandardBits(); },
        [&mode](Cell::Value code) { mode.SetStandard(static_cast<InputStandardCode>(code)); }};
    xml.Choice("search_mode", standard, {{"dvbc", DvbC}, {"dvbt", DvbT}, {"dvbt2", DvbT2}}, IfMissing::Reset);
}

struct Modulator {
    ChannelName& channelName;
    Bcd4& pictureCarrier;
    Cell on;
    Cell filterOn;
};

// Both switches are given in the positive sense. The stream record has flags for "on", the card
// record flags for "off", hence the inversion: SwitchedOff set means that "rf_on" is off.
Modulator ModulatorOf(const Card& card, int index) {
    if (IsExtension(index)) {
        Flags<OutputFlag>& flags = card.stream.output[index].flags;
        return {card.stream.extensionNames[index].channelName,
                card.stream.transcoder.outputs[index].pictureCarrier, At(flags, OutputFlag::Active),
                At(flags, OutputFlag::RfFilter)};
    }
    const ChannelFields channel = card.record[kBothChannels[index]];
    return {channel.channelName, channel.outputFrequency,
            Inverted(At(channel.flags, ChannelFlag::SwitchedOff)),
            Inverted(At(channel.flags, ChannelFlag::RfFilterOff))};
}

void SoundCarrier(Fields& xml, TcOutputRecord& output, int carrier) {
    const std::string prefix = "audio" + std::to_string(carrier + 1) + '_';
    // Both carriers share one sound standard. It is written for each, but read from
    // "audio1_modulation" alone, so a differing second value can't override the first.
    if (carrier == 0 || xml.Writing())
        xml.Number(prefix + "modulation", At(output.soundStandard));

    if (xml.Writing())
        xml.Put(prefix + "carrier_frequency", FixedPointText(output.soundCarrierMHz[carrier], 7));
    else if (const auto mhz = xml.GetReal(prefix + "carrier_frequency"))
        output.soundCarrierMHz[carrier] = *mhz;
    xml.Steps(prefix + "carrier_level", At(output.soundCarrierLevels[carrier]), 10);

    // The record holds the deviation plus an offset, which is taken off for the document. The ".0"
    // is only appended to a whole number.
    const Cell deviation = Plus(At(output.deviationCodes[carrier]), -TcOutputRecord::kDeviationOffset);
    if (xml.Writing())
        xml.Put(prefix + "deviation", std::to_string(deviation.get()) + ".0");
    else
        xml.Number(prefix + "deviation", deviation);
}

// The record holds tenths of a MHz; picture carriers lie 50 kHz above them.
void PictureCarrier(Fields& xml, Bcd4& tenths) {
    // A record of 4712 is written as 471.2 + 0.05 = 471.25 MHz.
    constexpr std::string_view kName = "picture_carrier_frequency";
    if (xml.Writing())
        xml.Put(kName, FixedPointText(tenths.ToInt() / 10.0 + 0.05, 6));
    else
        xml.Steps(kName, At(tenths), 10);
}

}  // namespace

void InputFields(Fields& xml, const Card& card, int index) {
    const Tuning tuning = TuningOf(card, index);
    Flags<InputFlag>& flags = card.stream.inputFlags[index];

    xml.Switch("in_on", At(flags, InputFlag::Active));
    if (IsFourInputTcCard(card.Type()))
        CardInputs(xml, card.stream.tuning[index].source, flags);
    if (!IsExtension(index)) {
        // Only the first two channels have an input selection, as it lies in the card record. The
        // lower limit is opened all the way so that 0 or -3 reaches the setter, which raises it to
        // 1, instead of failing the range check.
        const Cell number = Plus(At(card.record[kBothChannels[index]].inputSelect), 1);
        // 0 and below are input 1.
        xml.Number("in_num", {number.get, [&number](Cell::Value value) { number.set(std::max(value, 1LL)); },
                              std::numeric_limits<Cell::Value>::min(), number.highest});
    }
    xml.Text("tp_name", tuning.name, IfMissing::Reset);
    xml.Number("freq", At(tuning.frequency), IfMissing::Reset);
    // Multi-standard types exchange no symbol rate, since BandwidthMHz uses its digits. Their
    // extension channels get no tuner fields at all.
    if (!IsMultiStandardTcCard(card.Type())) {
        xml.Number("symrate", At(tuning.symbolRate, kSymbolRateStep), IfMissing::Reset);
        xml.Choice("search_mode", At(flags, InputFlag::SearchMode), {{"auto", 0}, {"dvbs", 1}, {"dvbs2", 2}},
                   IfMissing::Reset);
    } else if (!IsExtension(index)) {
        MultiStandardTuner(xml, card.stream.mode.input[index], flags, tuning.symbolRate);
    }
    xml.Number("ts_id", At(tuning.tsId), IfMissing::Reset);
    xml.Number("on_id", At(tuning.onId), IfMissing::Reset);
}

void ModulatorFields(Fields& xml, const Card& card, int index) {
    const Modulator modulator = ModulatorOf(card, index);
    TcOutputRecord& output = card.stream.transcoder.outputs[index];

    xml.Switch("rf_on", modulator.on);
    SoundCarrier(xml, output, 0);
    SoundCarrier(xml, output, 1);
    // The getter looks at the whole audio mode, but the setter changes only the mark. The mode
    // itself arrives with the decoder's "audio_mode", where "dual" becomes DualSwitched if the
    // mark is already set, so this must be read first.
    const Cell switched{[&output] { return output.AudioMode() == TcAudioMode::DualSwitched; },
                        At(output.audio, TcAudioField::SwitchedMark).set};
    xml.Choice("audio_dual_mode", switched, {{"normal", 0}, {"switched", 1}});
    PictureCarrier(xml, modulator.pictureCarrier);
    // The levels of all outputs lie in the card record, also those of the extension channels.
    xml.Steps("picture_carrier_level", At(card.record.levels[kTcLevelIndexes[index]]), -2);
    // Types without the filter are always sent "off", and reading clears the switch whatever the
    // document says, so that a setting left in the record doesn't survive.
    if (HasTcRfFilter(card.Type()))
        xml.Switch("rf_filter", modulator.filterOn);
    else if (xml.Writing())
        xml.Put("rf_filter", "off");
    else
        modulator.filterOn.set(false);
    xml.Text("rf_chan", modulator.channelName);
    xml.Put("modulation", "on");
}

}  // namespace nexo::xml
