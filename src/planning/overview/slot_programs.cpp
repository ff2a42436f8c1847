/*
 * Works out what the program lists of a slot show for channels A and B. A catalog copies and sorts
 * a unit's satellite programs once, and ListFor then goes by the card type: some cards show only
 * stored names, some nothing for B, and the rest a choice of what they can receive. That choice
 * depends on the SAT inputs that reach the slot and on the card's kind of reception, and is cached
 * by these two. The catalog doesn't follow later changes to the programs, so it has to be built
 * again after them.
 */
#include "planning/overview/slot_programs.h"

#include <bitset>

#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/program_lookup.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasNoProgram{kUnknownCard, kCardWithoutParameters};
constexpr CardTypeSet TunesOneProgram{{2, 73},    78,  79,  89,         90,         {93, 104},
                                      107,        108, 119, {125, 127}, {133, 143}, {157, 159},
                                      {163, 191}, 197, 207, {232, 241}, 243,        {253, 255}};

// These get their names in the card's own window.
constexpr CardTypeSet ShowsOneName{{74, 77}, 105, 106, {109, 111}};
constexpr CardTypeSet ShowsTwoNamesLocked{122, {144, 148}, {154, 156}, 208};
constexpr CardTypeSet ShowsTwoNames =
    ShowsTwoNamesLocked | CardTypeSet{{82, 84}, 86,  91,         92,  128, 132,        160, 161, 204,
                                      205,      218, {212, 216}, 220, 227, {222, 225}, 229, 231};
constexpr CardTypeSet HasFourStreamInputs{{149, 151}, {192, 195}, 200, 201};
constexpr CardTypeSet ShowsFourNames = HasFourStreamInputs | IsQuadAvModulator | IsQuadFmCard;
// Overlaps with ShowsTwoNames, for example at 212: such a card shows a name for B only while B
// doesn't use the stream of channel A.
constexpr CardTypeSet CanFeedBFromTunerA{{209, 215}, 218, 219, {224, 231}};

constexpr CardTypeSet ReceivesOnlyDvbS{96,  97,  102, 104, 107,        108, {112, 118}, 120, 121, 123,
                                       124, 130, 131, 217, {209, 211}, 219, 221,        226, 228, 230};
constexpr CardTypeSet ReceivesDvbS2{98, 103, 129, 152, 153, 196, 198, 199, 202, 203, 206, 242, {244, 252}};
constexpr CardTypeSet HasExchangeableTuners = IsServiceFilterCard | IsRouterCard;

// Indices of SAT inputs.
constexpr int kLastInputOfSmallUnits = 2;
constexpr int kLastInputOfPikko = 12;
constexpr int kFirstSwitchFeed = 7;
constexpr int kLastSwitchFeed = 9;
constexpr int kFirstSwitchedInput = 12;
constexpr int kFirstExtendedInput = 14;
constexpr int kSlotsOnExtendedInputs = 2;

// The mode concerns slots 0 and 1 only, and NoSatInputSwitch overrules it.
bool UsesExtendedInputs(const BaseUnitRecord& unit, int slot) {
    return unit.configBits.Has(UnitConfig::ExtendedSwitchMode) &&
           !unit.configBits.Has(UnitConfig::NoSatInputSwitch) && slot < kSlotsOnExtendedInputs;
}

// The unit type is tested first, so the configuration bits don't count for Solis, Duett and Pikko.
// With the extended mode on, slot 0 gets input 14 but not 12, and slot 2 gets 12 but not 14.
bool ReachesSlot(const BaseUnitRecord& unit, int slot, int input) {
    if (unit.unitType == BaseUnitType::Solis || unit.unitType == BaseUnitType::Duett)
        return input <= kLastInputOfSmallUnits;
    if (unit.unitType == BaseUnitType::Pikko)
        return input <= kLastInputOfPikko;
    if (unit.configBits.Has(UnitConfig::NoSatInputSwitch))
        return true;
    // Inputs 7 to 9 reach no slot directly while the switch is in use.
    if (input >= kFirstSwitchFeed && input <= kLastSwitchFeed)
        return false;
    return input >= kFirstExtendedInput ? UsesExtendedInputs(unit, slot)
                                        : !IsInputSwitchedAway(unit, slot, input);
}

enum class Reception { DvbS2, DvbS, Analog };

// A type in neither set counts as analog, so a new digital type has to be entered in one of them
// to be offered digital programs.
Reception ReceptionOf(CardTypeCode type) {
    if (ReceivesDvbS2(type))
        return Reception::DvbS2;
    return ReceivesOnlyDvbS(type) ? Reception::DvbS : Reception::Analog;
}

// DVB-S2 reception takes DVB-S programs as well; the other two take just their own kind.
bool CanReceive(Reception reception, SatProgramKind kind) {
    if (reception == Reception::DvbS2)
        return kind != SatProgramKind::Analog;
    return kind == (reception == Reception::DvbS ? SatProgramKind::DvbS : SatProgramKind::Analog);
}

// An empty name gives an empty list with nothing selected, rather than a blank item.
ProgramList OnlyName(const QString& name, bool enabled) {
    ProgramList list;
    list.enabled = enabled;
    if (!name.isEmpty()) {
        list.names << name;
        list.selected = 0;
    }
    return list;
}

QString PairOfNames(const ProjectData& project, SlotId slot, Channel channel) {
    const CardRecord& card = project.Card(slot);
    const auto join = [](const ProgramName& first, const ProgramName& second) {
        return JoinProgramNames(first.Text(), second.Text());
    };
    if (IsQuadAvModulator(card.cardType))
        return join(card[channel].programName, card[channel].streamNames.front());
    // Four names in a row: A joins names 0 and 1, B joins 2 and 3.
    if (IsQuadFmCard(card.cardType)) {
        const auto& names = card.As<FmView>().names;
        return join(names[2 * IndexOf(channel)], names[2 * IndexOf(channel) + 1]);
    }
    // The remaining cards keep the first two names in the card record and the other two in the
    // stream record, from the first extension channel on.
    const auto& tuning = project.Stream(slot).tuning;
    return channel == Channel::A
               ? join(card.programNameA, card.programNameB)
               : join(tuning[kFirstExtensionChannel].name, tuning[kFirstExtensionChannel + 1].name);
}

bool ShowsNothingForB(const CardRecord& card) {
    return TunesOneProgram(card.cardType) || ShowsOneName(card.cardType) ||
           (CanFeedBFromTunerA(card.cardType) && card.flagsB.Has(kUsesStreamOfChannelA));
}

// Names that differ only in case are ordered by character code, "NEWS" before "news", so the order
// doesn't depend on how the programs were stored.
bool ListsBefore(const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

// A name the list lacks is marked only where there is something else to choose: a list of one entry
// selects nothing instead. The marked name takes its place in the order of the list.
void SelectStoredName(ProgramList& list, const QString& stored) {
    if (stored.isEmpty())
        return;
    // The match is exact, including case; of several equal names the first is selected.
    if (const qsizetype found = list.names.indexOf(stored); found >= 0) {
        list.selected = static_cast<int>(found);
        return;
    }
    if (list.names.size() < 2)
        return;
    // The question mark takes part in the sorting: "?Sport?" lands behind "3 Music" and before
    // "Alpha".
    const QString marked = '?' + stored + '?';
    const auto place =
        std::ranges::find_if(list.names, [&](const QString& name) { return ListsBefore(marked, name); });
    list.selectedIsMissing = true;
    // Taken before the insertion, which may invalidate the iterator. The inserted item then has
    // this index.
    list.selected = static_cast<int>(place - list.names.begin());
    // QStringList copies on write, so the mark stays in this list and doesn't get into the cached
    // one it came from.
    list.names.insert(place, marked);
}

// "News (regional)" becomes "News", and a name that starts with the bracket becomes empty. One
// space before the bracket goes too.
QString WithoutRemark(const QString& name) {
    const qsizetype bracket = name.indexOf('(');
    if (bracket < 0)
        return name;
    return name.left(bracket > 0 && name[bracket - 1] == ' ' ? bracket - 1 : bracket);
}

}  // namespace

bool HasOneSatelliteProgram(CardTypeCode type) {
    return TunesOneProgram(type);
}

ProgramCatalog::ProgramCatalog(const SatProgramList& programs) {
    for (const SatProgramEntryRecord& program : programs)
        entries_.push_back({program.name.Text(), program.input, program.kind});
    std::ranges::sort(entries_, ListsBefore, &Entry::name);
}

QStringList ProgramCatalog::Receivable(const ProjectData& project, SlotId slot, Channel channel) const {
    const CardTypeCode type = project.TypeOf(slot);
    // Leaves before the cache is touched, because the input mode is not part of its key.
    if (HasExchangeableTuners(type) &&
        project.Stream(slot).mode.input[IndexOf(channel)].Mode() != InputMode::Satellite)
        return {};

    std::bitset<kSatInputsPerUnit> reaches;
    for (int input = 0; input < kSatInputsPerUnit; ++input)
        reaches[input] = ReachesSlot(project.baseUnits[slot.unit], slot.slot, input);
    const Reception reception = ReceptionOf(type);
    // The key must hold everything that the filter below depends on, or slots would share a wrong
    // list. An empty result is kept as well and not worked out again.
    const auto [list, made] = lists_.try_emplace({reaches.to_ulong(), static_cast<int>(reception)});
    if (made) {
        for (const Entry& entry : entries_) {
            if (reaches.test(entry.input) && CanReceive(reception, entry.kind))
                list->second << entry.name;
        }
    }
    return list->second;
}

// The order of the tests matters, since the type sets overlap and the first match decides.
ProgramList ProgramCatalog::ListFor(const ProjectData& project, SlotId slot, Channel channel) const {
    const CardRecord& card = project.Card(slot);
    const CardTypeCode type = card.cardType;
    const QString stored = card[channel].programName.Text();
    // Both lists stay empty, but channel A of an unknown card can still be used.
    if (HasNoProgram(type))
        return OnlyName({}, type == kUnknownCard && channel == Channel::A);
    if (ShowsFourNames(type))
        return OnlyName(PairOfNames(project, slot, channel), false);
    // Has to precede the test for stored names: type 105 would otherwise show a name for B, and so
    // would a 212 whose B uses the stream of A.
    if (channel == Channel::B && ShowsNothingForB(card))
        return {};
    if (ShowsOneName(type) || ShowsTwoNames(type))
        return OnlyName(stored, !ShowsTwoNamesLocked(type));
    if (HasNonSatelliteInput(project, slot, channel))
        return OnlyName(stored, false);

    ProgramList list;
    list.names = Receivable(project, slot, channel);
    list.enabled = true;
    SelectStoredName(list, stored);
    return list;
}

// Inputs 12 and 13, for slots 0 and 1 in the extended mode.
bool IsInputSwitchedAway(const BaseUnitRecord& unit, int slot, int input) {
    return UsesExtendedInputs(unit, slot) && input >= kFirstSwitchedInput && input < kFirstExtendedInput;
}

QString JoinProgramNames(const QString& first, const QString& second) {
    constexpr int kRoomForNames = 20;
    constexpr int kMaxLength = 24;
    if (first.isEmpty() && second.isEmpty())
        return {};

    const QString a = WithoutRemark(first);
    const QString b = WithoutRemark(second);
    // The second name reserves its length, but at most 10 of the 20 characters, so the first has
    // room for 10 to 20.
    const qsizetype room = kRoomForNames - std::min<qsizetype>(b.size(), kRoomForNames / 2);
    QString joined = a.left(room);
    if (joined.endsWith(' '))
        joined.chop(1);
    // "Documentary Channel" and "News" leave room for 16 and give "Documentary Chan..| News", just
    // 24 long. A second name of 12 behind a shortened first one could make 26, so its end is cut.
    return (joined + (a.size() > room ? "..| " : " | ") + b).left(kMaxLength);
}

}  // namespace nexo
