/*
 * Turns the satellites named by a base unit's SAT inputs into one list of receivable programs,
 * each with its input and the intermediate frequency to tune to. For each input that isn't
 * skipped, the satellite's file is read and parsed, and the analogue and then the digital programs
 * of the input's band are appended. The first unreadable or invalid file ends the work for that
 * unit, but not for the units after it.
 */
#include "databases/satellites/program_lists.h"

#include "core/project/number_text.h"
#include "databases/satellites/satellite_database.h"
#include "databases/satellites/satellite_folder.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr std::string_view kOlderOpenSatInput = "unbelegt";
constexpr int kLowBandLncMhz = 9750;
constexpr int kHighBandLncMhz = 10600;
constexpr int kHighestIfMhz = 9999;

// Only the third to the tenth input stand in for a later one with the same satellite and band.
bool RepeatsEarlierInput(const BaseUnitRecord& unit, int index) {
    constexpr int kThirdInput = 2;
    constexpr int kTenthInput = 9;
    const SatInputRecord& input = unit.satInput[index];
    // index counts from 0: index 11 is a repeat if index 4 has the same satellite and band, but
    // not if only index 0 has, and the programs are then listed for both inputs.
    for (int earlier = kThirdInput; earlier < index && earlier <= kTenthInput; ++earlier) {
        const SatInputRecord& other = unit.satInput[earlier];
        if (other.satelliteName == input.satelliteName.View() && other.bandCode == input.bandCode)
            return true;
    }
    return false;
}

// A frequency that reads as 0 counts as not stated, and the band then decides: 9750 MHz for the
// two low bands, 10600 MHz otherwise.
int LncFrequency(const SatInputRecord& input) {
    if (const int stated = LeadingInt(input.lncFrequency.Text()))
        return stated;
    const bool lowBand = input.bandCode == BandCode::HorizontalLow || input.bandCode == BandCode::VerticalLow;
    return lowBand ? kLowBandLncMhz : kHighBandLncMhz;
}

SatProgramEntryRecord EntryOf(const SatAnalogProgramRecord& program) {
    return {.sound = program.sound};
}

// Spaces are dropped first so that "27 500" reads as 27500. The identifiers keep their low 16
// bits, so 65537 becomes 1.
SatProgramEntryRecord EntryOf(const SatDigitalPacketRecord& packet) {
    return {.kind = packet.dvbS2 ? SatProgramKind::DvbS2 : SatProgramKind::DvbS,
            .streamNames = packet.streamNames,
            .symbolRate = std::max(0, LeadingInt(packet.symbolRate.Text().remove(' '))),
            .viterbiRate = packet.viterbiRate,
            .tsId = static_cast<std::uint16_t>(LeadingInt(packet.tsId.Text())),
            .onId = static_cast<std::uint16_t>(LeadingInt(packet.onId.Text()))};
}

void AppendBand(SatProgramList& list, const auto& programs, const SatInputRecord& input, int index) {
    const int lnc = LncFrequency(input);
    for (const auto& program : programs) {
        if (program.band != input.bandCode)
            continue;
        SatProgramEntryRecord& entry = list.emplace_back(EntryOf(program));
        entry.input = index;
        entry.name = program.name;
        entry.band = program.band;
        // A program at 11778 MHz behind a 10600 MHz LNC comes in at 1178 MHz. The absolute value
        // covers an LNC above the program, such as 5150 for 3950, which gives 1200. The cap keeps
        // the result to four digits, as TuneToProgram packs it into a Bcd4.
        entry.ifFrequency = std::min(std::abs(LeadingInt(program.frequency.Text()) - lnc), kHighestIfMhz);
    }
}

}  // namespace

void LoadUnitSatellitePrograms(Prompter& prompter, const DataFolder& folder, ProjectData& project, int unit) {
    const SatelliteFolder databases(folder, project);
    const BaseUnitRecord& record = project.baseUnits[unit];
    SatProgramList& list = project.satPrograms[unit];
    list.clear();

    for (int index = 0; index < kSatInputsPerUnit; ++index) {
        const SatInputRecord& input = record.satInput[index];
        if (input.IsOpen() || input.satelliteName == kOlderOpenSatInput || RepeatsEarlierInput(record, index))
            continue;

        const QString satellite = input.satelliteName.Text();
        const QString path = databases.PathOf(satellite);
        QString why = "The satellite's name is no file name.";
        const auto contents =
            IsPlainFileName(satellite) ? ReadWholeFile(path, kLargestFile, &why) : std::nullopt;
        if (!contents)
            return prompter.Warn(WithReason("Unable to open SAT-File:\n\n" + path, why), kFileErrorCaption);

        const ParsedSatelliteFile parsed = ParseSatelliteFile(*contents);
        // Appended before the state is tested, so the whole records ahead of a fault are kept.
        // Only Invalid ends the load; UnreadRecords passes.
        AppendBand(list, parsed.database.analog, input, index);
        AppendBand(list, parsed.database.digital, input, index);
        if (parsed.state == ParsedSatelliteFile::State::Invalid)
            return prompter.Warn(kInvalidSatFileText, kFileErrorCaption);
    }
}

void LoadAllSatellitePrograms(Prompter& prompter, const DataFolder& folder, ProjectData& project) {
    for (int unit = 0; unit < project.UnitCount(); ++unit)
        LoadUnitSatellitePrograms(prompter, folder, project, unit);
}

}  // namespace nexo
