// Loading, saving and showing a full project: the sample's cards, over and over, in all 160 slots.

#include <malloc.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/figures.h"
#include "bench/paint_watcher.h"
#include "core/files/project_file.h"
#include "core/project/card_stream_record.h"
#include "databases/satellites/satellite_folder.h"
#include "demo/sample_database.h"
#include "demo/sample_project.h"
#include "planning/overview/base_unit_overview.h"
#include "simulator/sample_head_end.h"
#include "simulator/servers.h"

namespace nexo::bench {
namespace {

using demo::Workbench;

constexpr int kFewUnits = kMaxUnits / 4;

std::vector<SlotId> OccupiedSlots(const ProjectData& project) {
    std::vector<SlotId> occupied = project.AllSlots();
    std::erase_if(occupied, [&](SlotId slot) { return project.TypeOf(slot) == kUnknownCard; });
    return occupied;
}

void FillEverySlot(ProjectData& project) {
    const auto sample = std::make_unique<const ProjectData>(project);
    const std::vector<SlotId> cards = OccupiedSlots(*sample);
    project.projectData.unitCount = kMaxUnits;
    project.baseUnits.fill(sample->baseUnits[0]);
    for (std::size_t next = 0; const SlotId slot : project.AllSlots()) {
        const SlotId source = cards[next++ % cards.size()];
        project.projectData.busAddress[slot.unit] = kFirstUnitAddress + slot.unit;
        project.Card(slot) = sample->Card(source);
        project.SlotInfo(slot) = sample->SlotInfo(source);
        if (IsStreamCard(project.TypeOf(slot)))
            project.Stream(slot) = sample->Stream(source);
    }
}

// A real satellite offers far more than the sample.
void EnlargeDatabase(Workbench& bench) {
    constexpr int kPackets = 400;
    SatelliteDatabase database = demo::SampleDatabase();
    for (int i = 0; std::ssize(database.digital) < kPackets; ++i) {
        SatDigitalPacketRecord packet = database.digital[i];
        packet.name.Set(QString("Packet %1").arg(i * 7919 % 1000));
        database.digital.push_back(packet);
    }
    const QString path = SatelliteFolder(bench.folder, DatabaseSource::Local).PathOf(demo::kSampleSatellite);
    Require(WriteSatelliteFile(bench.user, path, database), "write the database");
}

struct FileTimes {
    double save;
    double load;
};

FileTimes TimeFile(Workbench& bench, int units) {
    const QString path = bench.folder.Path("timed.ksx");
    bench.project.projectData.unitCount = units;
    // Touching fresh memory is most of a load. Left alone, the allocator would hand a small project the pages
    // of the round before, and only the full one would pay for them.
    const auto loadIntoFreshMemory = [&] {
        malloc_trim(0);
        const Stopwatch stopwatch;
        const auto loaded = std::make_unique<ProjectData>();
        Require(ReadProjectFile(*loaded, path, bench.user).has_value(), "load");
        return stopwatch.Seconds();
    };
    return {MedianMs([&] { Require(WriteProjectFile(bench.link, path, false), "save"); }),
            MedianMsOfSelfTimed(loadIntoFreshMemory)};
}

// Linear growth keeps the time for one unit level; quadratic growth would quadruple it.
Figure Growth(const std::string& verb, double few, double all) {
    constexpr double kTolerance = 1.5;
    return {.name = verb + " a full project, per unit",
            .unit = "ms",
            .value = all / kMaxUnits,
            .limit = kTolerance * few / kFewUnits,
            .referenceName = "in a project of " + std::to_string(kFewUnits) + " units",
            .reference = few / kFewUnits};
}

double ShowAnotherUnitMs(Context& context) {
    BaseUnitOverviewDlg overview(context);
    overview.ShowUnit(0);
    overview.show();
    bool painted = false;
    const PaintWatcher watcher([&] { painted = true; });
    Require(context.clock.WaitUntil([&] { return painted; }, 10s), "show the overview");
    return MedianMs([&] {
        overview.ShowUnit((overview.Unit() + 1) % kMaxUnits);
        QCoreApplication::processEvents();
    });
}

double OpenCardWindowMs(Context& context, const CardWindowRow& row, SlotId slot) {
    return MedianMsOfSelfTimed([&] {
        std::optional<double> seconds;
        const Stopwatch stopwatch;
        const PaintWatcher watcher([&] {
            seconds = stopwatch.Seconds();
            QApplication::activeModalWidget()->close();
        });
        row.run(context, slot, {}, nullptr);
        return seconds.value();
    });
}

Figure SlowestCardWindow(Context& context, std::size_t sampleCards) {
    Figure slowest{.unit = "ms", .value = 0, .limit = 100};
    const std::vector<SlotId> all = context.project.AllSlots();
    for (const SlotId slot : std::span(all).first(sampleCards)) {
        const CardTypeCode type = context.project.TypeOf(slot);
        for (const CardWindowRow& row : AllCardWindows()) {
            const double time = row.family(type) ? OpenCardWindowMs(context, row, slot) : 0;
            if (time > slowest.value) {
                slowest.name = "Open a card window (slowest: type " + std::to_string(type) + ')';
                slowest.value = time;
            }
        }
    }
    Require(slowest.value > 0, "open a card window");
    return slowest;
}

}  // namespace

Figures ProjectFigures() {
    sim::HeadEnd headEnd;
    sim::BuildSampleHeadEnd(headEnd);
    sim::SerialEndpoint line(headEnd);
    const sim::PtyServer pty(line);
    const QTemporaryDir home;
    Workbench bench(home.path(), QString::fromStdString(pty.Path()));
    Require(demo::WriteSample(bench), "read the sample head-end");
    const std::size_t sampleCards = OccupiedSlots(bench.project).size();
    FillEverySlot(bench.project);
    EnlargeDatabase(bench);

    const FileTimes few = TimeFile(bench, kFewUnits);
    const FileTimes all = TimeFile(bench, kMaxUnits);
    BusyState busy(bench.clock);
    Context context{bench.project, bench.settings, bench.live, bench.folder,
                    bench.clock,   bench.user,     bench.link, busy};
    return {{.name = "Load a full project", .unit = "ms", .value = all.load, .limit = 100},
            Growth("Load", few.load, all.load),
            {.name = "Save a full project", .unit = "ms", .value = all.save, .limit = 100},
            Growth("Save", few.save, all.save),
            {.name = "Show another unit", .unit = "ms", .value = ShowAnotherUnitMs(context), .limit = 50},
            SlowestCardWindow(context, sampleCards)};
}

}  // namespace nexo::bench
