// The programs of the multi-program FM cards, and the RDS data of every card with an FM output.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

constexpr int kMaxFmPrograms = 8;

constexpr int FmProgramCount(CardTypeCode type) {
    constexpr CardTypeSet HasTwoPrograms{130, 220};
    constexpr CardTypeSet HasFourPrograms{131, 162};
    return HasTwoPrograms(type) ? 2 : HasFourPrograms(type) ? 4 : kMaxFmPrograms;
}

enum class FmProgramFlag : Byte {
    AudioMode = 0x03,  // mono, stereo, auto; on the FM converter mono, auto
    FromTunerB = 0x04,
    SwitchedOff = 0x80,
};

struct FmProgram {
    static constexpr Byte kNeutralHub = 40;
    static constexpr int kTenthsPerHubStep = 5;

    // The level lists count tenths of a dB.
    static constexpr int HubToTenths(Byte hub) { return (hub - kNeutralHub) * kTenthsPerHubStep; }
    static constexpr Byte TenthsToHub(int tenths) { return Byte(kNeutralHub + tenths / kTenthsPerHubStep); }

    Flags<FmProgramFlag> flags;
    Byte hub;              // half dB, 0 dB at kNeutralHub
    Bcd4 outputFrequency;  // see FmFrequency

    bool IsOn() const { return !flags.Has(FmProgramFlag::SwitchedOff); }
};

enum class FmOption : Byte {
    Rds = 0x01,
    ManualPids = 0x02,
    RdsFromOwnPid = 0x04,
};

struct FmProgramOptions {
    Flags<FmOption> flags;
    Be16 audioPid;
    Be16 pcrPid;
};

enum class RdsFlag : std::uint16_t {
    Music = 0x0010,
    ProgramType = 0x03E0,
    TrafficProgram = 0x0400,
};

struct RdsCodes {
    Flags<RdsFlag> flags;
    Le16 piCode;
};

// What is taken from the received stream rather than from the record.
enum class RdsSource : std::uint16_t {
    PsExtension = 0x01,
    MusicSpeech = 0x02,
    PiCode = 0x04,
    PsFromSdt = 0x08,
    ClockTime = 0x10,
    RadioText = 0x20,
    ProgramType = 0x40,
    Ps = 0x80,
};

enum class ClockSource : Byte {
    TunerB = 0x01,
    FromTdt = 0x02,
    Program = 0x1C,  // from 0
    FromRds = 0x20,
    Synchronised = 0x80,  // set by the card
};

// The programme service name, padded to 8 characters; on the multi-program cards 8 of its extension follow.
using RdsName = FixedText<21>;

template <typename T>
using PerFmProgram = std::array<T, kMaxFmPrograms>;

struct FmView {
    // The first two programs travel in the parameter block, which has a copy of their flags and hub in
    // the channels' sound bytes.
    struct Mirror {
        Flags<FmProgramFlag> flags;
        Byte hub;
    };

    Reserved<34> common0;
    Mirror mirrorA;
    Reserved<10> common36;
    PerFmProgram<ProgramName> names;
    Reserved<72> common214;
    PerFmProgram<FmProgram> programs;
    Reserved<304> common318;
    PerFmProgram<Le16> serviceIds;
    Reserved<114> common638;
    PerFmProgram<RdsCodes> rdsCodes;
    Reserved<2> common784;
    PerFmProgram<Flags<RdsSource>> rdsSources;
    Reserved<38> common802;
    Mirror mirrorB;
    Reserved<10> common842;
    PerFmProgram<RdsName> rdsNames;
    Reserved<62> common1020;
    PerFmProgram<FmProgramOptions> options;
    Reserved<40> common1122;
    Flags<ClockSource> clockSource;
    PerFmProgram<Be16> rdsPids;
    Reserved<253> common1179;
    PerFmProgram<Le16> streamWords;  // identifies the stream that a program's tuner receives

    Mirror& MirrorOf(Channel channel) { return channel == Channel::A ? mirrorA : mirrorB; }
    const Mirror& MirrorOf(Channel channel) const { return channel == Channel::A ? mirrorA : mirrorB; }
};

NEXO_FIELD_AT(FmView, names, 46);
NEXO_FIELD_AT(FmView, programs, 286);
NEXO_FIELD_AT(FmView, serviceIds, 622);
NEXO_FIELD_AT(FmView, rdsCodes, 752);
NEXO_FIELD_AT(FmView, rdsSources, 786);
NEXO_FIELD_AT(FmView, mirrorB, 840);
NEXO_FIELD_AT(FmView, rdsNames, 852);
NEXO_FIELD_AT(FmView, options, 1082);
NEXO_FIELD_AT(FmView, clockSource, 1162);
NEXO_FIELD_AT(FmView, streamWords, 1432);

// The RDS data of the cards with two FM channels.
struct TwinRdsView {
    Reserved<26> common0;
    CardTypeCode cardType;
    Reserved<239> common27;
    RdsCodes codesA;
    Reserved<645> common270;
    RdsName nameA;
    RdsName nameB;
    Reserved<63> common957;
    RdsName converterNameB;  // on a DVB converter, channel B's service name is where nameB would be
    Reserved<21> common1041;
    RdsCodes codesB;

    RdsCodes& Codes(Channel channel) { return channel == Channel::A ? codesA : codesB; }
    const RdsCodes& Codes(Channel channel) const { return channel == Channel::A ? codesA : codesB; }
    RdsName& Name(Channel channel) {
        return channel == Channel::A ? nameA : IsDvbFmTwinCard(cardType) ? converterNameB : nameB;
    }
    const RdsName& Name(Channel channel) const { return const_cast<TwinRdsView&>(*this).Name(channel); }
};

NEXO_FIELD_AT(TwinRdsView, codesA, 266);
NEXO_FIELD_AT(TwinRdsView, nameA, 915);
NEXO_FIELD_AT(TwinRdsView, converterNameB, 1020);
NEXO_FIELD_AT(TwinRdsView, codesB, 1062);

// Programs 1 and 2 stand in the parameter block as well, which is what the card tunes them by: their flags
// and hub in the channel mirrors, their output frequency in the channel.
inline constexpr int kFmProgramsInParameterBlock = 2;

struct FmProgramFields {
    Flags<FmProgramFlag>& flags;
    Byte& hub;
    Bcd4& outputFrequency;
};

inline FmProgramFields FmProgramAt(CardRecord& card, int program) {
    FmView& fm = card.As<FmView>();
    if (program < kFmProgramsInParameterBlock) {
        const Channel channel = kBothChannels[program];
        FmView::Mirror& mirror = fm.MirrorOf(channel);
        return {mirror.flags, mirror.hub, card[channel].outputFrequency};
    }
    FmProgram& row = fm.programs[program];
    return {row.flags, row.hub, row.outputFrequency};
}

}  // namespace nexo
