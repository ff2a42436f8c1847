// Short ways to plan a head-end in a test.
#pragma once

#include "planning/overview/channel_lists.h"
#include "planning/overview/channel_store.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {

// The choice from a slot's list that begins with `start`, e.g. "K 21".
inline ChannelChoice ChoiceOf(const ProjectData& project, SlotId slot, const QString& start,
                              Channel channel = Channel::A) {
    for (const ChannelChoice& choice : ListOutputChannels(project, slot, channel).choices) {
        if (choice.text.startsWith(start + ' '))
            return choice;
    }
    throw std::invalid_argument("not offered: " + start.toStdString());
}

inline CardRecord& PlanCard(ProjectData& project, SlotId slot, CardTypeCode type,
                            const QString& channel = {}) {
    ApplySlotCardType(project, slot, {type, {}});
    if (!channel.isEmpty())
        StoreOutputChannel(project, slot, Channel::A, ChoiceOf(project, slot, channel));
    return project.Card(slot);
}

}  // namespace nexo
