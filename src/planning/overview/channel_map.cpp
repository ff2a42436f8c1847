/*
 * Marks the entries of the channel plan that the plugged cards occupy, by plan index. One kind of
 * map holds the outputs that are switched on, to check a choice; the other holds what cards may
 * come to use, to make a proposal. Both walk the plugged slots, find a stored channel name in the
 * plan and mark its entry along with the neighbours that the card type implies. A map is a
 * snapshot of the occupancy but keeps a reference to the project, which must outlive it.
 */
#include "planning/overview/channel_map.h"

namespace nexo {
namespace {

constexpr CardTypeSet IsDoubleSidebandCard{64, 65, 68, 69};
constexpr CardTypeSet HasSidebandBySubCode{75};

constexpr CardTypeSet PutsChannelBAboveA{80,         83,  85,  87,         91,         92,  112, 113,
                                         115,        116, 118, {120, 124}, {144, 156}, 192, 195, {208, 216},
                                         {224, 227}, 230, 231, 242,        {244, 247}};
// Wider than the set for checks: quad AV modulators and types 228 and 229 reserve the channel
// above A too, while twin-4 cards do not.
constexpr CardTypeSet ReservesChannelAboveA =
    (PutsChannelBAboveA - IsTwin4Card) | IsQuadAvModulator | CardTypeSet{228, 229};

// The last channels of their bands: the next entry of the plan is not their neighbour.
constexpr std::array<std::string_view, 2> kBandEnds{"K 4", "S 38"};

std::vector<SlotId> PluggedSlots(const ProjectData& project) {
    std::vector<SlotId> plugged;
    for (int unit = 0; unit < kMaxUnits; ++unit) {
        for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
            if (project.TypeOf({unit, slot}) != kUnknownCard)
                plugged.push_back({unit, slot});
        }
    }
    return plugged;
}

}  // namespace

bool BlocksLowerNeighbour(const CardRecord& card) {
    return IsDoubleSidebandCard(card.cardType) ||
           (HasSidebandBySubCode(card.cardType) && card.typeSubCode >= '1' && card.typeSubCode <= '4');
}

ChannelMap::ChannelMap(const ProjectData& project)
    : project_(project), taken_(project.channelPlan.ChannelCount()) {}

ChannelMap ChannelMap::CompetingWith(const ProjectData& project, const Settings& settings, SlotId slot,
                                     Channel channel) {
    const bool bySegments = settings.cardSetupFlags.Has(CardSetupFlag::OutputSegments);
    ChannelMap map(project);
    for (const SlotId other : PluggedSlots(project)) {
        // With segments in use, a card in another segment may use the same channel.
        if (IsOutsideChannelPlan(project.TypeOf(other)) ||
            (bySegments && !ShareOutputSegment(project, slot, other)))
            continue;
        // The slot's own outputs of the list being chosen from are skipped, or its present channel
        // would conflict with the new one. Its outputs of the other list still count.
        if (other != slot || channel != Channel::A)
            map.TakeFirstOutputs(other);
        if (other != slot || channel != Channel::B)
            map.TakeSecondOutputs(other);
    }
    return map;
}

ChannelMap ChannelMap::Reserved(const ProjectData& project) {
    ChannelMap map(project);
    for (const SlotId slot : PluggedSlots(project))
        map.Reserve(slot);
    return map;
}

// Goes by the stored name, not the frequency, so an output named "free" or with a name that the
// plan lacks occupies nothing. Extension outputs are looked up in channel A's column.
std::optional<int> ChannelMap::Find(SlotId slot, OutputPort port) const {
    const ChannelPlan& plan = project_.channelPlan;
    const ChannelColumn column =
        NamingColumn(project_.Card(slot), port == OutputPort::B ? Channel::B : Channel::A);
    const ChannelTableEntry* entry =
        plan.FindByName(ToCp1252(OutputAt(project_, slot, port).channelName), column);
    return entry ? std::optional<int>(entry - plan.channelTable.data()) : std::nullopt;
}

// The index must be a valid one, as Find returns it; there is no range check here.
bool ChannelMap::HasUpperNeighbour(int index) const {
    return std::ranges::count(kBandEnds, project_.channelPlan.channelTable[index].name.View()) == 0;
}

// Clips at both ends, so callers may pass neighbours unchecked: a card at index 0 that blocks the
// channel below asks for -1 and marks nothing.
void ChannelMap::Take(int first, int count) {
    for (int index = std::max(first, 0); index < std::min<int>(first + count, std::ssize(taken_)); ++index)
        taken_[index] = true;
}

// Channel A and the outputs that follow it.
void ChannelMap::TakeFirstOutputs(SlotId slot) {
    const CardRecord& card = project_.Card(slot);
    const auto isOn = [&](OutputPort port) { return OutputAt(project_, slot, port).on; };
    const std::optional<int> index = Find(slot, OutputPort::A);
    if (!index || !isOn(OutputPort::A))
        return;

    Take(*index);
    if (BlocksLowerNeighbour(card))
        Take(*index - 1);
    if (!HasUpperNeighbour(*index))
        return;
    // On a quad AV modulator the output next to A is the second A output; its output B has a
    // channel of its own and is marked with the second list.
    const bool nextIsOn = IsQuadAvModulator(card.cardType)
                              ? isOn(OutputPort::SecondA)
                              : PutsChannelBAboveA(card.cardType) && isOn(OutputPort::B);
    if (nextIsOn)
        Take(*index + 1);
    // Outputs 3 and 4 follow the last channel taken: with output B off, they move down by one.
    if (HasFourAdjacentOutputs(card.cardType)) {
        // With A at index 20 and B on, outputs 3 and 4 take 22 and 23; with B off they take 21 and
        // 22.
        const int last = nextIsOn ? *index + 1 : *index;
        if (isOn(OutputPort::Extension2))
            Take(last + 1);
        if (isOn(OutputPort::Extension3))
            Take(last + 2);
    }
}

// The outputs that are placed with the second list of channels.
void ChannelMap::TakeSecondOutputs(SlotId slot) {
    const CardTypeCode type = project_.TypeOf(slot);
    const auto isOn = [&](OutputPort port) { return OutputAt(project_, slot, port).on; };
    if (HasSecondOutputPair(type)) {
        // The pair is placed by the name of its first output, so the second is marked one above it
        // even while the first is off.
        const std::optional<int> index = Find(slot, OutputPort::Extension2);
        if (index && isOn(OutputPort::Extension2))
            Take(*index);
        if (index && isOn(OutputPort::Extension3))
            Take(*index + 1);
    } else if (HasFreelyPlacedChannelB(type) || IsQuadAvModulator(type)) {
        const std::optional<int> index = Find(slot, OutputPort::B);
        if (!index || !isOn(OutputPort::B))
            return;
        Take(*index);
        if (IsQuadAvModulator(type) && HasUpperNeighbour(*index) && isOn(OutputPort::SecondB))
            Take(*index + 1);
    }
}

void ChannelMap::Reserve(SlotId slot) {
    const CardRecord& card = project_.Card(slot);
    const CardTypeCode type = card.cardType;
    const auto take = [&](OutputPort port, int offset, int count) {
        if (const std::optional<int> index = Find(slot, port))
            Take(*index + offset, count);
    };

    // Neither the on switches nor the band ends matter here, so that outputs switched on later
    // find their channels free. Four adjacent outputs with A at index 20 reserve 20 to 23.
    take(OutputPort::A, 0, HasFourAdjacentOutputs(type) ? 4 : ReservesChannelAboveA(type) ? 2 : 1);
    if (BlocksLowerNeighbour(card))
        take(OutputPort::A, -1, 1);
    if (IsQuadAvModulator(type))
        take(OutputPort::B, 0, 2);
    // An independent channel B is the exception: it reserves its channel only while it is on.
    if (HasIndependentChannelB(type) && card[Channel::B].IsOn())
        take(OutputPort::B, 0, 1);
    if (HasSecondOutputPair(type))
        take(OutputPort::Extension2, 0, 2);
}

}  // namespace nexo
