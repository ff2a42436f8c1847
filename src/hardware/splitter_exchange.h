// Reading and programming a SAT IF splitter.
#pragma once

#include <functional>

#include "core/link/unit_commands.h"
#include "core/progress.h"

namespace nexo {

// In 10 mA: "0,21 A".
QString FormatCurrent(int current);
constexpr int kThresholdStep = 5;  // 10 mA

// What the device says about itself on the way, whatever the result of the run.
struct SplitterReadings {
    std::function<void(DeviceVersion)> version;
    std::function<void(int input, int current)> remoteCurrent;  // in 10 mA
};

// One run.
class SplitterExchange {
public:
    SplitterExchange(DeviceLink& link, int splitter, Progress& progress, SplitterReadings readings);

    // A read that fails changes nothing in the project.
    bool ReadSatIfSplitter();
    bool ProgramSatIfSplitter();

private:
    bool IdentifySatIfSplitter();
    bool ReadOperatingValues();
    bool CheckModules();
    bool CheckThresholds() const;
    bool At(int percent);

    DeviceLink& link_;
    SatIfSplitterRecord& record_;
    const BusDevice device_;
    Progress& progress_;
    const SplitterReadings readings_;
    int maxThreshold_ = 0;
};

}  // namespace nexo
