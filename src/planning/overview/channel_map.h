// Which channels of the plan the cards of the head-end take up, their blocked neighbours included.
#pragma once

#include "core/project/output_channels.h"
#include "core/project/slot_outputs.h"

namespace nexo {

// Their sideband reaches into the channel below.
bool BlocksLowerNeighbour(const CardRecord& card);

// Four QAM outputs in a row, of which only the first is chosen.
inline constexpr CardTypeSet HasFourAdjacentOutputs{151};
// Their second list of channels is for the pair of extension outputs.
inline constexpr CardTypeSet HasSecondOutputPair = HasExtensionOutputs - HasFourAdjacentOutputs;
// Channel B does not follow channel A.
inline constexpr CardTypeSet HasFreelyPlacedChannelB{160, 161, 193, 194, 228, 229, {248, 252}};
inline constexpr CardTypeSet HasIndependentChannelB = HasFreelyPlacedChannelB | CardTypeSet{{202, 205}};
// Channel B can be set to use the channel of A.
inline constexpr CardTypeSet CanShareChannel{{209, 216}, {224, 231}};
// They have no place in the channel plan.
inline constexpr CardTypeSet IsOutsideChannelPlan = HasFmOutput | HasAsiOutput | CardTypeSet{86};

class ChannelMap {
public:
    // What a new choice for one output of a slot must be compared with: all other outputs that are
    // switched on and, while output segments are in use, share one with it.
    static ChannelMap CompetingWith(const ProjectData& project, const Settings& settings, SlotId slot,
                                    Channel channel);
    // What a proposal keeps clear of: all that any card could use, in whatever segment.
    static ChannelMap Reserved(const ProjectData& project);

    // By plan index. What lies outside the plan is free.
    bool IsTaken(int index) const { return index >= 0 && index < std::ssize(taken_) && taken_[index]; }
    bool IsTakenFor(const CardRecord& card, int index) const {
        return IsTaken(index) || (BlocksLowerNeighbour(card) && IsTaken(index - 1));
    }

private:
    explicit ChannelMap(const ProjectData& project);

    std::optional<int> Find(SlotId slot, OutputPort port) const;
    bool HasUpperNeighbour(int index) const;
    void Take(int first, int count = 1);

    void TakeFirstOutputs(SlotId slot);
    void TakeSecondOutputs(SlotId slot);
    void Reserve(SlotId slot);

    const ProjectData& project_;
    std::vector<bool> taken_;
};

}  // namespace nexo
