/*
 * Times work in two ways and prints the results against their limits. MedianMs wraps its work in a
 * Stopwatch and passes it to MedianMsOfSelfTimed, which lets the benchmark library choose the
 * number of calls and take the median of the rounds. MedianMsTakingTurns runs its own rounds, so
 * that two kinds of work can alternate. Timed work returns seconds; the medians come out in
 * milliseconds.
 */
#include "bench/figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace nexo::bench {
namespace {

constexpr int kRounds = 9;
constexpr double kSecondsPerRound = 0.05;

// Prints nothing, and picks the median out of the aggregates that the library adds for a repeated
// benchmark. It is in milliseconds because the benchmark is registered with that unit.
struct MedianReporter : benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                median = run.GetAdjustedRealTime();
        }
    }

    double median = 0;
};

}  // namespace

double MedianMsOfSelfTimed(const std::function<double()>& work) {
    const auto round = [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(work());
    };
    benchmark::RegisterBenchmark("figure", round)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(kSecondsPerRound)
        ->Repetitions(kRounds);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The registry is global and the benchmark refers to `work`: left there, it would run again
    // with the next figure, when `work` may be gone.
    benchmark::ClearRegisteredBenchmarks();
    return reporter.median;
}

double MedianMs(const std::function<void()>& work) {
    return MedianMsOfSelfTimed([&] {
        const Stopwatch stopwatch;
        work();
        return stopwatch.Seconds();
    });
}

MedianPair MedianMsTakingTurns(const std::function<double()>& first, const std::function<double()>& second,
                               int rounds) {
    // Of an even count this takes the upper middle value: of 4 times, the third smallest. The list
    // must not be empty, so `rounds` has to be at least 1.
    const auto median = [](std::vector<double>& times) {
        std::ranges::nth_element(times, times.begin() + std::ssize(times) / 2);
        return 1000 * times[times.size() / 2];
    };
    first();  // what a first call costs once is of no interest
    second();
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            firstTimes.push_back(first());
            secondTimes.push_back(second());
        } else {
            secondTimes.push_back(second());
            firstTimes.push_back(first());
        }
    }
    return {median(firstTimes), median(secondTimes)};
}

void Require(bool condition, const std::string& what) {
    if (!condition)
        throw std::runtime_error("failed to " + what);
}

void PrintTable(const Figures& figures) {
    std::printf("%-52s %13s %11s %6s   %s\n", "Figure", "Measured", "Limit", "", "Reference");
    for (const Figure& figure : figures) {
        const bool atMost = figure.bound == Figure::Bound::AtMost;
        // A value equal to its limit is met in both directions.
        const bool met = atMost ? figure.value <= figure.limit : figure.value >= figure.limit;
        std::printf("%-52s %9.3f %-3s %s %8.3f %6s", figure.name.c_str(), figure.value, figure.unit.c_str(),
                    atMost ? "<=" : ">=", figure.limit, met ? "ok" : "MISSED");
        if (!figure.referenceName.empty())
            std::printf("   %.3f %s", figure.reference, figure.referenceName.c_str());
        std::printf("\n");
    }
}

}  // namespace nexo::bench
