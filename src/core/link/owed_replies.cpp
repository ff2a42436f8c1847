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

bool OwedReplies::Arrived(ByteView reply) {
    const bool whole = reply.size() > frame::kStatusAt && frame::HasValidSum(reply);
    const auto answered = [&](const Owed& owed) {
        return whole && !frame::IsStrayReply(reply, owed.request);
    };
    const auto soonest = std::ranges::min_element(
        owed_, {}, [&](const Owed& owed) { return answered(owed) ? owed.due : Milliseconds::max(); });
    if (soonest == owed_.end() || !answered(*soonest))
        return false;
    owed_.erase(soonest);
    return true;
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

void CopiedReplies::Taken(ByteView request, ByteView reply, Milliseconds now) {
    std::erase_if(recent_, [now](const Recent& recent) { return now - recent.at > kCopyWithin; });
    recent_.push_back({ToBytes(request), ToBytes(reply), now});
}

std::vector<CopiedReplies::Recent>::iterator CopiedReplies::Uncopied(ByteView reply, Milliseconds now) {
    std::erase_if(recent_, [now](const Recent& recent) { return now - recent.at > kCopyWithin; });
    return std::ranges::find_if(
        recent_, [&](const Recent& recent) { return std::ranges::equal(recent.reply, reply); });
}

void CopiedReplies::Dropped(ByteView reply, Milliseconds now) {
    if (const auto original = Uncopied(reply, now); original != recent_.end()) {
        recent_.erase(original);
        sendsTwice_ = true;
    }
}

bool CopiedReplies::IsCopy(ByteView request, ByteView reply, Milliseconds now) {
    if (!sendsTwice_)
        return false;
    const auto original = Uncopied(reply, now);
    if (original == recent_.end() || std::ranges::equal(original->request, request))
        return false;
    recent_.erase(original);
    return true;
}

}  // namespace nexo
