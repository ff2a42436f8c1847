// What the SI configuration of a service-filter card holds for one output. Output A passes services of
// input A only, output B of input B only; the filters of the other inputs stay empty. The rules need no
// widgets.
#pragma once

#include "core/project/project_data.h"
#include "core/project/stream_routing.h"

namespace nexo {

struct OutputSiSettings {
    bool siPsiProcessing = false;
    bool catProcessing = false;
    bool passUnreferencedPids = false;
    bool dropFilter = true;
    std::vector<Le16> serviceIds;  // the whole services; the online routing keeps its own choices apart
    std::vector<RemapPair> serviceRemaps;
    std::vector<RemapPair> pidRemaps;
    // Hexadecimal texts; one that holds no number keeps the stored value.
    QString caSystemId;
    QString operatorId;
    bool manualIds = false;
    QString tsId;
    QString onId;
};

// A card takes this many PID remappings of an output.
inline constexpr std::size_t kMaxSiPidRemaps = 4;

OutputSiSettings ReadOutputSiSettings(const CardStreamRecord& stream, int output);

// Without SI/PSI processing the output passes its input's stream whole. Choices of the online routing stay
// while the filter keeps its mode, unless the same service is now listed whole. Manual identities switch
// the whole program to hexadecimal display.
void StoreOutputSiSettings(ProjectData& project, SlotId slot, int output, const OutputSiSettings& settings);

}  // namespace nexo
