// The settings of a transport-stream card's inputs and outputs.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

// Indexed 0 to 3 for A to D; on the four-channel cards, for A1, A2, B1 and B2.
inline constexpr int kStreamInputCount = 4;
inline constexpr int kStreamOutputCount = 4;
// The first two inputs and outputs keep their tuning in the card record; the others are the extension
// channels, which keep it in the stream record.
inline constexpr int kFirstExtensionChannel = 2;

template <typename T>
using PerInput = std::array<T, kStreamInputCount>;
template <typename T>
using PerOutput = std::array<T, kStreamOutputCount>;

// The transport stream that the card last reported on an input; 0 / 0 while it has reported none.
struct ReceivedIdsRecord {
    Reserved<4> spare;
    Le16 tsId;
    Le16 onId;
};

// "Manual insertion" of an output's TS-ID and ON-ID.
struct OutputIdOverrideRecord {
    Le32 on;
    Le16 tsId;
    Le16 onId;
};

enum class InputMode : Byte { Satellite = 0, Asi = 4, MultiStandard = 5 };
enum class InputStandardCode : Byte { DvbC = 0, DvbT = 1, DvbT2 = 2 };

// What is fitted at input A or B, and for a multi-standard tuner the standard it is set to.
class InputModeByte {
public:
    InputMode Mode() const { return static_cast<InputMode>(bits_.Field(Nibble::Mode)); }
    void SetMode(InputMode mode) { bits_.SetField(Nibble::Mode, static_cast<int>(mode)); }

    // The whole upper nibble, as the card's answers, the tables and the printouts read it.
    InputStandardCode Standard() const {
        return static_cast<InputStandardCode>(bits_.Field(Nibble::Standard));
    }
    void SetStandard(InputStandardCode code) { bits_.SetField(Nibble::Standard, static_cast<int>(code)); }
    // Bits 4 and 5 alone, as the transcoders' settings document is written from them: there 0x40 is DVB-C,
    // and 3 no standard at all.
    int StandardBits() const { return bits_.Field(Nibble::StandardBits); }

private:
    enum class Nibble : Byte { Mode = 0x0F, Standard = 0xF0, StandardBits = 0x30 };

    Flags<Nibble> bits_;
};

enum class HardwareOption : Byte {
    GlobalSiProcessing = 0x01,  // router: SDT other and EIT other travel over port D, which is then no output
    TsSplitter = 0x10,
    Ac3Decoder = 0x20,
    CamCascade = 0x40,
    CiHardware = 0x80,
};

enum class AsiModeFlag : Byte { TwoAsiInputs = 0x01 };  // with global SI processing: no output C either

enum class BypassField : Byte { Input = 0x07 };  // 0 none, 1 to 4 the input that is passed on unrouted

struct ModeBlock {
    std::array<InputModeByte, 2> input;
    Flags<HardwareOption> options;
    Flags<AsiModeFlag> asiMode;
    Flags<BypassField> bypassC;
    Flags<BypassField> bypassD;

    bool HasOutputD() const { return !options.Has(HardwareOption::GlobalSiProcessing); }
    bool HasOutputC() const { return HasOutputD() || !asiMode.Has(AsiModeFlag::TwoAsiInputs); }
    // Outputs A and B are always there.
    bool HasOutput(int output) const { return output < 2 || (output == 2 ? HasOutputC() : HasOutputD()); }
};

enum class InputFlag : std::uint16_t {
    Active = 0x0001,
    Lock = 0x0002,  // on TS-ID and ON-ID; on the PLP-ID for DVB-T2
    // Satellite tuners:
    SearchMode = 0x000C,  // 0 auto, 1 DVB-S, 2 DVB-S2
    CardInput = 0x0300,   // 0 to 3 for In1 to In4
    // Multi-standard tuners:
    RemoteSupply = 0x0004,
    PlpId = 0xFF00,
    // The byte that holds CardInput or PlpId.
    Selector = 0xFF00,
};

enum class InputSourceField : std::uint16_t { SatInput = 0x001F };  // 1 to 16; 0 is "open"

struct InputTuningRecord {
    ProgramName name;  // of the extension channels only
    Reserved<1> spare;
    Flags<InputSourceField> source;  // what feeds the card input of the same number
    Le16 tsId;                       // for inputs A and B, copies of the card record's
    Le16 onId;
};

enum class OutputFlag : std::uint16_t {
    Active = 0x0001,
    IdOverride = 0x0008,  // carries the override's switch to and from the card
    // RF outputs:
    SpectrumInverted = 0x0002,
    RfFilter = 0x0004,
    // ASI outputs:
    PacketBurst = 0x0002,
    LongPackets = 0x0004,  // 204 bytes, not 188
    CarriesStreamB = 0x4000,
    // The part that travels with an RF output.
    RfBits = 0x00FF,
};

struct OutputControlRecord {
    Flags<OutputFlag> flags;
    Reserved<2> spare;
    Le32 dataRate;  // kbit/s, of an ASI output
};

enum class RepetitionMode : std::uint16_t { Manual = 0x0001 };

// In milliseconds.
struct RepetitionRateRecord {
    Flags<RepetitionMode> mode;
    Le16 pat;
    Le16 pmt;
    Le16 cat;
    Le16 nit;
    Le16 bat;
    Le16 sdtActual;
    Le16 sdtOther;
    Le16 eitActualPf;
    Le16 eitOtherPf;
    Le16 eitActualSchedule;
    Le16 eitOtherSchedule;
};

enum class SiSwitch : std::uint16_t {
    SiProcessing = 0x0001,
    EitProcessing = 0x0002,
    NitProcessing = 0x0004,
    CatConfiguration = 0x0008,
    SiBuffering = 0x0010,
    EitBuffering = 0x0020,
    NitBuffering = 0x0040,
};

// Where an output takes a table from.
enum class TableSource : std::uint16_t {
    Input = 0x0007,      // 0 made by the card, 1 to 4 input A to D
    Selection = 0x000F,  // Input together with the next bit
    Global = 0x0008,     // SDT other and EIT other
    CatFromInput = 0x0008,
    // A cable NIT of the head-end, as the TSR pages store it. The table that programs the card carries the
    // card's own codes instead (see the SI configuration codec).
    StaticNit = 0x0008,
    DynamicNit = 0x0010,
    PriorityInput = 0x0070,  // EIT other: 0 none, 1 to 4
};

// A table source word names input 0 to 3, or nothing (-1) while the card chooses itself. Bits 0 to 2 can
// also hold 5 to 7, from a TSR file or a card: no input has those numbers, and reading them as one would
// reach past the four inputs into the next output's records, so they count as the card's choice too.
inline int SourceInput(Flags<TableSource> source) {
    const int input = source.Field(TableSource::Input) - 1;
    return input < kStreamInputCount ? input : -1;
}

struct SiTableRoute {
    Flags<TableSource> source;
    Le16 pid;
};

struct SiConfigRecord {
    Flags<SiSwitch> switches;
    SiTableRoute pat;
    SiTableRoute cat;
    SiTableRoute nit;
    SiTableRoute sdtActual;
    SiTableRoute sdtOther;
    SiTableRoute bat;
    SiTableRoute eitActualPf;
    SiTableRoute eitOtherPf;
    Flags<TableSource> timeSource;  // TDT and TOT
    SiTableRoute eitActualSchedule;
    SiTableRoute eitOtherSchedule;
};

struct ExtendedInputRecord {
    Bcd4 frequency;   // MHz
    Bcd4 symbolRate;  // 10 kS/s
    CodeRateCode codeRate;
    Reserved<1> spare;
};

struct OutputRfRecord {
    Bcd4 frequency;   // 0.1 MHz
    Bcd4 symbolRate;  // kS/s
    ModulationByte modulation;
    Byte level;  // tenths of a dB below 0 dB
};

// An extension channel's output channel and the services of its program packet.
struct ExtendedInputStreamNames {
    ChannelName channelName;
    StreamNames streamNames;
};

enum class EncoderVideoInput : Byte { YPbPr = 0, Cvbs = 1, Hdmi = 2 };
enum class EncoderFlag : std::uint16_t { Stereo = 0x0020, Configured = 0x0040, ScaleToSd = 0x0080 };

struct AvEncoderRecord {
    FixedText<33> serviceName;
    FixedText<33> providerName;
    EncoderVideoInput videoInput;
    std::int8_t audioHub;  // dB
    Flags<EncoderFlag> flags;
    Le16 systemBitRate;  // kbit/s
    Le16 audioBitRate;   // kbit/s
    Le16 pmtPid;
    Le16 videoPid;
    Le16 audioPid;
    Le16 pcrPid;
    Le16 serviceId;
};

static_assert(sizeof(ReceivedIdsRecord) == 8);
static_assert(sizeof(OutputIdOverrideRecord) == 8);
static_assert(sizeof(ModeBlock) == 6);
static_assert(sizeof(InputTuningRecord) == 28);
NEXO_FIELD_AT(InputTuningRecord, source, 22);
static_assert(sizeof(OutputControlRecord) == 8);
static_assert(sizeof(RepetitionRateRecord) == 24);
static_assert(sizeof(SiConfigRecord) == 44);
NEXO_FIELD_AT(SiConfigRecord, timeSource, 34);
static_assert(sizeof(ExtendedInputRecord) == 6);
static_assert(sizeof(OutputRfRecord) == 6);
static_assert(sizeof(ExtendedInputStreamNames) == 194);
static_assert(sizeof(AvEncoderRecord) == 84);

}  // namespace nexo
