/*
 * Gives a program from a unit's satellite list to one channel of a card, after asking about
 * duplicates and warning about input conflicts. The checks run from cheap to final: whether the
 * slot offers a choice, whether the name is a real one, whether another card transmits it already,
 * and whether the list holds an entry that suits the card. Only then is the channel changed. A
 * separate entry point refreshes the stream names of a slot from the same list, without questions.
 */
#include "planning/overview/program_assignment.h"

#include "databases/satellites/program_tuning.h"
#include "planning/overview/slot_programs.h"

namespace nexo {
namespace {

constexpr CardTypeSet IsDigitalType{{96, 255}};
// Several of these pick different services from one transponder.
constexpr CardTypeSet MayRepeatProgram{104, 107, 108,        {128, 132}, 162,        196,
                                       206, 226, {198, 203}, {209, 211}, {216, 223}, {228, 230}};
constexpr CardTypeSet SharesXyInput{80, 81, 85, 87, {112, 255}};
// Inputs 0 and 1 are the selectable X/Y pair; higher numbers are outside it.
constexpr int kXyInputs = 2;

constexpr CardTypeSet KeepsOwnStreamNames{{192, 195}, {248, 252}};
constexpr CardTypeSet TakesStreamNamesA = IsDigitalType - KeepsOwnStreamNames - IsMultiProgramFmCard;
// Narrower than the set for channel A: several types from 112 up take stream names for A but not
// for B.
constexpr CardTypeSet TakesStreamNamesB =
    CardTypeSet{{112, 255}} - KeepsOwnStreamNames - CardTypeSet{{128, 132}, 162, 196, {209, 231}};

// The second tuner of a twin-4 card only adds to what the first puts out.
bool Transmits(const CardRecord& card, std::string_view name, Channel wantedFor) {
    // A card that may repeat a program is never reported as its transmitter either, so the
    // exemption works in both directions.
    if (MayRepeatProgram(card.cardType))
        return false;
    return card.programNameA == name ||
           (card.programNameB == name && !(wantedFor == Channel::A && IsTwin4Card(card.cardType)));
}

bool AcceptDuplicate(Settings& settings, Prompter& prompter, const QString& name, SlotId other) {
    const QString question =
        QString(
            "The program '%1' is already transmitted\n\nby the %2. card of the %3. "
            "Base-unit!\n\nDo assign the program?")
            .arg(name, QString::number(other.SlotNumber()), QString::number(other.UnitNumber()));
    if (!prompter.AskYesNo(question, "Information!"))
        return false;
    // The answer is kept in the settings, so a "No" silences these questions for later assignments
    // as well. It does not affect the present one, which has just been accepted.
    settings.reportProgramDuplicates =
        prompter.AskYesNo("Indicate further program duplicates?", "Information!");
    return true;
}

bool AcceptDuplicates(const ProjectData& project, Settings& settings, Prompter& prompter, SlotId slot,
                      Channel channel, const QString& name) {
    const CardTypeCode type = project.TypeOf(slot);
    if (MayRepeatProgram(type) || (channel == Channel::B && IsTwin4Card(type)))
        return true;
    // The records hold names in code page 1252; comparing in that form keeps umlauts and the like
    // equal.
    const std::string bytes = ToCp1252(name);
    // The setting is tested on each pass because the answer to one duplicate can switch off the
    // questions about the rest. Switched off from the start, the loop asks nothing and the program
    // is accepted.
    for (int index = 0; index < kMaxUnits * kSlotsPerUnit && settings.reportProgramDuplicates; ++index) {
        const SlotId other{index / kSlotsPerUnit, index % kSlotsPerUnit};
        if (other != slot && Transmits(project.Card(other), bytes, channel) &&
            !AcceptDuplicate(settings, prompter, name, other))
            return false;
    }
    return true;
}

// The first entry with this name that suits wins, so a program listed twice can be found by its
// second entry if the first does not suit. The pointer leads into the project's list and holds
// only until that list changes.
const SatProgramEntryRecord* FindProgram(const ProjectData& project, int unit, std::string_view name,
                                         auto suits) {
    const SatProgramList& programs = project.satPrograms[unit];
    const auto found = std::ranges::find_if(
        programs, [&](const SatProgramEntryRecord& entry) { return entry.name == name && suits(entry); });
    return found == programs.end() ? nullptr : &*found;
}

// True when the two channels would need different inputs of the pair: with a program on channel A
// at input 0, one for channel B at input 1 conflicts, while input 0 or input 2 does not. A channel
// without a program makes no demand.
bool NeedsBothXyInputs(const BaseUnitRecord& unit, int slot, Channel channel, int input) {
    const CardRecord& card = unit.card[slot];
    if (!HasFourSatInputs(unit.unitType) || !SharesXyInput(card.cardType) || input >= kXyInputs)
        return false;
    const int otherInput = unit.SatInputOf(slot, OtherChannel(channel));
    return otherInput < kXyInputs && otherInput != input &&
           !card[OtherChannel(channel)].programName.IsEmpty();
}

}  // namespace

void AssignSlotProgram(ProjectData& project, Settings& settings, Prompter& prompter, SlotId slot,
                       Channel channel, const QString& name) {
    if (!HasProgramChoice(project, slot, channel))
        return;
    project.MarkModified();  // a choice counts as a change, also one declined after a question
    if (name.isEmpty()) {
        // A card without a program still sends its sound settings: it gets the usual ones.
        if (channel == Channel::A)
            SetDefaultAnalogSound(project.Card(slot));
        return;
    }
    if (name.startsWith('?') && name.endsWith('?'))
        return;  // a name that the unit's program list lacks
    if (!AcceptDuplicates(project, settings, prompter, slot, channel, name))
        return;

    const BaseUnitRecord& unit = project.baseUnits[slot.unit];
    // A digital card needs a digital entry, while an analog card accepts both kinds. Entries on an
    // input that is switched away from this slot are passed over, and if none is left the card
    // stays unchanged.
    const SatProgramEntryRecord* found =
        FindProgram(project, slot.unit, ToCp1252(name), [&](const SatProgramEntryRecord& entry) {
            return (entry.IsDigital() || !IsDigitalType(project.TypeOf(slot))) &&
                   !IsInputSwitchedAway(unit, slot.slot, entry.input);
        });
    if (!found)
        return;

    const SatProgramEntryRecord entry = *found;  // The list may be reloaded while the warning is open.
    // This informs but does not stop: the program is assigned once the warning is closed.
    if (NeedsBothXyInputs(unit, slot.slot, channel, entry.input)) {
        prompter.Warn(
            "Both channel have to be received from\nthe same selectable X/Y-Input!\n\nPlease feed this "
            "program via a external\ninput or choose another progam!",
            "Conflict by the SAT-Inputs (X/Y)!");
    }
    AssignProgram(project, slot, channel, entry);
}

// Matches by name alone, whatever the input. A name that the list lacks leaves the stored stream
// names as they are.
void FillStreamNamesFromSatPrograms(ProjectData& project, SlotId slot) {
    CardRecord& card = project.Card(slot);
    const auto find = [&](const ProgramName& name) {
        return FindProgram(project, slot.unit, name.View(), [](const auto&) { return true; });
    };
    if (const auto* entry = find(card.programNameA);
        entry && entry->IsDigital() && TakesStreamNamesA(card.cardType))
        card.streamNamesA = entry->streamNames;
    if (const auto* entry = find(card.programNameB); entry && TakesStreamNamesB(card.cardType))
        card.streamNamesB = entry->streamNames;
}

}  // namespace nexo
