#include "planning/overview/slot_lamps.h"

#include <bitset>

#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/slot_outputs.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasChannelLamps{
    76,         77,         {80, 87},   91,  92,  {96, 98}, 102, {104, 109}, 128,        129, {112, 118},
    {120, 124}, {144, 148}, {152, 156}, 132, 160, 161,      196, {208, 219}, {221, 231}, 242, {244, 247}};
constexpr CardTypeSet HasProgramLamps{130, 131, 162, 220};
constexpr CardTypeSet ReportsUpperProgramsAsBits{131};
constexpr CardTypeSet HasAsiInputsCAndD = IsQuadRCard | IsRouterCard;

LampState StateOf(bool on, bool known, bool fault) {
    if (!on)
        return LampState::SwitchedOff;
    if (!known)
        return LampState::Unknown;
    return fault ? LampState::Fault : LampState::Good;
}

LampState ChannelState(const SlotStatus& status, int channel, bool on) {
    return StateOf(on, status.statusRead[channel], status.channelStatus[channel] != 0);
}

SlotLamps ChannelLamps(const CardRecord& card, const SlotStatus& status) {
    if (IsMultiProgramFmCard(card.cardType) &&
        std::ranges::none_of(card.As<FmView>().programs, &FmProgram::IsOn))
        return {LampState::SwitchedOff};

    SlotLamps lamps{ChannelState(status, 0, card[Channel::A].IsOn())};
    // The second channel of a twin-4 card is always marked as off, for it has no output of its own.
    if (HasChannelB(card.cardType))
        lamps[1] = ChannelState(status, 1, card[Channel::B].IsOn() || IsTwin4Card(card.cardType));
    return lamps;
}

// Each status byte holds two outputs, the first in its low half.
SlotLamps QuadAvLamps(const std::vector<SlotOutput>& outputs, const SlotStatus& status) {
    SlotLamps lamps;
    for (int lamp = 0; lamp < kMaxCardChannels; ++lamp) {
        const Byte both = status.channelStatus[lamp / 2];
        lamps[lamp] =
            StateOf(outputs[lamp].on, status.statusRead[0], (lamp % 2 ? both / 16 : both % 16) != 0);
    }
    return lamps;
}

SlotLamps ProgramLamps(const CardRecord& card, const SlotStatus& status) {
    const std::bitset<kMaxFmPrograms> faultyPrograms(status.cardStateExtra[0]);
    SlotLamps lamps;
    for (int program = 0; program < FmProgramCount(card.cardType); ++program) {
        const bool on = card.As<FmView>().programs[program].IsOn();
        lamps[program] = ReportsUpperProgramsAsBits(card.cardType) && program >= std::ssize(kBothChannels)
                             ? StateOf(on, status.statusRead[0], faultyPrograms[program])
                             : ChannelState(status, program, on);
    }
    return lamps;
}

bool HasInputError(const SlotStatus& status, int input) {
    return (status.tsAuxState[input] & kAuxStateErrors) != 0;
}

bool HasAsiInputFault(const ProjectData& project, SlotId slot, int input) {
    const SlotStatus& status = project.Status(slot);
    if (IsRouterCard(project.TypeOf(slot)) && status.tsOutputState[input] != 0)
        return true;
    return project.Stream(slot).inputFlags[input].Has(InputFlag::Active) &&
           (HasInputError(status, input) || (status.tsInputState[input] & kInputStateNoSignal) != 0);
}

// Only read: a lamp takes whether output 1 or 2 is on from the card's own record, as the outputs list it,
// and writes no flag word. The refresh runs unasked, whenever the overview is shown anew, and setting bit 0
// of those words from the channel flags there would overwrite what a page or the card had set, behind the
// user's back; the pages that own the words write them when they store.
SlotLamps StreamLamps(const ProjectData& project, SlotId slot) {
    const SlotStatus& status = project.Status(slot);
    SlotLamps lamps;
    int index = 0;
    for (const SlotOutput& output : SlotOutputs(project, slot)) {
        const bool fault = status.tsOutputState[index] != 0 || HasInputError(status, index) ||
                           status.channelStatus[index] != 0;
        lamps[index] = StateOf(output.on, status.statusRead[index], fault);
        ++index;
    }
    for (; index < kStreamInputCount && HasAsiInputsCAndD(project.TypeOf(slot)); ++index) {
        if (HasAsiInputFault(project, slot, index))
            lamps[index] = LampState::Fault;
    }
    return lamps;
}

}  // namespace

SlotLamps SlotLampStates(const ProjectData& project, SlotId slot) {
    const CardRecord& card = project.Card(slot);
    const SlotStatus& status = project.Status(slot);
    if (HasChannelLamps(card.cardType))
        return ChannelLamps(card, status);
    if (IsQuadAvModulator(card.cardType))
        return QuadAvLamps(SlotOutputs(project, slot), status);
    if (HasProgramLamps(card.cardType))
        return ProgramLamps(card, status);
    return IsStreamCard(card.cardType) ? StreamLamps(project, slot) : SlotLamps{};
}

}  // namespace nexo
