#include "core/exchange/firmware_advice.h"

#include "core/project/card_types.h"

namespace nexo {
namespace {

// In the order in which the advice lists them.
constexpr std::array<CardTypeCode, 6> kAffectedTypes{98, 113, 120, 245, 146, 208};
constexpr Byte kMendedMinorVersion = 0x35;

// Together these two bits mark the fault.
constexpr Byte kFaultInStatusA = 0x10;
constexpr Byte kFaultInExtraStatusB = 0x08;

bool IsOutdated(const ProjectData& project, SlotId slot, CardTypeCode type) {
    return project.TypeOf(slot) == type && project.SlotInfo(slot).firmwareMinor < kMendedMinorVersion;
}

bool ShowsFault(const ProjectData& project, SlotId slot) {
    const SlotStatus& status = project.Status(slot);
    return (status.channelStatus[IndexOf(Channel::A)] & kFaultInStatusA) != 0 &&
           (status.cardStateExtra[IndexOf(Channel::B)] & kFaultInExtraStatusB) != 0 &&
           std::ranges::any_of(kAffectedTypes,
                               [&](CardTypeCode type) { return IsOutdated(project, slot, type); });
}

void Advise(const ProjectData& project, Prompter& prompter) {
    QString text = "Please perform the following types of cards\na firmware update:\n\n";
    for (const CardTypeCode type : kAffectedTypes) {
        if (std::ranges::any_of(project.AllSlots(),
                                [&](SlotId slot) { return IsOutdated(project, slot, type); }))
            text += CardTypeName(type) + '\n';
    }
    prompter.Inform(text, "Information");
}

}  // namespace

void ShowFirmwareUpdateAdvice(const ProjectData& project, Prompter& prompter, int unit) {
    if (std::ranges::any_of(project.SlotsOf(unit), [&](SlotId slot) { return ShowsFault(project, slot); }))
        Advise(project, prompter);
}

void ShowFirmwareUpdateAdvice(const ProjectData& project, Prompter& prompter, SlotId slot) {
    if (ShowsFault(project, slot))
        Advise(project, prompter);
}

}  // namespace nexo
