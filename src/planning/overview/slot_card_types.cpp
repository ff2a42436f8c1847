/*
 * Decides which card types a slot may be given, and keeps the slot's records in step with the type
 * it holds. The list of types is CardTypes() passed through the favoured set and the rules for the
 * unit. A choice is stored first, then defaults are set by comparing the former type with the new
 * one, and last the records are tidied. Tidying goes by the stored type alone, so it can also run
 * without a choice. The type sets at the top drive these decisions.
 */
#include "planning/overview/slot_card_types.h"

#include "core/project/card_stream_record.h"
#include "planning/overview/slot_programs.h"

namespace nexo {
namespace {

constexpr CardTypeSet FitsExternalUnit{kUnknownCard, 103};
constexpr CardTypeSet FitsOnlyKarstAndSolis{
    77,  87,  92,  108, 121, 122, 128, 129, 144, 148, 149, 153, 155,        156, 161, 192,       193,
    196, 199, 201, 203, 205, 209, 216, 217, 220, 242, 247, 248, {211, 213}, 250, 252, {222, 225}};
// Exceptions to the set above: 216 fits a Lisse unit when the settings report the VX12 file as
// present, 217 doesn't.
constexpr CardTypeSet FitsLisseWithVx12{211, 216, 224, 225, 252};
constexpr CardTypeSet DoesNotFitPikko{150, 151, 194, 195, 198, 200, 202, 204, 206, {244, 246}, 249, 251};

constexpr CardTypeSet IsSingleChannelType{{0, 111}};
constexpr CardTypeSet HasTerrestrialTuningDefaults{105, 106};
constexpr CardTypeSet LeavesStreamNamesB =
    CardTypeSet{{97, 255}} - CardTypeSet{102, {104, 108}, {128, 132}, 162, 196, {209, 231}};
constexpr CardTypeSet LeavesNoQamSettings{{0, 95}, {128, 143}, {160, 207}, {209, 239}};
constexpr CardTypeSet NeedsQamSettings{{112, 126}, {144, 148}, 208, {240, 254}};
constexpr CardTypeSet StartsWithSpacingClass{113, {120, 123}, {144, 148}, {208, 255}};

constexpr CardTypeSet KeepsDecoderSettingsInChannelB{102, 104, 107, 108};
constexpr CardTypeSet ReportsNoStatus{kUnknownCard, kCardWithoutParameters, 74, 75};

bool FitsUnit(CardTypeCode type, BaseUnitType unit, const Settings& settings) {
    if (unit == BaseUnitType::External)
        return FitsExternalUnit(type);
    // An External unit is settled before this, so the setting can't widen its choice.
    if (settings.allowCiExpansionInType0 || unit == BaseUnitType::Karst || unit == BaseUnitType::Solis)
        return true;
    // Final for the types in this set: a Pikko unit refuses them here, and they never reach the
    // test below.
    if (FitsOnlyKarstAndSolis(type))
        return unit == BaseUnitType::Lisse && settings.vx12FilePresent && FitsLisseWithVx12(type);
    return unit != BaseUnitType::Pikko || !DoesNotFitPikko(type);
}

// From the start of a field of the record, across the fields behind it.
void ZeroFrom(CardRecord& card, std::size_t offset, std::size_t end) {
    // The end is exclusive, and both offsets count bytes from the start of the record.
    std::ranges::fill(WritableBytesOf(card).subspan(offset, end - offset), 0);
}

void SetQamDefaults(CardRecord& card) {
    constexpr int kEightMHzClass = 3;
    for (const Channel channel : kBothChannels) {
        // Built anew, so nothing of the former modulation byte survives. Type 113 gets the spacing
        // class, 112 goes without it.
        ModulationByte modulation{};
        modulation.SetCode(ModulationCode::Qam64);
        if (StartsWithSpacingClass(card.cardType))
            modulation.SetField(ModulationField::SpacingClass, kEightMHzClass);
        card[channel].modulation = modulation;
        card[channel].outputSymbolRate = Bcd4::FromInt(6900);
    }
}

// Expects the new type in the record already; the former one has to be passed in, as the record no
// longer has it.
void SetDefaultsOfNewType(ProjectData& project, SlotId slot, CardTypeCode oldType) {
    CardRecord& card = project.Card(slot);
    if (HasTerrestrialTuningDefaults(card.cardType)) {
        constexpr std::array<Byte, 3> kDefaults{0x01, 0x01, 0x14};
        std::ranges::copy(kDefaults, WritableBytesOf(card.soundA).last<kDefaults.size()>().begin());
    }
    // A change from 97 to 109 clears these 181 bytes. One from 105 to 109 keeps them, as 105 is
    // not in the first set.
    if (LeavesStreamNamesB(oldType) && IsSingleChannelType(card.cardType))
        ZeroFrom(card, offsetof(CardRecord, streamNamesB), offsetof(CardRecord, streamNamesB) + 181);
    // A change from 95 to 112 gets the defaults, while 113 to 114 keeps the stored settings, which
    // both types use.
    if (LeavesNoQamSettings(oldType) && NeedsQamSettings(card.cardType))
        SetQamDefaults(card);
}

// For 102, 104, 107 and 108 the clearing stops before soundB; for other types it runs up to the
// last two bytes of the record.
void DropChannelB(CardRecord& card) {
    constexpr std::size_t kTrailingSpareBytes = 2;
    ZeroFrom(card, offsetof(CardRecord, programNameB),
             KeepsDecoderSettingsInChannelB(card.cardType) ? offsetof(CardRecord, soundB)
                                                           : sizeof(CardRecord) - kTrailingSpareBytes);
}

}  // namespace

void FavourUsedCardTypes(const ProjectData& project, Settings& settings) {
    std::bitset<256> used;
    for (const BaseUnitRecord& unit : FirstEntries(project.baseUnits, project.UnitCount())) {
        for (const CardRecord& card : unit.card)
            used.set(card.cardType);
    }
    // Only adds favourites. The code alone is compared, so entries that differ just in their
    // sub-code are favoured together.
    for (int index = 0; index < kCardTypeCount; ++index) {
        if (used[CardTypes()[index].code])
            settings.favoured.set(index);
    }
}

std::vector<int> AllowedCardTypes(const ProjectData& project, const Settings& settings, SlotId slot) {
    const CardRecord& card = project.Card(slot);
    // A type that the table lacks gives 0, so the first entry is then listed whatever the unit or
    // the favourites say.
    const int stored = FindCardTypeIndex(card.cardType, card.typeSubCode);
    const BaseUnitType unitType = project.baseUnits[slot.unit].unitType;
    std::vector<int> allowed;
    // The type that the slot holds is offered even where the unit would not take it: shown as the list's
    // first item, a card would read as "unknown", or as another type than the one it is programmed as.
    for (int index = 0; index < kCardTypeCount; ++index) {
        if (index == stored ||
            (settings.favoured[index] && FitsUnit(CardTypes()[index].code, unitType, settings)))
            allowed.push_back(index);
    }
    return allowed;
}

void ApplySlotCardType(ProjectData& project, SlotId slot, const CardTypeEntry& entry) {
    CardRecord& card = project.Card(slot);
    // Must be read before SetType overwrites it.
    const CardTypeCode oldType = card.cardType;
    card.SetType(entry.code, entry.subCode);
    // Only a new type gets its defaults. Given again, a single-channel type such as 109 to 111 would lose
    // bytes 852 to 1032 that the card reported or the project holds, and the next programming would send
    // zeros in their place.
    if (entry.code != oldType && HasExtensionOutputs(entry.code)) {
        for (OutputControlRecord& output :
             std::span(project.Stream(slot).output).subspan(kFirstExtensionChannel))
            output.flags.Set(OutputFlag::Active);
    }
    if (entry.code != oldType)
        SetDefaultsOfNewType(project, slot, oldType);
    // Comes last, so that defaults written into the range that DropChannelB clears don't stay in a
    // card with one program.
    TidySlotRecords(project, slot);
}

void TidySlotRecords(ProjectData& project, SlotId slot) {
    CardRecord& card = project.Card(slot);
    // A copy, so that the steps after the clearing still go by the type found here. An unknown
    // card runs on to the status reset at the end.
    const CardTypeCode type = card.cardType;
    if (type == kUnknownCard) {
        Zero(card);
        project.cardStreams.Clear(slot);
    }
    // Index 0 is no match for a listed model, so the sub-code is then left alone.
    if (const int index = FindCardTypeIndex(type, card.typeSubCode); index != 0)
        card.typeSubCode = CardTypes()[index].subCode;
    if (HasOneSatelliteProgram(type))
        DropChannelB(card);
    if (ReportsNoStatus(type)) {
        project.Status(slot).statusRead[0] = false;
        project.Status(slot).channelStatus[0] = 0;
    }
}

}  // namespace nexo
