// The 1616 bytes that describe one card. The fields here mean the same on (nearly) all cards; the rest
// belongs to the card families, each of which reads it through a view of its own: card.As<SomeView>().
#pragma once

#include "core/project/card_families.h"
#include "core/project/fields.h"
#include "core/project/slot_id.h"

namespace nexo {

enum class ChannelFlag : Byte {
    SatInput = 0x03,  // on five-slot and twin units; the others use inputSelect
    LncPower = 0x08,
    SwitchedOff = 0x10,

    // QAM and COFDM modulators
    SpectrumInverted = 0x20,
    RfFilterOff = 0x40,
    Transparent = 0x40,  // single QAM cards: the whole satellite stream is passed on
    // terrestrial converters: the output is named and tuned by its vision carrier
    VisionCarrier = 0x20,
    // DVB-to-PAL twins: with either bit, B uses the output channel of A
    SharesChannel = 0xA0,
    // on a spare card, while the NIT is a dynamic one
    ReplacesCard = 0x40,
    // audio twins
    DigitalAudio = 0x40,
};

enum class CodeRateCode : Byte {
    Auto = 0,  // also: DVB-S, on the cards that use DvbS2
    Rate1_2 = 0x12,
    Rate2_3 = 0x23,
    Rate3_4 = 0x34,
    Rate5_6 = 0x56,
    Rate7_8 = 0x78,
    DvbS2 = 0xFF,
};

enum class ModulationCode : Byte { Qpsk, Qam16, Qam32, Qam64, Qam128, Qam256 };

// COFDM cards give the whole byte another meaning.
enum class ModulationField : Byte {
    Code = 0xF0,
    SpacingClass = 0x03,  // Quad-SF cards
};

struct ModulationByte : Flags<ModulationField> {
    constexpr ModulationCode Code() const {
        return static_cast<ModulationCode>(Field(ModulationField::Code));
    }
    constexpr void SetCode(ModulationCode code) { SetField(ModulationField::Code, static_cast<int>(code)); }
};

enum class AudioField : Byte {
    Mode = 0x07,
    SingleCardMark = 0x08,
    Deemphasis = 0x30,
    Bandwidth = 0xC0,
};

// The sound of an analogue satellite program. Digital cards keep other settings in these bytes.
struct AnalogSound {
    Bcd4 firstCarrier;  // kHz
    Bcd4 secondCarrier;
    Flags<AudioField> audioMode;
    Byte audioHub;
};

using ProgramName = FixedText<21>;
using ChannelName = FixedText<5>;
using StreamNames = std::array<ProgramName, 9>;

// In place of a channel of the plan: no channel, or a frequency outside the plan.
constexpr std::string_view kFreeChannel = "free";
constexpr std::string_view kFmChannel = "FM";

// The fields of channel A or B, which the record keeps in two different orders.
template <bool kConst>
struct BasicChannelFields {
    template <typename T>
    using Ref = std::conditional_t<kConst, const T, T>&;

    Ref<ProgramName> programName;  // empty: no service
    Ref<ChannelName> channelName;
    Ref<Bcd4> inputFrequency;  // MHz from a satellite, else 0.1 MHz
    Ref<Flags<ChannelFlag>> flags;
    Ref<AnalogSound> sound;
    Ref<Bcd4> outputFrequency;  // 0.1 MHz; see FormatBcdFrequency for FM
    Ref<Byte> inputSelect;
    Ref<Bcd4> inputSymbolRate;  // 10 kBd
    Ref<CodeRateCode> codeRate;
    Ref<ModulationByte> modulation;
    Ref<Bcd4> outputSymbolRate;  // kBd
    Ref<StreamNames> streamNames;
    Ref<std::array<Le16, 4>> filterPids;
    Ref<Le16> tsId;
    Ref<Le16> onId;

    bool IsOn() const { return !flags.Has(ChannelFlag::SwitchedOff); }
};

using ChannelFields = BasicChannelFields<false>;
using ConstChannelFields = BasicChannelFields<true>;

// The output levels, as their parameter group carries them. What each byte means depends on the card.
using CardLevelBlock = std::array<Byte, 10>;

struct CardRecord {
    ProgramName programNameA;
    ChannelName channelNameA;
    CardTypeCode cardType;
    Bcd4 inputFrequencyA;
    Flags<ChannelFlag> flagsA;
    AnalogSound soundA;
    Bcd4 outputFrequencyA;
    Byte inputSelectA;
    Byte typeSubCode;
    Bcd4 inputSymbolRateA;
    CodeRateCode codeRateA;
    ModulationByte modulationA;
    Bcd4 outputSymbolRateA;
    StreamNames streamNamesA;
    Reserved<1> spare235;
    std::array<Le16, 4> filterPidsA;
    Le16 tsIdA;
    Le16 onIdA;
    Reserved<147> family248;
    Byte parametersRead;  // the levels came from the card, so they may be written back
    CardLevelBlock levels;
    Reserved<400> family406;

    ProgramName programNameB;
    ChannelName channelNameB;
    Reserved<1> spare832;
    Bcd4 inputFrequencyB;
    Flags<ChannelFlag> flagsB;
    AnalogSound soundB;
    Bcd4 inputSymbolRateB;
    CodeRateCode codeRateB;
    ModulationByte modulationB;
    Bcd4 outputSymbolRateB;
    Bcd4 outputFrequencyB;
    Byte inputSelectB;
    Reserved<1> family851;
    StreamNames streamNamesB;
    Reserved<1> spare1041;
    std::array<Le16, 4> filterPidsB;
    Le16 tsIdB;
    Le16 onIdB;
    Reserved<562> family1054;

    ChannelFields operator[](Channel channel) { return Fields<ChannelFields>(*this, channel); }
    ConstChannelFields operator[](Channel channel) const {
        return Fields<ConstChannelFields>(*this, channel);
    }

    // The same bytes under a family's names. A view starts at byte 0 and may end early.
    template <Record View>
    View& As() {
        static_assert(sizeof(View) <= sizeof(CardRecord));
        return reinterpret_cast<View&>(*this);
    }
    template <Record View>
    const View& As() const {
        return const_cast<CardRecord&>(*this).As<View>();
    }

    // The type list tells card types apart by their code, and by the sub code where a code has several.
    bool HasType(CardTypeCode code, Byte subCode) const;
    // Another card type, or the same again. A card of another type has output levels of its own: those that
    // the record holds belong to the card that gave them, so the new card's are read before it is first
    // programmed.
    void SetType(CardTypeCode code, Byte subCode);
    // For a record that a read has just filled, type included, over one of this type.
    void ForgetLevelsUnlessType(CardTypeCode code, Byte subCode);

    // Receivers that tune to 1 kBd keep a fifth digit of the input symbol rate in the high nibble of a
    // byte they don't otherwise need.
    int FifthSymbolRateDigit(Channel channel) const;
    void SetFifthSymbolRateDigit(Channel channel, int digit);

private:
    template <typename Result>
    static Result Fields(auto& c, Channel channel) {
        if (channel == Channel::A) {
            return {c.programNameA,      c.channelNameA, c.inputFrequencyA,  c.flagsA,    c.soundA,
                    c.outputFrequencyA,  c.inputSelectA, c.inputSymbolRateA, c.codeRateA, c.modulationA,
                    c.outputSymbolRateA, c.streamNamesA, c.filterPidsA,      c.tsIdA,     c.onIdA};
        }
        return {c.programNameB,      c.channelNameB, c.inputFrequencyB,  c.flagsB,    c.soundB,
                c.outputFrequencyB,  c.inputSelectB, c.inputSymbolRateB, c.codeRateB, c.modulationB,
                c.outputSymbolRateB, c.streamNamesB, c.filterPidsB,      c.tsIdB,     c.onIdB};
    }
};

static_assert(Record<CardRecord> && sizeof(CardRecord) == 1616);
NEXO_FIELD_AT(CardRecord, cardType, 26);
NEXO_FIELD_AT(CardRecord, outputFrequencyA, 36);
NEXO_FIELD_AT(CardRecord, streamNamesA, 46);
NEXO_FIELD_AT(CardRecord, tsIdA, 244);
NEXO_FIELD_AT(CardRecord, levels, 396);
NEXO_FIELD_AT(CardRecord, programNameB, 806);
NEXO_FIELD_AT(CardRecord, inputFrequencyB, 833);
NEXO_FIELD_AT(CardRecord, outputFrequencyB, 848);
NEXO_FIELD_AT(CardRecord, streamNamesB, 852);
NEXO_FIELD_AT(CardRecord, tsIdB, 1050);

// The quad AV modulator's second outputs take the place of the sound carriers and a stream name.
struct QuadAvView {
    struct SecondOutput {
        Flags<ChannelFlag> flags;
        Reserved<1> spare;
        Bcd4 outputFrequency;
        Reserved<33> common;
        FixedText<21> channelName;
    };

    Reserved<30> common0;
    SecondOutput secondA;
    Reserved<748> common88;
    SecondOutput secondB;

    SecondOutput& operator[](Channel channel) { return channel == Channel::A ? secondA : secondB; }
    const SecondOutput& operator[](Channel channel) const {
        return channel == Channel::A ? secondA : secondB;
    }
};

NEXO_FIELD_AT(QuadAvView, secondA.channelName, 67);
NEXO_FIELD_AT(QuadAvView, secondB.outputFrequency, 838);
NEXO_FIELD_AT(QuadAvView, secondB.channelName, 873);

}  // namespace nexo
