#include "core/link/owed_replies.h"

#include <algorithm>

#include "core/link/frame.h"

namespace nexo {

void OwedReplies::TimedOut(ByteView request, Milliseconds due) {
    owed_.push_back({ToBytes(request), due});
}

void OwedReplies::Answered(ByteView request, Milliseconds due) {
    const auto same = [&](const Owed& owed) { return std::ranges::equal(owed.request, request); };
    const auto soonest = std::ranges::min_element(
        owed_, {}, [&](const Owed& owed) { return same(owed) ? owed.due : Milliseconds::max(); });
    if (soonest == owed_.end() || !same(*soonest))
        return;
    soonest->due = due;
}

void OwedReplies::Arrived(ByteView reply) {
    const bool whole = reply.size() > frame::kStatusAt && frame::HasValidSum(reply);
    const auto answered = [&](const Owed& owed) {
        return whole && !frame::IsStrayReply(reply, owed.request);
    };
    const auto soonest = std::ranges::min_element(
        owed_, {}, [&](const Owed& owed) { return answered(owed) ? owed.due : Milliseconds::max(); });
    if (soonest != owed_.end() && answered(*soonest))
        owed_.erase(soonest);
}

std::optional<Milliseconds> OwedReplies::HoldsBack(ByteView request, Milliseconds now, ReplyTest test) {
    std::erase_if(owed_, [now](const Owed& owed) { return owed.due <= now; });
    std::optional<Milliseconds> until;
    for (const Owed& owed : owed_) {
        const bool mistaken = test == ReplyTest::AsItComes || frame::MayTakeRepliesOf(request, owed.request);
        if (mistaken && !std::ranges::equal(owed.request, request))
            until = std::max(until.value_or(owed.due), owed.due);
    }
    return until;
}

}  // namespace nexo
