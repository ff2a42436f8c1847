#include "core/exchange/card_checks.h"

#include "core/exchange/groups/group_frame.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/live_readings.h"

namespace nexo {
namespace {

constexpr CardTypeSet AlwaysKnowsCiExtension{{228, 230}};
constexpr Byte kFirstCiExtensionFirmware = 0x14;

// What the Barker channel adds must take the place of something dropped from the useful channel.
bool HasRoomForBarker(const MtpView& mtp) {
    const auto& dropped = mtp.useful.pids;
    return std::ranges::all_of(
               mtp.barker.pids.InUse(),
               [&](Le16 pid) { return dropped.Contains(pid) || mtp.barker.RemapsFrom(pid); }) &&
           std::ranges::all_of(mtp.barker.remaps.InUse(),
                               [&](RemapPair pair) { return dropped.Contains(pair.to); });
}

// The card makes PAT and SDT itself; CAT and NIT must come from exactly one channel.
bool HasLegalSiTables(const MtpView& mtp) {
    const auto untouched = [&](std::uint16_t pid) {
        return !mtp.useful.pids.Contains(pid) && !mtp.barker.Supplies(pid);
    };
    const auto hasOneSource = [&](std::uint16_t pid) {
        return mtp.useful.pids.Contains(pid) == mtp.barker.Supplies(pid);
    };
    return untouched(kPatPid) && untouched(kSdtPid) && hasOneSource(kCatPid) && hasOneSource(kNitPid);
}

bool LosesPid(const MtpView& mtp, const FilteredService& service) {
    return !service.dropped && std::ranges::any_of(service.pids, [&](std::uint16_t pid) {
        return mtp.useful.pids.Contains(pid);
    });
}

bool KnowsCiExtension(const ProjectData& project, SlotId slot) {
    return AlwaysKnowsCiExtension(project.TypeOf(slot)) ||
           project.SlotInfo(slot).firmwareMinor >= kFirstCiExtensionFirmware;
}

bool RefuseHardware(DeviceLink& link, SlotId slot, const char* text) {
    link.prompter.Warn(
        text, QString("%1. Base-unit - %2. Plug-In Card").arg(slot.UnitNumber()).arg(slot.SlotNumber()));
    return false;
}

}  // namespace

bool CheckPidFilter(DeviceLink& link, SlotId slot, std::span<const FilteredService> services) {
    const auto& mtp = link.project.Card(slot).As<MtpView>();
    const QString card = QString("%1. Unit / %2. Card: ").arg(slot.UnitNumber()).arg(slot.SlotNumber());
    const auto ask = [&](const char* text) {
        return link.prompter.AskYesNo(text, card + "PID-Filter Warning!");
    };

    if (!HasRoomForBarker(mtp) && !ask("All Pass-Filters are not drop!\n\nContinue?"))
        return false;
    if (!mtp.flags.Has(MtpFlag::SiProcessingOff) && !HasLegalSiTables(mtp)) {
        link.prompter.Warn("The configuration of the SI_Tabs is illegal!\n\n", card + "PID-Filter Error!");
        return false;
    }
    return std::ranges::none_of(services, [&](const auto& service) { return LosesPid(mtp, service); }) ||
           ask("A PID of a Service is drop!\n\nContinue?");
}

std::optional<bool> QueryCiExtension(DeviceLink& link, SlotId slot) {
    constexpr Byte kReadExtensions = 0x28;
    constexpr Byte kCiInstalled = 0x01;
    if (!KnowsCiExtension(link.project, slot))
        return false;
    const Reply reply = groups::Send(link, slot, kReadExtensions);
    if (reply.Failed())
        return std::nullopt;
    return (reply.At(0) & kCiInstalled) != 0;
}

bool CheckCiExtension(DeviceLink& link, SlotId slot, bool unrestrictedCardTypes) {
    const auto refuse = [&](const char* text) {
        link.prompter.Warn(text, "Information!");
        return false;
    };
    const bool sharesStream = link.project.Card(slot).flagsB.Has(kUsesStreamOfChannelA);
    if (sharesStream && !KnowsCiExtension(link.project, slot))
        return refuse(
            "The usage of the transport stream of channel A is supported first from version xx.14!");

    const std::optional<bool> installed = QueryCiExtension(link, slot);
    if (!installed.has_value())
        return !sharesStream;
    const bool isFiveSlotUnit = link.project.baseUnits[slot.unit].unitType == BaseUnitType::Pikko;
    if (*installed && isFiveSlotUnit && !unrestrictedCardTypes)
        return refuse("Cards with CI-Expansion are not allowed in the base unit Pikko TWIN!");
    if (!*installed && sharesStream)
        return refuse(
            "The usage of the transport stream of channel A is only with the CI-Expansion possible!");
    return true;
}

bool CheckCardHardwareConfig(DeviceLink& link, SlotId slot) {
    constexpr CardTypeSet GainedCiHardware{250, 252};
    constexpr Byte kFirstCiHardware = 0x40;
    const ProjectData& project = link.project;
    if (!GainedCiHardware(project.TypeOf(slot)) ||
        !project.Stream(slot).mode.options.Has(HardwareOption::CiHardware) ||
        project.SlotInfo(slot).firmwareMajor >= kFirstCiHardware)
        return true;
    return RefuseHardware(link, slot,
                          "The hardware configuration is not supported of the installed on plug-in card!\n\n"
                          "Please review the settings of the hardware configuration!");
}

bool CheckAc3Support(DeviceLink& link, SlotId slot, Ac3Check occasion) {
    constexpr CardTypeSet ReportsItsHardware{{202, 205}};
    constexpr Byte kFirstReportingFirmware = 0x20;
    if (!ReportsItsHardware(link.project.TypeOf(slot)) ||
        link.project.SlotInfo(slot).firmwareMinor < kFirstReportingFirmware)
        return true;
    link.live.cardHardwareInfo = {};  // What this card doesn't mention must not be the previous card's.
    if (TransferCardXml(link, slot, XmlDirection::Read, {XmlSection::HardwareInfo}).Failed())
        return false;

    const CardHardwareInfo& fitted = link.live.cardHardwareInfo;
    Flags<HardwareOption>& options = link.project.Stream(slot).mode.options;
    options.Set(HardwareOption::CiHardware, fitted.hasCiInterface);
    if (occasion == Ac3Check::BeforeProgramming && options.Has(HardwareOption::Ac3Decoder) &&
        !fitted.hasAc3Decoder) {
        return RefuseHardware(
            link, slot,
            "The Decoding of AC-3 sounds (Dolby Digital)\nis not supported by this hardware version!");
    }
    options.Set(HardwareOption::Ac3Decoder, fitted.hasAc3Decoder);
    return true;
}

}  // namespace nexo
