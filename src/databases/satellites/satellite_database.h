// A satellite database: the programs that can be received from one satellite, and their file.
#pragma once

#include "core/project/sat_programs.h"
#include "core/prompter.h"

namespace nexo {

inline constexpr auto kFileErrorCaption = "File Error!";
inline constexpr auto kInvalidSatFileText = "The SAT-File is invalid!";

// Numbers are kept as the texts that were typed.
struct SatAnalogProgramRecord {
    ProgramName name;
    BandCode band = BandCode::HorizontalLow;
    FixedText<6> frequency;  // MHz
    SatProgramSound sound;
};

struct SatDigitalPacketRecord {
    ProgramName name;
    StreamNames streamNames;
    BandCode band = BandCode::HorizontalLow;
    FixedText<6> frequency;   // MHz
    FixedText<6> symbolRate;  // kS/s
    FixedText<5> viterbiRate;
    FixedText<6> tsId;  // decimal
    FixedText<6> onId;
    bool dvbS2 = false;
};

struct SatelliteDatabase {
    std::vector<SatAnalogProgramRecord> analog;
    std::vector<SatDigitalPacketRecord> digital;
};

struct ParsedSatelliteFile {
    enum class State {
        Complete,
        UnreadRecords,  // good enough to choose programs from, but writing it back would lose records
        Invalid,
    };

    State state = State::Invalid;
    SatelliteDatabase database;  // the whole records before any fault
};

ParsedSatelliteFile ParseSatelliteFile(ByteView contents);
Bytes FormatSatelliteFile(const SatelliteDatabase& database);

// The format has no escapes, so a text can't hold its separator or a line end.
bool FitsSatelliteFile(const QString& text);

// For editing. Both report their failures. A file that can't be read to its end gives nothing, and so is
// never written: the records read before the fault, written back, would replace the whole file.
std::optional<SatelliteDatabase> ReadSatelliteFile(Prompter& prompter, const QString& path);
[[nodiscard]] bool WriteSatelliteFile(Prompter& prompter, const QString& path,
                                      const SatelliteDatabase& database);

}  // namespace nexo
