// nexo-bench: see scripts/bench. Arguments pick groups of figures (link, start, project, cards); without
// any, all are measured. Type codes among them leave only those cards' windows in the group cards.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <iostream>
#include <map>

#include "bench/figures.h"

int main(int argc, char** argv) {
    using namespace nexo::bench;

    benchmark::Initialize(&argc, argv);
    const QApplication qt(argc, argv);
    const std::map<QString, Figures (*)()> groups{{"link", LinkFigures},
                                                  {"start", StartFigures},
                                                  {"project", ProjectFigures},
                                                  {"cards", CardWindowFigures}};
    QStringList chosen = QApplication::arguments().mid(1);
    for (const QString& argument : QStringList(chosen)) {
        bool isNumber = false;
        if (const int type = argument.toInt(&isNumber); isNumber) {
            OnlyCardTypes().insert(type);
            chosen.removeOne(argument);
        }
    }
    if (chosen.isEmpty())
        chosen = {"link", "start", "project", "cards"};
    try {
        Figures all;
        for (const QString& name : chosen) {
            const auto group = groups.find(name);
            Require(group != groups.end(), "know the group " + name.toStdString());
            std::ranges::move(group->second(), std::back_inserter(all));
        }
        PrintTable(all);
    } catch (const std::exception& error) {
        std::cerr << "nexo-bench: " << error.what() << '\n';
        return 1;
    }
}
