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
    Recent& recent = recent_[next_];
    next_ = (next_ + 1) % recent_.size();
    recent.request.assign(request.begin(), request.end());
    recent.reply.assign(reply.begin(), reply.end());
    recent.at = now;
}

CopiedReplies::Recent* CopiedReplies::Uncopied(ByteView reply, Milliseconds since) {
    Recent* oldest = nullptr;
    for (Recent& recent : recent_) {
        if (recent.at && *recent.at >= since && std::ranges::equal(recent.reply, reply) &&
            (!oldest || *recent.at < *oldest->at))
            oldest = &recent;
    }
    return oldest;
}

void CopiedReplies::Dropped(ByteView reply) {
    // Of any age: a copy may have waited on the line for long while nothing was asked.
    if (Recent* taken = Uncopied(reply, Milliseconds::min())) {
        taken->at.reset();
        line_ = Line::SendsTwice;
    }
}

void CopiedReplies::Quiet(Milliseconds now) {
    if (line_ != Line::Unknown)
        return;
    const bool silent = std::ranges::any_of(
        recent_, [now](const Recent& recent) { return recent.at && now - *recent.at >= kCopyWithin; });
    if (silent)
        line_ = Line::SendsOnce;
}

std::optional<Milliseconds> CopiedReplies::HoldsBack(ByteView request, Milliseconds now,
                                                     const std::function<bool(ByteView)>& couldAnswer) {
    if (line_ != Line::Unknown)
        return std::nullopt;
    std::optional<Milliseconds> until;
    for (const Recent& recent : recent_) {
        if (recent.at && now - *recent.at <= kCopyWithin && !std::ranges::equal(recent.request, request) &&
            couldAnswer(recent.reply))
            until = std::max(until.value_or(now), *recent.at + kCopyWithin);
    }
    return until;
}

bool CopiedReplies::IsCopy(ByteView request, ByteView reply, Milliseconds now) {
    if (line_ != Line::SendsTwice)
        return false;
    Recent* taken = Uncopied(reply, now - kCopyWithin);
    if (!taken || std::ranges::equal(taken->request, request))
        return false;
    taken->at.reset();
    return true;
}

}  // namespace nexo
