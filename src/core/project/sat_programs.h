// The programs that a base unit's SAT inputs deliver, as found in the satellite databases. Never saved.
#pragma once

#include <vector>

#include "core/project/base_unit_record.h"

namespace nexo {

enum class SatProgramKind { Analog, DvbS, DvbS2 };

// The values are the characters that stand in a database file.
enum class SatAudioMode : char { Automatic = 'A', Stereo = 'S', Mono = 'M', TwoChannel = '2' };
enum class SatAudioBandwidth : char { Panda = 'P', Khz280 = '2', Khz500 = '5' };
enum class SatDeemphasis : char { Panda = 'P', Us50 = '5', J17 = 'J' };

struct SatProgramSound {
    std::array<FixedText<6>, 2> carriers;  // MHz, e.g. "7,020"
    SatAudioMode audioMode = SatAudioMode::Automatic;
    SatAudioBandwidth bandwidth = SatAudioBandwidth::Panda;
    SatDeemphasis deemphasis = SatDeemphasis::Panda;
};

struct SatProgramEntryRecord {
    bool IsDigital() const { return kind != SatProgramKind::Analog; }

    int input = 0;  // the index of the SAT input
    SatProgramKind kind = SatProgramKind::Analog;
    ProgramName name;
    BandCode band = BandCode::None;
    int ifFrequency = 0;  // MHz, at most 9999

    SatProgramSound sound;  // analogue programs only

    // Digital packets only
    StreamNames streamNames;
    int symbolRate = 0;        // kBd
    FixedText<5> viterbiRate;  // "auto", "1/2", ...
    std::uint16_t tsId = 0;
    std::uint16_t onId = 0;
};

// Input by input; within an input analogue, DVB-S, DVB-S2, each in the order of the file.
using SatProgramList = std::vector<SatProgramEntryRecord>;

}  // namespace nexo
