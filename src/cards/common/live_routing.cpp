/*
 * Answers routing questions from a card's stream record and keeps the live PID and service tables
 * in step.
 */
#include "cards/common/live_routing.h"

namespace nexo {

bool IsTableLeftToSiConfig(const CardStreamRecord& stream, int output, std::uint16_t pid) {
    const Flags<SiSwitch> switches = stream.siConfig[output].switches;
    switch (pid) {
    case kPatPid:
    case kCatPid:
    case kSdtPid: return switches.Has(SiSwitch::SiBuffering);
    case kEitPid: return switches.Has(SiSwitch::EitBuffering);
    // The NIT follows the switch of output 0, whichever output is asked about.
    case kNitPid: return stream.siConfig[0].switches.Has(SiSwitch::NitBuffering);
    case kTdtPid: return true;
    default: return false;
    }
}

bool IsCaBlocked(const CardStreamRecord& stream, int output, int input, std::uint16_t caSystemId) {
    const CaSystemIdSelectRecord& select = stream.caSystemIds[output][input];
    if (!stream.siConfig[output].switches.Has(SiSwitch::CatConfiguration) ||
        select.flags.Has(CaSelectFlag::AllSystems))
        return false;
    // Reached only with CAT configuration on and a selection in force; an empty selection then
    // blocks every system.
    return std::ranges::none_of(select.InUse(), [&](std::uint16_t id) { return id == caSystemId; });
}

void SyncRoutingTables(RoutingSync direction, LiveServicePage& services, LivePidPage& pids,
                       std::optional<int> input) {
    const int first = input.value_or(0);
    const int last = input ? *input : kStreamInputCount - 1;
    // Without an input all are synchronised. Towards the components, each one sharing the PID gets
    // the entry's remapping. Towards the PIDs, the first passing component decides; if none
    // passes, the last one's flags remain, and a PID without components keeps its own.
    for (int i = first; i <= last; ++i) {
        for (LivePidEntry& t : pids[i].pids) {
            bool passing = false;
            ForEachComponentWithPid(services[i], t.pid, [&](LiveServiceEntry&, LivePidEntry& c) {
                if (direction == RoutingSync::PidsToComponents) {
                    c.remapped = t.remapped;
                    c.newPid = t.newPid;
                } else if (!passing) {
                    t.passed = c.passed;
                    t.caDropped = c.caDropped;
                    passing = t.passed;
                }
            });
        }
    }
}

QString MegabitText(std::uint32_t bitsPerSecond) {
    // 3500000 becomes "3.500".
    return QString::number(static_cast<float>(bitsPerSecond) / 1'000'000.0f, 'f', 3);
}

}  // namespace nexo
