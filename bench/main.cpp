// nexo-bench: see scripts/bench.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <iostream>

#include "bench/figures.h"

int main(int argc, char** argv) {
    using namespace nexo::bench;

    benchmark::Initialize(&argc, argv);
    const QApplication qt(argc, argv);
    try {
        Figures all;
        for (const auto measure : {LinkFigures, StartFigures, ProjectFigures})
            std::ranges::move(measure(), std::back_inserter(all));
        PrintTable(all);
    } catch (const std::exception& error) {
        std::cerr << "nexo-bench: " << error.what() << '\n';
        return 1;
    }
}
