// Reading and programming a SAT IF splitter.
#pragma once

#include <optional>

#include "core/link/unit_commands.h"
#include "core/progress.h"

namespace nexo {

// In 10 mA: "0,21 A".
QString FormatCurrent(int current);
constexpr int kThresholdStep = 5;  // 10 mA

// One run. Whatever its result, it says what it has learnt of the device on the way.
class SplitterExchange {
public:
    SplitterExchange(DeviceLink& link, int splitter, Progress& progress);

    // A read that fails changes nothing in the project.
    bool ReadSatIfSplitter();
    bool ProgramSatIfSplitter();

    std::optional<DeviceVersion> version;
    std::optional<std::array<int, 2>> remoteCurrents;  // of X and Y, in 10 mA

private:
    bool IdentifySatIfSplitter();
    bool ReadOperatingValues();
    bool CheckModules();
    bool CheckThresholds() const;
    bool At(int percent, CommandResult result);

    DeviceLink& link_;
    SatIfSplitterRecord& record_;
    const BusDevice device_;
    Progress& progress_;
    int maxThreshold_ = 0;
};

}  // namespace nexo
