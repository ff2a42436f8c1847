#include "cards/common/live_routing.h"

#include "core/exchange/tables/table_transfer.h"
#include "core/project/project_data.h"

namespace nexo {

bool IsTableLeftToSiConfig(const CardStreamRecord& stream, int output, std::uint16_t pid) {
    const Flags<SiSwitch> switches = stream.siConfig[output].switches;
    switch (pid) {
    case kPatPid:
    case kCatPid:
    case kSdtPid: return switches.Has(SiSwitch::SiBuffering);
    case kEitPid: return switches.Has(SiSwitch::EitBuffering);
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
    return std::ranges::none_of(select.InUse(), [&](std::uint16_t id) { return id == caSystemId; });
}

void SyncRoutingTables(RoutingSync direction, LiveServicePage& services, LivePidPage& pids,
                       std::optional<int> input) {
    const int first = input.value_or(0);
    const int last = input ? *input : kStreamInputCount - 1;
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
    return QString::number(static_cast<float>(bitsPerSecond) / 1'000'000.0f, 'f', 3);
}

double RfOutputCapacity(int symbolRate, int modulationCode) {
    const int bits = modulationCode == 0 ? 2 : modulationCode + 3;
    return static_cast<float>(symbolRate) * 188.0f / 204.0f * static_cast<float>(bits) / 1000.0f;
}

NullPacketRate DescribeNullPacketRate(double maximum, std::uint32_t total) {
    constexpr QRgb kRed = qRgb(255, 0, 0);
    constexpr QRgb kOrange = qRgb(255, 127, 0);
    constexpr QRgb kGreen = qRgb(0, 176, 80);
    const double rest = maximum - total / 1'000'000.0;
    const auto text = [](const char* form, double value) {
        return QString(form).arg(QString::number(value, 'f', 3));
    };
    if (rest < 0)
        return {text("Null packet rate:\n%1 Mbps", 0.0), kRed, true};
    if (rest < 0.5)
        return {text("Null packet rate:\n< %1 Mbps", 0.5), kRed};
    if (rest < 1.5)
        return {text("Null packet rate:\n< %1 Mbps", 1.5), kOrange};
    return {text("Null packet rate:\n%1 Mbps", rest), kGreen};
}

PollResult PollNewServiceInformation(DeviceLink& link, SlotId slot, PerInput<bool>& noSignalReported) {
    // Bits of an input's state byte in the card's status.
    constexpr Byte kNewServiceInformation = 0x04;
    constexpr Byte kStateNoSignal = 0x80;
    if (ReadStatusTable(link, slot).Failed())
        return PollResult::Failed;
    const SlotStatus& status = link.project.Status(slot);
    const CardStreamRecord& stream = link.project.Stream(slot);
    for (int input = 0; input < kStreamInputCount; ++input) {
        const Byte raw = status.tsInputState[input];
        const bool inUse = stream.inputFlags[input].Has(InputFlag::Active);
        if (inUse && (raw & kNewServiceInformation) != 0)
            return PollResult::NewInformation;
        const bool lost = (raw & kStateNoSignal) != 0;
        if (!inUse || !lost)
            noSignalReported[input] = false;
        if (inUse && lost && !noSignalReported[input]) {
            noSignalReported[input] = true;
            return PollResult::NewInformation;
        }
    }
    return PollResult::Nothing;
}

}  // namespace nexo
