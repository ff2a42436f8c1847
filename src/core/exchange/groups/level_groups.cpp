#include "core/exchange/groups/level_groups.h"

#include "core/exchange/groups/group_frame.h"
#include "core/project/chosen_levels.h"

namespace nexo {
namespace {

constexpr Byte kReadLevels = 0xA4;
constexpr Byte kWriteLevels = 0xA5;

constexpr CardTypeSet HasLevelsInTables = IsStreamCard - IsQuadTcCard;
constexpr CardTypeSet HasNoFineAdjustment{230};

// The block has one half for each channel: a level, two bytes of fine adjustment and two further bytes.
constexpr std::array<std::size_t, 2> kChannelLevelAt{0, 5};

constexpr Byte kLastNegativeFmLevel = 60;
constexpr Byte kFirstPositiveLevelHardware = 0x13;
constexpr Byte kFirstPositiveLevelFirmware = 0x23;

bool PassesLevelCheck(DeviceLink& link, SlotId slot) {
    return !IsEightProgramFmCard(link.project.TypeOf(slot)) || CheckRfLevelSupport(link, slot);
}

bool ReadLevels(DeviceLink& link, SlotId slot) {
    CardRecord& card = link.project.Card(slot);
    const Reply reply = groups::Send(link, slot, kReadLevels);
    if (!reply.data)
        return reply.Ok();
    // An answer without levels is said to be invalid: the run that stops here would otherwise end without a
    // word of why.
    if (reply.data->empty())
        return groups::RefuseReply(link);

    if (IsQuadAvModulator(card.cardType)) {
        for (const std::size_t position : kChannelLevelAt)
            card.levels[position] = reply.At(position);
    } else {
        CopyInto(card.levels, *reply.data);
    }
    card.parametersRead = 1;
    link.project.ForgetChosenLevels(slot);
    return true;
}

bool WriteLevels(DeviceLink& link, SlotId slot) {
    CardRecord& card = link.project.Card(slot);
    if (HasNoFineAdjustment(card.cardType)) {
        for (const std::size_t position : kChannelLevelAt)
            card.levels[position + 1] = card.levels[position + 2] = 0;
    }
    const std::size_t size = IsMultiProgramFmCard(card.cardType) ? kMaxFmPrograms : card.levels.size();
    return groups::Write(link, slot, kWriteLevels, ByteView(card.levels).first(size));
}

QString VersionCaption(SlotId slot, const SlotInfoEntry& info) {
    constexpr Byte kLastRevision = 0x90;
    QString caption =
        QString::asprintf("%d. Base-unit - %d. Plug-in Card - Version %2x.%2x", slot.UnitNumber(),
                          slot.SlotNumber(), info.firmwareMajor, info.firmwareMinor);
    if (info.revision >= 'A' && info.revision <= kLastRevision)
        caption += FromCp1252(AsChars(BytesOf(info.revision)));
    return caption;
}

}  // namespace

bool ReadCardGroupA4(DeviceLink& link, SlotId slot) {
    CardRecord& card = link.project.Card(slot);
    if (HasLevelGroup(card.cardType))
        return PassesLevelCheck(link, slot) && ReadLevels(link, slot);
    if (!HasLevelsInTables(card.cardType))
        card.parametersRead = 1;
    return true;
}

// Mend: a card that keeps its levels in its output records exchanges none here, and a mark set here would say
// that the project has levels which no exchange brought. In a spare switch it made the spare's tables write
// the project's levels, zeros where the failed card was never read, over the spare's own. The tables set the
// mark once every output record has come or gone.
bool WriteCardGroupA5(DeviceLink& link, SlotId slot) {
    CardRecord& card = link.project.Card(slot);
    if (HasLevelGroup(card.cardType) && !(PassesLevelCheck(link, slot) && WriteLevels(link, slot)))
        return false;
    if (!HasLevelsInTables(card.cardType))
        card.parametersRead = 1;
    return true;
}

bool ReadLevelsUnlessKnown(DeviceLink& link, SlotId slot) {
    return link.project.Card(slot).parametersRead != 0 || ReadLevelsKeepingChosen(link, slot);
}

bool ReadLevelsKeepingChosen(DeviceLink& link, SlotId slot) {
    const ChosenLevelsKept chosen(link.project, slot);
    return ReadCardGroupA4(link, slot);
}

bool CheckRfLevelSupport(DeviceLink& link, SlotId slot) {
    if (ReadCardIdentity(link, slot).Failed())
        return false;
    const SlotInfoEntry& info = link.project.SlotInfo(slot);
    const bool oldHardware = info.firmwareMajor < kFirstPositiveLevelHardware;
    if (!oldHardware && info.firmwareMinor >= kFirstPositiveLevelFirmware)
        return true;

    const CardRecord& card = link.project.Card(slot);
    const int programs = IsEightProgramFmCard(card.cardType) ? FmProgramCount(card.cardType) : kMaxFmPrograms;
    if (std::ranges::max(FirstEntries(card.levels, programs)) <= kLastNegativeFmLevel)
        return true;
    link.prompter.Inform(
        QString("The positive adjust area of the RF-Level (+0,5..+4,5dB)\nis supported first from the ") +
            (oldHardware ? "Hardwareversion 13.xx!" : "Softwareversion xx.23!"),
        VersionCaption(slot, info));
    return false;
}

}  // namespace nexo
