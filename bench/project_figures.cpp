// Loading, saving and showing a full project, and opening the window of every card type in it.

#include <malloc.h>

#include <QApplication>

#include "bench/figures.h"
#include "bench/full_project.h"
#include "bench/paint_watcher.h"
#include "core/files/project_file.h"
#include "core/project/card_types.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/overview/card_windows.h"

namespace nexo::bench {
namespace {

constexpr int kFewUnits = kMaxUnits / 4;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kTwoFramesMs = 2 * kFrameMs;

struct FileTimes {
    double save;
    double load;
};

FileTimes TimeFile(demo::Workbench& bench, int units) {
    const QString path = bench.folder.Path("timed.ksx");
    const int fullCount = bench.project.projectData.unitCount;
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
    const FileTimes times{MedianMs([&] { Require(WriteProjectFile(bench.link, path, false), "save"); }),
                          MedianMsOfSelfTimed(loadIntoFreshMemory)};
    bench.project.projectData.unitCount = fullCount;
    return times;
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

Context ContextOf(demo::Workbench& bench, BusyState& busy) {
    return {bench.project, bench.settings, bench.live, bench.folder,
            bench.clock,   bench.user,     bench.link, busy};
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

// From the call until the window has been painted.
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

std::string TypeText(CardTypeCode type) {
    return std::to_string(type) + " (" + CardTypeName(type).toStdString() + ')';
}

}  // namespace

Figures ProjectFigures() {
    demo::Workbench& bench = FullProject::Get().Bench();
    const FileTimes few = TimeFile(bench, kFewUnits);
    const FileTimes all = TimeFile(bench, kMaxUnits);
    BusyState busy(bench.clock);
    Context context = ContextOf(bench, busy);
    return {
        {.name = "Load a full project", .unit = "ms", .value = all.load, .limit = kFrameMs},
        Growth("Load", few.load, all.load),
        {.name = "Save a full project", .unit = "ms", .value = all.save, .limit = kFrameMs},
        Growth("Save", few.save, all.save),
        {.name = "Show another unit", .unit = "ms", .value = ShowAnotherUnitMs(context), .limit = kFrameMs}};
}

std::set<int>& OnlyCardTypes() {
    static std::set<int> types;
    return types;
}

Figures CardWindowFigures() {
    FullProject& full = FullProject::Get();
    BusyState busy(full.Bench().clock);
    Context context = ContextOf(full.Bench(), busy);
    Figures figures;
    Figure slowest{.unit = "ms", .value = 0, .limit = kTwoFramesMs};
    const CardWindows windows = AllCardWindows();
    for (const SlotId slot : full.SlotOfEachType()) {
        const CardTypeCode type = context.project.TypeOf(slot);
        if (!OnlyCardTypes().empty() && !OnlyCardTypes().contains(type))
            continue;
        const auto row =
            std::ranges::find_if(windows, [&](const CardWindowRow& each) { return each.family(type); });
        const double time = OpenCardWindowMs(context, *row, slot);
        figures.push_back({.name = "  window of type " + TypeText(type),
                           .unit = "ms",
                           .value = time,
                           .limit = kTwoFramesMs});
        if (time > slowest.value) {
            slowest.name = "Open a card window (slowest: type " + std::to_string(type) + ')';
            slowest.value = time;
        }
    }
    Require(slowest.value > 0, "open a card window");
    figures.insert(figures.begin(), slowest);
    return figures;
}

}  // namespace nexo::bench
