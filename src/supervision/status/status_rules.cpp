#include "supervision/status/status_rules.h"

#include "core/project/card_status_text.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasFourOutputStates{{149, 151}, {192, 195}};
constexpr CardTypeSet ShowsFourCodes = HasFourOutputStates - IsQuadRCard;
constexpr CardTypeSet HasFourChannelsA{151};
constexpr CardTypeSet HasCombinedStatus = HasFourOutputStates | IsRouterCard | CardTypeSet{{152, 156}};

// Bits of a status table's states,
constexpr Byte kInputLost = 0x80;
constexpr Byte kAuxHardwareFault = 0x01;
constexpr Byte kAuxFaults = 0x03;
constexpr Byte kOutputHardwareFault = 0x01;
constexpr Byte kOutputFilterMissing = 0x10;
// and those that stand for them in a channel's status byte.
constexpr Byte kFilterMissing = 0x01;
constexpr Byte kHardwareFault = 0x80;

constexpr SplitterFlag kHasAnySupply{0x30};
constexpr SplitterFlag kHasSecondSupply{0x20};

constexpr int kWarmAbove = 50;  // °C
constexpr int kHotAbove = 55;

StatusLine Good() {
    return {"OK!", StatusLook::Good};
}

StatusLine SupplyLine(bool isFaulty, const QString& faultText) {
    return isFaulty ? StatusLine{faultText, StatusLook::SupplyFault} : Good();
}

Flags<UnitFault> FaultsOf(const ProjectData& project, int unit) {
    Flags<UnitFault> faults;
    faults.SetRaw(project.unitStatus[unit].baseUnitStatus);
    return faults;
}

// One slot's status, seen against how its card is set up. Ports count from 0 for A.
class SlotReport {
public:
    SlotReport(const ProjectData& project, SlotId slot)
        : card_(project.Card(slot)), stream_(project.Stream(slot)), status_(project.Status(slot)) {}

    bool HasFault() const {
        if (!ReportsNoStatus(card_.cardType) && (status_.channelStatus[0] | status_.channelStatus[1]) != 0)
            return true;
        const auto isFaulty = [this](int port) { return HasTableFault(port); };
        return HasPolledStatusTable(card_.cardType) &&
               std::ranges::any_of(std::views::iota(0, kStreamOutputCount), isFaulty);
    }

    // The port's status byte; 0 while it is switched off.
    Byte Code(int port) const {
        if (!IsOn(port))
            return 0;
        const Byte code = status_.channelStatus[port];
        if (!HasCombinedStatus(card_.cardType))
            return code;
        const bool filterMissing = status_.tsOutputState[port] & kOutputFilterMissing;
        return (code & ~kFilterMissing) | (filterMissing ? kFilterMissing : 0) |
               (HasHardwareFault(port) ? kHardwareFault : 0);
    }

    bool HasAsiFault(int port) const {
        return status_.statusRead[port] && (HasInputFault(port) || status_.tsOutputState[port] != 0);
    }

private:
    bool IsActive(int output) const { return stream_.output[output].flags.Has(OutputFlag::Active); }
    bool IsUsed(int input) const { return stream_.inputFlags[input].Has(InputFlag::Active); }

    bool IsOn(int port) const {
        if (IsExtensionChannel(port))
            return IsActive(port);
        return card_[IsRouterCard(card_.cardType) ? Channel::A : ChannelAt(port)].IsOn();
    }

    bool HasHardwareFault(int port) const {
        return (status_.tsAuxState[port] & kAuxHardwareFault) ||
               (status_.tsOutputState[port] & kOutputHardwareFault);
    }

    bool HasInputFault(int port) const {
        return IsUsed(port) &&
               ((status_.tsInputState[port] & kInputLost) || (status_.tsAuxState[port] & kAuxFaults));
    }

    bool HasTableFault(int port) const {
        const Byte output = status_.tsOutputState[port];
        if (!IsExtensionChannel(port))
            return IsActive(port) && (HasHardwareFault(port) || (output & kOutputFilterMissing));
        if (!status_.statusRead[port])
            return false;
        if (IsRouterCard(card_.cardType))
            return HasInputFault(port) || (IsActive(port) && output != 0);
        return HasFourOutputStates(card_.cardType) && IsActive(port) &&
               (HasInputFault(port) || (status_.tsAuxState[port] & kAuxFaults) || output != 0);
    }

    const CardRecord& card_;
    const CardStreamRecord& stream_;
    const SlotStatus& status_;
};

QString FormatCodePair(CardTypeCode type, Channel line, Byte first, Byte second) {
    if (line == Channel::A)
        return QString::asprintf("A1 = (E%02X)  -  A2 = (E%02X)", first, second);
    if (HasFourChannelsA(type))
        return QString::asprintf("A3 = (E%02X)  -  A4 = (E%02X)", first, second);
    return QString::asprintf("B1 = (E%02X)  -  B2 = (E%02X)", first, second);
}

}  // namespace

bool UnitHasFault(const ProjectData& project, int unit) {
    for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
        if (SlotReport(project, {unit, slot}).HasFault())
            return true;
    }
    const Flags<UnitFault> faults = FaultsOf(project, unit);
    switch (project.baseUnits[unit].unitType) {
    case BaseUnitType::Karst: return faults.Has(UnitFault::PowerA) || faults.Has(UnitFault::PowerB);
    case BaseUnitType::Solis: return faults.Has(UnitFault::Fan);
    default: return false;
    }
}

StatusLine DescribeTemperature(std::optional<int> celsius) {
    using enum StatusLook;
    if (!celsius)
        return {"??", NoInformation};
    return {QString("%1 °C").arg(*celsius), *celsius > kHotAbove ? Hot : *celsius > kWarmAbove ? Warm : Good};
}

std::array<StatusLine, 2> DescribeUnitSupplies(const ProjectData& project, int unit) {
    const BaseUnitRecord& record = project.baseUnits[unit];
    const auto line = [&](UnitFault fault) {
        return SupplyLine(FaultsOf(project, unit).Has(fault), "Error!");
    };
    if (record.unitType == BaseUnitType::Solis)
        return {line(UnitFault::Fan)};
    if (record.unitType == BaseUnitType::Karst) {
        return {line(UnitFault::PowerA),
                record.configBits.Has(UnitConfig::TwoPowerSupplies) ? line(UnitFault::PowerB) : StatusLine()};
    }
    const StatusLine noInformation{"no info", StatusLook::NoInformation};
    return {noInformation, noInformation};
}

StatusLine DescribeSlotStatus(const ProjectData& project, SlotId slot, Channel line) {
    const CardTypeCode type = project.TypeOf(slot);
    if (type == kUnknownCard || (line == Channel::B && !ReportsChannelB(type)))
        return {};

    const SlotReport report(project, slot);
    const int port = IndexOf(line) * (HasFourOutputStates(type) ? 2 : 1);
    const Byte main = report.Code(port);
    const Byte second = HasFourOutputStates(type) ? report.Code(port + 1) : 0;
    const bool hasAsiFault = IsRouterCard(type) && report.HasAsiFault(kFirstExtensionChannel + port);
    if (main == 0 && second == 0 && !hasAsiFault)
        return Good();

    if (ShowsFourCodes(type))
        return {FormatCodePair(type, line, main, second), StatusLook::CardFault};
    if (main == 0)
        return {line == Channel::A ? "Channel C: ASI-Error!" : "Channel D: ASI-Error!",
                StatusLook::CardFault};
    const CardStatusTexts texts = DescribeCardErrorFlags(project, slot, main);
    return {texts.message + " - (E" + texts.errorCode + ')', StatusLook::CardFault};
}

SplitterLines DescribeSplitterStatus(const SatIfSplitterRecord& splitter, Flags<SplitterFault> status) {
    const auto line = [&](bool isFitted, SplitterFault fault) {
        return isFitted ? SupplyLine(status.Has(fault), "Fehler!") : StatusLine();
    };
    using enum SplitterFault;
    return {line(splitter.flags.Has(kHasAnySupply), PowerA),
            line(splitter.flags.Has(kHasSecondSupply), PowerB),
            {line(true, RemotePower1), line(splitter.flags.Has(SplitterFlag::SecondModule), RemotePower2)}};
}

}  // namespace nexo
