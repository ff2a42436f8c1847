/*
 * Sets up a project with one site and two units, reads the head-end into it over the bench's link
 * and saves it. The units must be entered before the read, and the link is closed before the
 * outcome is judged, so that complaints during the read don't leave it open.
 */
#include "demo/sample_project.h"

#include "core/files/project_file.h"
#include "core/link/kobo4_session.h"
#include "databases/satellites/satellite_folder.h"
#include "demo/sample_database.h"
#include "planning/runs/unit_reading.h"

namespace nexo::demo {
namespace {

struct SampleUnit {
    BaseUnitType type;
    const char* description;
};

constexpr SampleUnit kUnits[] = {{BaseUnitType::Lisse, "Digital"}, {BaseUnitType::Karst, "Analogue"}};

// The LNC frequency is what the converter subtracts: 10850 in a low band arrives at 1100, and
// 11720 in a high band at 1120.
void Connect(SatInputRecord& input, BandCode band) {
    const bool lowBand = band == BandCode::HorizontalLow || band == BandCode::VerticalLow;
    input.satelliteName.Set(kSampleSatellite);
    input.bandCode = band;
    input.lncFrequency.Set(lowBand ? "9750" : "10600");
}

void DescribeSite(ProjectData& project) {
    ProjectDataRecord& site = project.projectData;
    site.name1.Set("Harbour View Apartments");
    site.name2.Set("Sample project");
    site.street.Set("12 Lighthouse Lane");
    site.city.Set("Port Example");
    site.busSystemPresent = 1;
    project.busController.controllerType = BusControllerType::Kobo4;
    site.splitterCount = 1;
    project.satIfSplitters[0].busAddress = kFirstSplitterAddress;
}

void AddUnit(ProjectData& project, const SampleUnit& sample) {
    using enum BandCode;
    // The count before the increment is the new unit's index, so units fill the project without
    // gaps and take consecutive bus addresses.
    const int index = project.UnitCount();
    project.projectData.unitCount = index + 1;
    project.projectData.busAddress[index] = kFirstUnitAddress + index;

    BaseUnitRecord& unit = project.baseUnits[index];
    unit.unitType = sample.type;
    unit.description.Set(sample.description);
    for (int input = 0; const BandCode band : {HorizontalLow, HorizontalHigh, VerticalLow, VerticalHigh})
        Connect(unit.satInput[input++], band);
}

}  // namespace

bool WriteSample(Workbench& bench) {
    const SatelliteFolder satellites(bench.folder, DatabaseSource::Local);
    // Uses the same satellite name as the inputs in Connect. A failure here returns before the
    // project is changed.
    if (!WriteSatelliteFile(bench.user, satellites.PathOf(kSampleSatellite), SampleDatabase()))
        return false;

    DescribeSite(bench.project);
    for (const SampleUnit& unit : kUnits)
        AddUnit(bench.project, unit);
    Progress unseen;
    ReadSystem(UnitRun(bench.link, bench.settings, unseen), [](int) {});
    CloseConnections(bench.link);

    // Any complaint, even one made before this call, stops the project file from being written;
    // the satellite file stays.
    return bench.user.complaints.isEmpty() &&
           WriteProjectFile(bench.link, bench.folder.Path(kSampleProjectFile), false);
}

}  // namespace nexo::demo
