#include "planning/overview/channel_conflicts.h"

#include "planning/overview/channel_map.h"
#include "planning/overview/channel_store.h"

namespace nexo {
namespace {

constexpr CardTypeSet NeedsChannelAboveA = HasSeveralOutputs - IsTwin4Card - HasFreelyPlacedChannelB;
constexpr std::string_view kLastChannelOfBandI = "K 4";

// Whether an output that follows the chosen one would land on a taken channel.
bool FollowerConflicts(const ProjectData& project, const ChannelMap& map, SlotId slot, Channel channel,
                       int index) {
    const CardRecord& card = project.Card(slot);
    const auto conflicts = [&](OutputPort port, int distance) {
        return OutputAt(project, slot, port).on && map.IsTaken(index + distance);
    };
    if (channel == Channel::B)
        return HasSecondOutputPair(card.cardType) && conflicts(OutputPort::Extension3, 1);
    if (project.channelPlan.channelTable[index].Name(NamingColumn(card)) == kLastChannelOfBandI)
        return false;
    if (NeedsChannelAboveA(card.cardType) && conflicts(OutputPort::B, 1))
        return true;
    return HasFourAdjacentOutputs(card.cardType) &&
           (conflicts(OutputPort::Extension2, 2) || conflicts(OutputPort::Extension3, 3));
}

bool AcceptConflict(Settings& settings, Prompter& prompter, const QString& subject) {
    if (!prompter.AskYesNo(subject + " is already in use or\nis blocked by the use of a non adjacent channel "
                                     "card!\n\nAssign output channel?",
                           "Error by the channel assignment!"))
        return false;
    if (!prompter.AskYesNo("Indicate further output channel duplicates?", "Information!"))
        settings.channelConflictWarnings = false;
    return true;
}

}  // namespace

bool CheckChannelAssignment(const ProjectData& project, Settings& settings, Prompter& prompter, SlotId slot,
                            Channel channel, const ChannelChoice& choice) {
    const CardRecord& card = project.Card(slot);
    const int index = choice.planIndex;
    if (!settings.channelConflictWarnings || index == kFreeChannelIndex ||
        IsOutsideChannelPlan(card.cardType))
        return true;

    const ChannelMap map = ChannelMap::CompetingWith(project, settings, slot, channel);
    const ChannelPlan& plan = project.channelPlan;
    const ChannelColumn column = NamingColumn(card, channel);
    const auto& name = plan.channelTable[index].Name(column);
    // The card will be known by the name alone, so of entries that share it the first is checked.
    const int first = static_cast<int>(plan.FindByName(name.View(), column) - plan.channelTable.data());
    if (map.IsTakenFor(card, first) &&
        !AcceptConflict(settings, prompter, "The output channel " + name.Text()))
        return false;
    // Questions switched off after the first one take effect with the next choice.
    return !FollowerConflicts(project, map, slot, channel, first) ||
           AcceptConflict(settings, prompter, "One output channel of the plug-in card");
}

}  // namespace nexo
