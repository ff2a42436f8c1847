// Loading, saving and showing a full project, and opening the window of every card type in it.

#include <malloc.h>

#include <QApplication>

#include <cstdio>

#include "bench/figures.h"
#include "bench/full_project.h"
#include "bench/paint_watcher.h"
#include "bench/plain_reference.h"
#include "core/files/project_file.h"
#include "core/project/card_types.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/overview/card_windows.h"

namespace nexo::bench {
namespace {

constexpr int kFewUnits = kMaxUnits / 4;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kCheckBudget = 1.05;  // times the same load or save without the check
constexpr double kWindowBudget = 2;    // times the window's reference in plain Qt
constexpr int kLoadRounds = 101;
constexpr int kSaveRounds = 301;  // a save waits for the disk, which other programs share
constexpr int kWindowRounds = 15;

struct Checked {
    double with;
    double without;  // the check for another program's save
};

struct FileTimes {
    Checked save;
    Checked load;
};

// With the check, a save first compares the file with what it last wrote there, as Save does, and both keep
// what they read or wrote.
FileTimes TimeFile(demo::Workbench& bench, int units) {
    const QString checked = bench.folder.Path("timed.ksx");
    const QString unchecked = bench.folder.Path("unchecked.ksx");
    ProjectData& project = bench.project;
    const int fullCount = project.projectData.unitCount;
    project.projectData.unitCount = units;

    const auto save = [&](const QString& path, KnownFileUse known) {
        const Stopwatch stopwatch;
        if (known == KnownFileUse::Kept)
            Require(project.projectFile.Compare(path) == KnownFile::OnDisk::AsKnown,
                    "find the file as saved");
        Require(WriteProjectFile(bench.link, path, false, known), "save");
        return stopwatch.Seconds();
    };
    Require(WriteProjectFile(bench.link, checked, false), "save");
    const MedianPair saves =
        MedianMsTakingTurns([&] { return save(checked, KnownFileUse::Kept); },
                            [&] { return save(unchecked, KnownFileUse::NotKept); }, kSaveRounds);

    // Touching fresh memory is most of a load. Left alone, the allocator would hand a small project the pages
    // of the round before, and only the full one would pay for them.
    const auto loadIntoFreshMemory = [&](KnownFileUse known) {
        malloc_trim(0);
        const Stopwatch stopwatch;
        const auto loaded = std::make_unique<ProjectData>();
        Require(ReadProjectFile(*loaded, checked, bench.user, known).has_value(), "load");
        return stopwatch.Seconds();
    };
    const MedianPair loads =
        MedianMsTakingTurns([&] { return loadIntoFreshMemory(KnownFileUse::Kept); },
                            [&] { return loadIntoFreshMemory(KnownFileUse::NotKept); }, kLoadRounds);
    project.projectData.unitCount = fullCount;
    return {{saves.first, saves.second}, {loads.first, loads.second}};
}

Figure AgainstTheUnchecked(const Checked& times) {
    return {.name = "  with the check for another program's save",
            .unit = "ms",
            .value = times.with,
            .limit = kCheckBudget * times.without,
            .referenceName = "without it",
            .reference = times.without};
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

// From the call until the window has been painted; in seconds.
double OpenCardWindow(Context& context, const CardWindowRow& row, SlotId slot) {
    std::optional<double> seconds;
    const Stopwatch stopwatch;
    const PaintWatcher watcher([&] {
        seconds = stopwatch.Seconds();
        QApplication::activeModalWidget()->close();
    });
    row.run(context, slot, {}, nullptr);
    return seconds.value();
}

// Read off the window as it is first painted.
std::unique_ptr<PlainReference> ReferenceOf(Context& context, const CardWindowRow& row, SlotId slot) {
    std::unique_ptr<PlainReference> reference;
    std::pair<QString, QString> counts;  // of the window's controls and the reference's
    const PaintWatcher watcher([&] {
        QWidget* window = QApplication::activeModalWidget();
        reference = std::make_unique<PlainReference>(*window);
        counts = {PlainReference::CountsOf(*window), PlainReference::CountsOf(*reference->Build())};
        window->close();
    });
    row.run(context, slot, {}, nullptr);
    Require(reference && reference->Controls() > 0, "read the controls of a card window");
    Require(counts.first == counts.second, "build a reference with the window's controls, " +
                                               counts.first.toStdString() + ", not " +
                                               counts.second.toStdString());
    return reference;
}

// As the window is opened: built, run modally and painted; in seconds.
double OpenReference(const PlainReference& reference) {
    std::optional<double> seconds;
    const Stopwatch stopwatch;
    const PaintWatcher watcher([&] {
        seconds = stopwatch.Seconds();
        QApplication::activeModalWidget()->close();
    });
    reference.Build()->exec();
    return seconds.value();
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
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
        {.name = "Load a full project", .unit = "ms", .value = all.load.with, .limit = kFrameMs},
        AgainstTheUnchecked(all.load),
        Growth("Load", few.load.with, all.load.with),
        {.name = "Save a full project", .unit = "ms", .value = all.save.with, .limit = kFrameMs},
        AgainstTheUnchecked(all.save),
        Growth("Save", few.save.with, all.save.with),
        {.name = "Show another unit", .unit = "ms", .value = ShowAnotherUnitMs(context), .limit = kFrameMs}};
}

std::set<int>& OnlyCardTypes() {
    static std::set<int> types;
    return types;
}

// Each window beside its reference in plain Qt, taking turns.
Figures CardWindowFigures() {
    FullProject& full = FullProject::Get();
    BusyState busy(full.Bench().clock);
    Context context = ContextOf(full.Bench(), busy);
    Figures figures;
    Figure worst{.unit = "x", .value = 0, .limit = kWindowBudget};
    const CardWindows windows = AllCardWindows();
    for (const SlotId slot : full.SlotOfEachType()) {
        const CardTypeCode type = context.project.TypeOf(slot);
        if (!OnlyCardTypes().empty() && !OnlyCardTypes().contains(type))
            continue;
        const auto row =
            std::ranges::find_if(windows, [&](const CardWindowRow& each) { return each.family(type); });
        const std::unique_ptr<PlainReference> reference = ReferenceOf(context, *row, slot);
        const MedianPair times =
            MedianMsTakingTurns([&] { return OpenCardWindow(context, *row, slot); },
                                [&] { return OpenReference(*reference); }, kWindowRounds);
        const double ratio = times.first / times.second;
        figures.push_back({.name = "  window of type " + TypeText(type),
                           .unit = "x",
                           .value = ratio,
                           .limit = kWindowBudget,
                           .referenceName = "ms in plain Qt, the window " + Ms(times.first) + " ms",
                           .reference = times.second});
        if (ratio > worst.value) {
            worst.name = "Open a card window, against plain Qt (worst: type " + std::to_string(type) + ')';
            worst.value = ratio;
        }
    }
    Require(worst.value > 0, "open a card window");
    figures.insert(figures.begin(), worst);
    return figures;
}

}  // namespace nexo::bench
