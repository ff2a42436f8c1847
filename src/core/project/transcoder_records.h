// The analogue outputs and decoders of the transcoder cards. The card and the project file both get these
// records as XML, so a field that the XML doesn't carry survives neither a card read nor a project load.
#pragma once

#include <bit>

#include "core/project/card_type_set.h"
#include "core/project/fields.h"

namespace nexo {

inline constexpr int kTcOutputs = 4;  // A1, A2, B1, B2; the two-output types use the first two as A and B

// Where CardRecord::levels holds each output's attenuation, in 0.5 dB.
inline constexpr std::array kTcLevelIndexes{0, 1, 5, 6};

// These also have the two CAM slots and the 16:9 conversion.
inline constexpr CardTypeSet IsTwoOutputTcCard{{202, 205}};
inline constexpr CardTypeSet IsFourInputTcCard{200, 201};
inline constexpr CardTypeSet IsMultiStandardTcCard{204, 205};  // DVB-C, -T and -T2 in place of satellite
inline constexpr CardTypeSet HasTcRfFilter{199, 201, 203, 205};

// An IEEE double stored low byte first.
class LeDouble {
public:
    constexpr LeDouble() = default;
    constexpr LeDouble(double value) : bits_(std::bit_cast<std::uint64_t>(value)) {}
    constexpr operator double() const { return std::bit_cast<double>(std::uint64_t{bits_}); }

private:
    LittleEndian<std::uint64_t> bits_;
};

enum class TcTvNorm : Byte { Pal, Secam };
enum class TcAudioMode : Byte { Mono, Stereo, Dual, DualSwitched, Auto, TwoPidsFixed, TwoPidsAuto };
enum class TcSoundStandard : Byte { A2, Nicam, NicamI };

enum class TcAudioField : Byte {
    Mode = 0x7F,
    // The card reports "dual" in the decoder section and "switched" in the modulator section, which is read
    // first. This mark lives from the one to the other.
    SwitchedMark = 0x80,
};

struct TcOutputRecord {
    static constexpr int kDeviationOffset = 20;

    Bcd4 pictureCarrier;  // 0.1 MHz; outputs B1 and B2 only, the others have theirs in the card record
    TcTvNorm tvNorm;
    Flags<TcAudioField> audio;
    std::array<Byte, 2> deviationCodes;  // per sound carrier: dB plus kDeviationOffset
    Le16 tableParameter;                 // the card's own; travels in the configuration table
    TcSoundStandard soundStandard;
    Reserved<7> reserved9;
    std::array<LeDouble, 2> soundCarrierMHz;
    std::array<Le32, 2> soundCarrierLevels;  // 0.1 dB

    constexpr TcAudioMode AudioMode() const { return TcAudioMode(audio.Field(TcAudioField::Mode)); }
    constexpr void SetAudioMode(TcAudioMode mode) { audio.SetRaw(static_cast<Byte>(mode)); }
    constexpr bool UsesSecondAudio() const {
        return AudioMode() == TcAudioMode::TwoPidsFixed || AudioMode() == TcAudioMode::TwoPidsAuto;
    }
};
static_assert(Record<TcOutputRecord> && sizeof(TcOutputRecord) == 40);
NEXO_FIELD_AT(TcOutputRecord, deviationCodes, 4);
NEXO_FIELD_AT(TcOutputRecord, soundStandard, 8);
NEXO_FIELD_AT(TcOutputRecord, soundCarrierMHz, 16);
NEXO_FIELD_AT(TcOutputRecord, soundCarrierLevels, 32);

enum class TcDecoderFlag : std::uint32_t {
    Vps = 1 << 0,
    FixedCni = 1 << 1,
    Teletext = 1 << 2,
    Subtitles = 1 << 3,
    Ccir17 = 1 << 5,
    Ccir18 = 1 << 6,
    Ccir330 = 1 << 7,
    Ccir331 = 1 << 8,
    Ramp = 1 << 9,
    SinXx = 1 << 10,
    PidMode = 1 << 13,  // the decoder plays the PIDs of the record instead of the service
    Ticker = 1 << 14,
    ErrorTicker = 1 << 15,
    InputSelection = 7 << 16,  // 1 = input A
    CamSelection = 3 << 29,    // 0 none, 1 slot A, 2 slot B
    TickerByTimer = 1u << 31,  // counts only together with Ticker
};

// The switches of TcDecoderOptionRecord::testLines, in the same order.
inline constexpr std::array kTcTestLineFlags{TcDecoderFlag::Ccir17,  TcDecoderFlag::Ccir18,
                                             TcDecoderFlag::Ccir330, TcDecoderFlag::Ccir331,
                                             TcDecoderFlag::Ramp,    TcDecoderFlag::SinXx};

enum class TcPictureField : Byte {
    Wss = 0x0F,         // a TcWssMode
    Conversion = 0xF0,  // a TcConversion; two-output types only
};
enum class TcWssMode { Auto, Decoder, Ratio4To3, Ratio16To9, Off };
enum class TcConversion { Letterbox16To9, Letterbox14To9, Anamorphic };

enum class TcQualityField : Byte {
    VideoFilter = 0x0C,  // 0 = off
    ChromaShift = 0xF0,  // 0 off; 5, 3, 1 = three, two, one pixel left; 9, 10, 11 = one, two, three right
};

struct TcTickerTime {
    Byte day;
    Byte month;
    Le16 year;
    Byte hour;
    Byte minute;
};

// The three layers of the ticker, as indexes of its colours and transparencies.
enum TcTickerLayer { kTickerText, kTickerBorder, kTickerBackground };

// What the card gets for the indexes that the record holds.
inline constexpr std::array kTickerPositions{31, 149, 268, 385, 504};  // lines of a 4:3 picture
inline constexpr std::array kTickerColours{0x000000, 0x666666, 0xCCCCCC, 0xCC0000, 0xCCCC00,
                                           0x00CC00, 0x00CCCC, 0x0000CC, 0xCC00CC};
inline constexpr std::array<std::array<int, 5>, 3> kTickerAlphas{{
    {1, 64, 128, 192, 255},  // text
    {8, 63, 127, 191, 254},  // border
    {0, 62, 126, 190, 253},  // background
}};

inline constexpr std::string_view kNoAudioLanguage = "   ";
inline constexpr std::string_view kAnyAudioLanguage = "???";

struct TcAudioChoice {
    FixedText<4> language;  // three letters, kNoAudioLanguage or kAnyAudioLanguage
    FixedText<4> type;      // "mpg", "aac" or "ac3"

    constexpr bool IsChosen() const { return language != kNoAudioLanguage; }
};

struct TcDecoderOptionRecord {
    Flags<TcDecoderFlag> flags;
    Le16 cniCode;
    Reserved<2> reserved6;
    Flags<TcPictureField> pictureFormat;
    Reserved<1> reserved9;
    std::array<Le16, 6> testLines;  // video line numbers; see kTcTestLineFlags
    Reserved<2> reserved22;

    Le16 serviceId;
    Le16 videoPid;
    std::array<Le16, 2> audioPids;
    Le16 pcrPid;
    Le16 teletextPid;
    // Six bytes, as the decoder record's layout has them, which the project file keeps byte for byte: a
    // seven-byte field, as the XML builder declares it, would move the audio types from 42 to 43 and every
    // field behind them. Six hold "mpeg2" and its end, the longest type offered.
    FixedText<6> videoPidType;                  // at most "mpeg2": the audio types stay at 42
    std::array<FixedText<4>, 2> audioPidTypes;  // in PID mode these stand in for the types of `audios`
    FixedText<21> serviceName;
    std::array<TcAudioChoice, 2> audios;
    FixedText<4> subtitleLanguage;

    FixedText<128> tickerText;
    Byte tickerDirection;  // 0 left to right, 1 right to left
    Byte tickerPosition;   // index of kTickerPositions, 0 = top
    Byte tickerSpeed;
    std::array<Byte, 3> tickerColours;         // per TcTickerLayer: index of kTickerColours
    std::array<Byte, 3> tickerTransparencies;  // per TcTickerLayer: 0 transparent to 4 solid
    Byte borderThickness;
    Reserved<1> reserved229;
    Le16 errorTickerDelay;  // seconds
    FixedText<128> errorTickerText;
    Byte timeSource;  // see TranscoderSettings::TimeSource
    Reserved<1> reserved361;
    Le16 tickerPeriod;    // minutes between two showings; 0 = no interval
    Le16 tickerDuration;  // minutes per showing
    TcTickerTime tickerStart;
    TcTickerTime tickerEnd;

    Flags<TcQualityField> quality;  // two-output types only
    Reserved<1> reserved379;
};
static_assert(Record<TcDecoderOptionRecord> && sizeof(TcDecoderOptionRecord) == 380);
NEXO_FIELD_AT(TcDecoderOptionRecord, pictureFormat, 8);
NEXO_FIELD_AT(TcDecoderOptionRecord, serviceId, 24);
NEXO_FIELD_AT(TcDecoderOptionRecord, videoPidType, 36);
NEXO_FIELD_AT(TcDecoderOptionRecord, serviceName, 50);
NEXO_FIELD_AT(TcDecoderOptionRecord, audios, 71);
NEXO_FIELD_AT(TcDecoderOptionRecord, tickerText, 91);
NEXO_FIELD_AT(TcDecoderOptionRecord, tickerColours, 222);
NEXO_FIELD_AT(TcDecoderOptionRecord, errorTickerDelay, 230);
NEXO_FIELD_AT(TcDecoderOptionRecord, timeSource, 360);
NEXO_FIELD_AT(TcDecoderOptionRecord, tickerStart, 366);
NEXO_FIELD_AT(TcDecoderOptionRecord, quality, 378);

struct TranscoderSettings {
    std::array<TcOutputRecord, kTcOutputs> outputs;
    std::array<TcDecoderOptionRecord, kTcOutputs> decoders;

    // The input (1 = A) from which the ticker takes the time. There is one for the whole card.
    constexpr Byte& TimeSource() { return decoders[0].timeSource; }
    constexpr Byte TimeSource() const { return decoders[0].timeSource; }
};
static_assert(Record<TranscoderSettings> && sizeof(TranscoderSettings) == 0x690);
NEXO_FIELD_AT(TranscoderSettings, decoders, 160);

}  // namespace nexo
