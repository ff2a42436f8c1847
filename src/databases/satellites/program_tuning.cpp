/*
 * Writes an entry of a program list into the fields of a card's channel, in the form that its card
 * type expects. AssignProgram does the whole job: it records the name and the SAT input, lets
 * TuneToProgram write the frequency and the sound or symbol rate, and then completes the channel
 * by one route for analogue and another for digital programs. The card type sets at the top hold
 * the differences between cards, some of them apart for channels A and B.
 */
#include "databases/satellites/program_tuning.h"

#include "core/project/card_stream_record.h"
#include "core/project/fm_views.h"
#include "core/project/number_text.h"
#include "core/project/program_lookup.h"

namespace nexo {
namespace {

// What differs between the card types, for channel A and for channel B.
struct PerChannelSet {
    CardTypeSet a;
    CardTypeSet b;

    bool operator()(CardTypeCode type, Channel channel) const {
        return (channel == Channel::A ? a : b)(type);
    }
};

constexpr CardTypeSet HasNoProgramChoice{74,  76,  77,         91,         92,  105, 106, {109, 111},
                                         122, 128, 132,        {144, 148}, 160, 161, 208, {212, 216},
                                         218, 220, {222, 225}, 227,        229, 231};
constexpr CardTypeSet HasSingleCardMark{{0, 79}};
constexpr CardTypeSet HasAdrAudioModes{81, 82};
constexpr CardTypeSet CutsSymbolRate{102,        104, 107, 108,        {128, 132}, 162,
                                     {209, 211}, 216, 217, {219, 221}, 226,        {228, 230}};
// Derived from CutsSymbolRate because the fifth digit may only be stored beside a rate that was
// cut: a rounded rate has already taken that digit into account.
constexpr PerChannelSet KeepsFifthDigit{CutsSymbolRate - CardTypeSet{128}, {}};
constexpr PerChannelSet TakesDvbS2Marker{{98, 129, 242, {244, 247}}, {129, 242, {244, 247}}};
constexpr PerChannelSet HasConverterDefaults{{102, 104, 107, 108, {209, 211}, 216, 218, 219, 226, 228, 230},
                                             {{209, 216}, 218, 219, {224, 231}}};
constexpr CardTypeSet IsFmConverter{218, 219};
constexpr CardTypeSet HasNoQamOutput{{128, 132}, 162, {209, 211}, {216, 221}, 226, 228, 230};
constexpr PerChannelSet TakesNoOutputDefaults{HasNoQamOutput, HasNoQamOutput | CardTypeSet{196}};
constexpr CardTypeSet HasWideOutput{114};
constexpr PerChannelSet TakesNoStreamNames{IsMultiProgramFmCard | IsQuadRCard | IsRouterCard,
                                           {{128, 132}, 162, 193, 194, 196, {209, 221}, {224, 231}, 248}};

constexpr Byte kLowestAudioHub = 0x67;
constexpr Byte kHighestAudioHub = 0x73;
constexpr Byte kDefaultAudioHub = 0x70;

// DVB-to-PAL converters keep their decoder's settings in the place of the analogue sound.
struct ConverterSound {
    Reserved<3> other;
    std::array<Byte, 2> settings;  // the first is 0 until the channel was set up or read
    Byte audioHub;
};

// std::bit_cast needs both layouts to have the same size, so a member added or resized on one side
// alone stops the build here.
static_assert(sizeof(ConverterSound) == sizeof(AnalogSound));

// Cards with ADR modes have the codes of stereo and two-channel swapped. They get 2 for Stereo and
// for Automatic alike; the DigitalAudio flag that TuneToProgram sets tells the two apart.
int AudioModeCode(SatAudioMode mode, bool adr) {
    switch (mode) {
    case SatAudioMode::Stereo: return adr ? 2 : 1;
    case SatAudioMode::TwoChannel: return adr ? 1 : 2;
    case SatAudioMode::Automatic: return adr ? 2 : 4;
    default: return 0;
    }
}

int BandwidthCode(SatAudioBandwidth bandwidth) {
    return bandwidth == SatAudioBandwidth::Panda ? 3 : bandwidth == SatAudioBandwidth::Khz500 ? 1 : 0;
}

int DeemphasisCode(SatDeemphasis deemphasis) {
    return deemphasis == SatDeemphasis::J17 ? 3 : deemphasis == SatDeemphasis::Panda ? 1 : 0;
}

// The carriers lose their comma so that "7,020" is packed as the digits 7020. Just three fields of
// audioMode are written, so the single card mark and the audio hub are left for the callers to
// settle.
void TuneSound(AnalogSound& sound, const SatProgramSound& program, bool adr) {
    sound.firstCarrier = PackBcd4(program.carriers[0].Text().remove(','));
    sound.secondCarrier = PackBcd4(program.carriers[1].Text().remove(','));
    sound.audioMode.SetField(AudioField::Mode, AudioModeCode(program.audioMode, adr));
    sound.audioMode.SetField(AudioField::Bandwidth, BandwidthCode(program.bandwidth));
    sound.audioMode.SetField(AudioField::Deemphasis, DeemphasisCode(program.deemphasis));
}

// An empty result means that the channel keeps the code rate it has. Types with the DVB-S2 marker
// come first, as they store the standard in this place and the entry's own rate plays no part. For
// the rest the first character decides, so "3/4" gives Rate3_4; the test for an empty text must
// stay ahead of front().
std::optional<CodeRateCode> CodeRateOf(const SatProgramEntryRecord& entry, CardTypeCode type,
                                       Channel channel) {
    if (TakesDvbS2Marker(type, channel))
        return entry.kind == SatProgramKind::DvbS2 ? CodeRateCode::DvbS2 : CodeRateCode::Auto;
    if (TakesSearchMode(type) || entry.viterbiRate.IsEmpty())
        return std::nullopt;

    switch (entry.viterbiRate.View().front()) {
    case '1': return CodeRateCode::Rate1_2;
    case '2': return CodeRateCode::Rate2_3;
    case '3': return CodeRateCode::Rate3_4;
    case '5': return CodeRateCode::Rate5_6;
    case '7': return CodeRateCode::Rate7_8;
    case 'a': return CodeRateCode::Auto;
    default: return std::nullopt;
    }
}

// Clears the symbol rate and code rate that an earlier digital program may have left. The mark is
// written either way, so channel B loses one it had. A hub outside 0x67 to 0x73 becomes 0x70.
void CompleteAnalogChannel(CardRecord& card, Channel channel) {
    const ChannelFields fields = card[channel];
    fields.sound.audioMode.Set(AudioField::SingleCardMark,
                               channel == Channel::A && HasSingleCardMark(card.cardType));
    if (fields.sound.audioHub < kLowestAudioHub || fields.sound.audioHub > kHighestAudioHub)
        fields.sound.audioHub = kDefaultAudioHub;
    fields.inputSymbolRate = {};
    fields.codeRate = CodeRateCode::Auto;
}

void SetConverterDefaults(AnalogSound& sound, CardTypeCode type) {
    auto converter = std::bit_cast<ConverterSound>(sound);
    // A nonzero first byte marks settings that are already there, and they stay. The defaults put
    // 1 in it, so the next program on the channel changes nothing here.
    if (converter.settings[0] != 0)
        return;
    converter.settings = {1, 1};
    converter.audioHub = IsFmConverter(type) ? 0x12 : 0x14;
    sound = std::bit_cast<AnalogSound>(converter);
}

// Programs with a name keep their settings. The first ones, one for each entry of kBothChannels,
// also have a mirror, which must get the same values.
void SetUnusedFmProgramDefaults(FmView& card) {
    FmView::Mirror stereo{.hub = FmProgram::kNeutralHub};
    stereo.flags.SetField(FmProgramFlag::AudioMode, 1);
    for (int n = 0; n < kMaxFmPrograms; ++n) {
        if (!card.names[n].IsEmpty())
            continue;
        card.programs[n].flags = stereo.flags;
        card.programs[n].hub = stereo.hub;
        if (n < std::ssize(kBothChannels))
            card.MirrorOf(kBothChannels[n]) = stereo;
    }
}

void CompleteDigitalChannel(CardRecord& card, Channel channel, const SatProgramEntryRecord& entry) {
    const CardTypeCode type = card.cardType;
    const ChannelFields fields = card[channel];
    if (HasConverterDefaults(type, channel))
        SetConverterDefaults(fields.sound, type);
    // An output rate whose high part is 0 counts as not set up. Modulation and rate are then
    // written together; 6900 and 7146 have a nonzero high part, so the next program leaves them
    // alone.
    if (fields.outputSymbolRate.High() == 0 && !TakesNoOutputDefaults(type, channel)) {
        fields.modulation = {};
        fields.modulation.SetCode(ModulationCode::Qam64);
        fields.outputSymbolRate = Bcd4::FromInt(HasWideOutput(type) ? 7146 : 6900);
    }
    if (channel == Channel::B && IsMultiProgramFmCard(type))
        SetUnusedFmProgramDefaults(card.As<FmView>());
    if (!TakesNoStreamNames(type, channel))
        fields.streamNames = entry.streamNames;
}

}  // namespace

bool HasProgramChoice(const ProjectData& project, SlotId slot, Channel channel) {
    return !HasNoProgramChoice(project.TypeOf(slot)) && !HasNonSatelliteInput(project, slot, channel);
}

void AssignProgram(ProjectData& project, SlotId slot, Channel channel, const SatProgramEntryRecord& entry) {
    CardRecord& card = project.Card(slot);
    // The members of ChannelFields refer into the card, so assigning through this const object
    // changes the card at once.
    const ChannelFields fields = card[channel];
    fields.programName.SetBytes(entry.name.View());
    fields.flags.Clear(ChannelFlag::SatInput);
    if (channel == Channel::B && IsTwin4Card(card.cardType)) {
        // Its second tuner feeds the first output.
        fields.flags = {};
        fields.flags.Set(ChannelFlag::SwitchedOff);
    }
    project.baseUnits[slot.unit].SetSatInputOf(slot.slot, channel, entry.input);

    TuneToProgram(card, channel, entry);
    if (!entry.IsDigital())
        return CompleteAnalogChannel(card, channel);
    // The search mode lies in the stream record, which TuneToProgram doesn't get, so a caller that
    // only tunes must set it itself. CodeRateOf gives these types no rate.
    if (TakesSearchMode(card.cardType))
        SetSearchMode(project.Stream(slot).inputFlags[IndexOf(channel)], entry);
    CompleteDigitalChannel(card, channel, entry);
}

void TuneToProgram(CardRecord& card, Channel channel, const SatProgramEntryRecord& entry) {
    const CardTypeCode type = card.cardType;
    const ChannelFields fields = card[channel];
    // Packed from the number, not from its text: the text of an IF below 10 MHz has one digit, which packed
    // as the first of four would tune the card to thousands of MHz (5 MHz as 5000).
    fields.inputFrequency = Bcd4::FromInt(entry.ifFrequency);
    if (!entry.IsDigital()) {
        TuneSound(fields.sound, entry.sound, HasAdrAudioModes(type));
        if (HasAdrAudioModes(type))
            fields.flags.Set(ChannelFlag::DigitalAudio, entry.sound.audioMode == SatAudioMode::Automatic);
        return;
    }

    fields.inputSymbolRate = InputSymbolRateOf(entry, type);
    // For 22005 kS/s, InputSymbolRateOf gives 2200 and the last 5 goes here.
    if (KeepsFifthDigit(type, channel))
        card.SetFifthSymbolRateDigit(channel, entry.symbolRate % 10);
    fields.codeRate = CodeRateOf(entry, type, channel).value_or(fields.codeRate);
    fields.tsId = entry.tsId;
    fields.onId = entry.onId;
}

// A rate that rounds up past four digits (99995 kBd) stays at 99,99 MS/s: the first four digits of 100005
// would tune the card to 10,00 MS/s.
Bcd4 InputSymbolRateOf(const SatProgramEntryRecord& entry, CardTypeCode type) {
    // 27496 kS/s is rounded to 2750 but cut to 2749 for the types in CutsSymbolRate.
    const int rounding = CutsSymbolRate(type) ? 0 : 5;
    return Bcd4::FromInt(std::min((entry.symbolRate + rounding) / 10, 9999));
}

void SetSearchMode(Flags<InputFlag>& inputFlags, const SatProgramEntryRecord& entry) {
    inputFlags.SetField(InputFlag::SearchMode, entry.kind == SatProgramKind::DvbS2 ? 2 : 1);
}

void SetDefaultAnalogSound(CardRecord& card) {
    AnalogSound sound{.audioHub = kDefaultAudioHub};
    SatProgramSound usual{.audioMode = SatAudioMode::Stereo};
    usual.carriers[0].SetBytes("7,020");
    usual.carriers[1].SetBytes("7,200");
    TuneSound(sound, usual, false);
    // Both channels get the mark here, while CompleteAnalogChannel clears it on channel B.
    sound.audioMode.Set(AudioField::SingleCardMark);
    card.soundA = sound;
    card.soundB = sound;
}

bool CheckSoundCarrierText(QString& text) {
    const int megahertz = LeadingInt(text.left(6));
    if (megahertz < 5 || megahertz > 10)
        return false;
    // The comma must come before the padding, or "7" would become "70000".
    if (text.size() == 1)
        text += ',';
    text = text.leftJustified(5, '0');
    return true;
}

}  // namespace nexo
