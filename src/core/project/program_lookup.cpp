/*
 * Finds which satellite program a card's channel receives and copies its name, and for digital
 * ones its IDs, into the project. The way leads from the channel to a SAT input of the base unit,
 * then with that input and the tuned frequency into the unit's program list. Channels A and B have
 * their frequency and name in the card record, the extension channels in the stream record, so
 * both the lookup and the storing split at kFirstExtensionChannel.
 */
#include "core/project/program_lookup.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

// Their tuners choose among the card inputs In1 to In4, each of which is cabled to a SAT input.
constexpr CardTypeSet HasCardInputs{{149, 151}, {192, 195}};
constexpr CardTypeSet HasExchangeableInputs{196, 248, 250, 252};

constexpr int kDigitalToleranceMhz = 2;
constexpr int kAnalogToleranceMhz = 4;

// A unit with four SAT inputs records every input from the fourth on as the fourth, so the card's setting
// says nothing once further ones are in use.
bool IsAmbiguousInput(const BaseUnitRecord& unit, int input) {
    constexpr int kFourthInput = 3;
    // Eight inputs from index 4 on, those behind the fourth. One of them in use is enough to make
    // the fourth ambiguous.
    const auto further = std::span(unit.satInput).subspan<kFourthInput + 1, 8>();
    return HasFourSatInputs(unit.unitType) && input == kFourthInput &&
           !std::ranges::all_of(further, &SatInputRecord::IsOpen);
}

// The result points into the project's program list and holds only until that list changes. Null
// means no match, or an input that can't be told.
const SatProgramEntryRecord* FindReceivedProgram(const ProjectData& project, SlotId slot, int channel,
                                                 bool digital) {
    const int input = SatInputOfChannel(project, slot, channel);
    if (HasNonSatelliteInput(project, slot, Channel::A) ||
        IsAmbiguousInput(project.baseUnits[slot.unit], input))
        return nullptr;

    const Bcd4 frequency = channel < kFirstExtensionChannel
                               ? project.Card(slot)[Channel(channel)].inputFrequency
                               : project.Stream(slot).extensionInput[channel].frequency;
    const int tolerance = digital ? kDigitalToleranceMhz : kAnalogToleranceMhz;
    // The first entry within the tolerance wins, even if a later one is closer. For a digital
    // channel at 1234, entries from 1232 to 1236 match; for an analogue one, 1230 to 1238.
    for (const SatProgramEntryRecord& entry : project.satPrograms[slot.unit]) {
        if (entry.IsDigital() == digital && entry.input == input &&
            std::abs(entry.ifFrequency - frequency.ToInt()) <= tolerance)
            return &entry;
    }
    return nullptr;
}

}  // namespace

int SatInputOfChannel(const ProjectData& project, SlotId slot, int channel) {
    const BaseUnitRecord& unit = project.baseUnits[slot.unit];
    // On a unit with four SAT inputs, channels A and B go by the unit's own assignment even if the
    // card has card inputs. Extension channels take the way through the card input in either case.
    const bool direct = HasFourSatInputs(unit.unitType) || !HasCardInputs(project.TypeOf(slot));
    if (channel < kFirstExtensionChannel && direct)
        return unit.SatInputOf(slot.slot, Channel(channel));

    const CardStreamRecord& stream = project.Stream(slot);
    const int cardInput = stream.inputFlags[channel].Field(InputFlag::CardInput);
    // The field counts from 1 and 0 means open, so 2 gives index 1 and 0 gives -1. Here `tuning`
    // is indexed by card input, whereas LookUpProgramName() indexes it by channel.
    return stream.tuning[cardInput].source.Field(InputSourceField::SatInput) - 1;
}

bool HasNonSatelliteInput(const ProjectData& project, SlotId slot, Channel input) {
    const InputMode mode = project.Stream(slot).mode.input[IndexOf(input)].Mode();
    // The mode counts only on card types with exchangeable inputs; on others its value is ignored.
    return HasExchangeableInputs(project.TypeOf(slot)) &&
           (mode == InputMode::Asi || mode == InputMode::MultiStandard);
}

void LookUpProgramName(ProjectData& project, SlotId slot, int channel, bool digital) {
    const SatProgramEntryRecord* entry = FindReceivedProgram(project, slot, channel, digital);
    if (!entry)
        return;

    const auto store = [entry](ProgramName& name, Le16& tsId, Le16& onId) {
        name.SetBytes(entry->name.View());
        // An analogue program leaves the stored TS-ID and ON-ID as they were.
        if (entry->IsDigital()) {
            tsId = entry->tsId;
            onId = entry->onId;
        }
    };
    if (channel < kFirstExtensionChannel) {
        // The members refer into the card record, so storing through this constant local changes
        // the project.
        const ChannelFields fields = project.Card(slot)[Channel(channel)];
        store(fields.programName, fields.tsId, fields.onId);
    } else {
        InputTuningRecord& tuning = project.Stream(slot).tuning[channel];
        store(tuning.name, tuning.tsId, tuning.onId);
    }
}

}  // namespace nexo
