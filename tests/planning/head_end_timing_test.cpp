// What a whole head-end run costs on the virtual clock: the waits of the link, the pauses between cards and
// the cards' own. A rule of the link that makes a clean line wait longer shows here first.
#include "databases/satellites/satellite_database.h"
#include "databases/satellites/satellite_folder.h"
#include "planning/runs/head_end_programming.h"
#include "planning/runs/unit_reading.h"
#include "simulator/sample_head_end.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

class HeadEndTiming : public UiFixture {
protected:
    // The simulated head-end that nexo-sim serves, read into the project over the serial line.
    void ReadTheSample() {
        sim::BuildSampleHeadEnd(headEnd);
        // The units' SAT inputs name this satellite; its services don't matter here.
        const SatelliteFolder satellites(folder, DatabaseSource::Local);
        ASSERT_TRUE(WriteSatelliteFile(prompter, satellites.PathOf("Orbit 19E"), SatelliteDatabase{}));
        ProjectDataRecord& site = project.projectData;
        site.busSystemPresent = 1;
        project.busController.controllerType = BusControllerType::Kobo4;
        site.splitterCount = 1;
        project.satIfSplitters[0].busAddress = kFirstSplitterAddress;
        for (const BaseUnitType type : {BaseUnitType::Lisse, BaseUnitType::Karst}) {
            const int index = project.UnitCount();
            site.unitCount = index + 1;
            site.busAddress[index] = kFirstUnitAddress + index;
            project.baseUnits[index].unitType = type;
        }
        const Milliseconds start = clock.Now();
        ReadSystem(run, [](int) {});
        readTime = clock.Now() - start;
        ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
        for (const SlotId slot : project.AllSlots()) {
            CardRecord& card = project.Card(slot);
            if (HasMtpFunction(card.cardType))
                card.tsIdB = card.onIdB = 1;  // the stream that the Barker channel locks on
        }
    }

    Milliseconds ProgramSystem() {
        const Milliseconds start = clock.Now();
        EXPECT_TRUE(ProgramHeadEnd(run, [] { return ProgramScope::Everything; }));
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
        return clock.Now() - start;
    }

    UnitRun run{link, settings, progress};
    Milliseconds readTime{};
};

// Measured on the link as it was before a copy was told from an answer by what each exchange shows: the read
// 1000 ms, each run 7000 ms. The read now holds the one wait of a line that has shown nothing yet, its first
// look, for as long as a copy may lag: the time-out of the frame that it watches, 3000 ms. A clean line must
// not wait longer.
TEST_F(HeadEndTiming, ProgramSystemOnACleanLineWaitsNoLongerThanBefore) {
    ReadTheSample();
    clock.Advance(30s);
    const Milliseconds first = ProgramSystem();
    clock.Advance(30s);
    const Milliseconds second = ProgramSystem();
    RecordProperty("firstRunMs", static_cast<int>(first.count()));
    RecordProperty("secondRunMs", static_cast<int>(second.count()));
    std::cout << "Read System " << readTime.count() << " ms; Program System " << first.count() << " ms, then "
              << second.count() << " ms\n";
    EXPECT_LE(readTime, 3000ms);
    EXPECT_LE(first, 7000ms);
    EXPECT_LE(second, 7000ms);
}

// A line that doubles every reply, 20 ms or 1100 ms late, from before the read on: what "Read System" and
// two runs of "Program System" cost there, none of them asking anything or failing.
class HeadEndTimingOnADoublingLine : public HeadEndTiming, public testing::WithParamInterface<int> {};

TEST_P(HeadEndTimingOnADoublingLine, ReadAndProgramAskNothing) {
    headEnd.Inject(sim::Fault::DoubledReply).DelayMs(GetParam()).Always();
    ReadTheSample();
    clock.Advance(30s);
    const Milliseconds first = ProgramSystem();
    clock.Advance(30s);
    const Milliseconds second = ProgramSystem();
    std::cout << "Doubling " << GetParam() << " ms late: Read System " << readTime.count()
              << " ms; Program System " << first.count() << " ms, then " << second.count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Lags, HeadEndTimingOnADoublingLine, testing::Values(20, 1100));

}  // namespace
}  // namespace nexo
