#include "core/link/owed_replies.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/link/frame.h"

namespace nexo {
namespace {

// An answer after which the same frame goes again: a status other than success, or a parameter group's busy
// code. Its copy would pass for the repeat's answer.
bool CallsForARepeat(ByteView reply) {
    if (reply.size() <= frame::kStatusAt)
        return false;
    return reply[frame::kStatusAt] != 0 ||
           (reply.size() > frame::kGroupCodeAt && reply[frame::kCommandAt] == frame::kGroupCommand &&
            reply[frame::kGroupCountAt] == 1 && reply[frame::kGroupCodeAt] == frame::kNotYetGroup);
}

}  // namespace

void OwedReplies::TimedOut(ByteView request, Milliseconds due, Milliseconds copyLag) {
    owed_.push_back({ToBytes(request), due, copyLag});
}

bool OwedReplies::Answered(ByteView request, ByteView reply, Milliseconds sentAt, Milliseconds due) {
    std::erase_if(owed_, [sentAt](const Owed& owed) { return owed.due <= sentAt; });
    const auto same = [&](const Owed& owed) { return std::ranges::equal(owed.request, request); };
    const auto soonest = std::ranges::min_element(
        owed_, {}, [&](const Owed& owed) { return same(owed) ? owed.due : Milliseconds::max(); });
    if (soonest == owed_.end() || !same(*soonest))
        return false;
    soonest->due = due;
    soonest->answered = !CallsForARepeat(reply);
    soonest->came.clear();
    return true;
}

void OwedReplies::OnAnotherLine() {
    std::erase_if(owed_, [](const Owed& owed) { return !owed.came.empty(); });
}

bool OwedReplies::Arrived(ByteView reply, Milliseconds now, bool mayDouble) {
    const bool whole = reply.size() > frame::kStatusAt && frame::HasValidSum(reply);
    // A copy is the reply that came, byte for byte, within its time.
    const auto answered = [&](const Owed& owed) {
        return whole && (owed.came.empty() ? !frame::IsStrayReply(reply, owed.request)
                                           : owed.due > now && std::ranges::equal(owed.came, reply));
    };
    const auto soonest = std::ranges::min_element(
        owed_, {}, [&](const Owed& owed) { return answered(owed) ? owed.due : Milliseconds::max(); });
    if (soonest == owed_.end() || !answered(*soonest))
        return false;
    if (mayDouble && soonest->came.empty()) {
        // Its copy belongs to the line, whenever the reply came; it may come at its last moment too.
        soonest->came = ToBytes(reply);
        soonest->due = now + soonest->copyLag + Milliseconds{1};
    } else {
        owed_.erase(soonest);
    }
    return true;
}

std::optional<Milliseconds> OwedReplies::HoldsBack(ByteView request, Milliseconds now, ReplyTest test,
                                                   bool ownTest) {
    std::erase_if(owed_, [now](const Owed& owed) { return owed.due <= now; });
    std::optional<Milliseconds> until;
    for (const Owed& owed : owed_) {
        const bool same = std::ranges::equal(owed.request, request);
        const bool mistaken = test == ReplyTest::AsItComes ||
                              (frame::MayTakeRepliesOf(request, owed.request) && (same || !ownTest));
        // Only a repeat of the frame that it is owed to takes it as its own answer.
        if (mistaken && (owed.answered || !same))
            until = std::max(until.value_or(owed.due), owed.due);
    }
    return until;
}

bool CopiedReplies::OnLine(const QString& line, const void* opened) {
    const bool another = line != lineName_;
    if (another) {
        std::optional<Contradiction> kept = std::move(contradiction_);
        *this = {};
        contradiction_ = std::move(kept);
    }
    if (opened != opened_) {
        for (Recent& recent : recent_)
            recent.spoiled = true;
    }
    lineName_ = line;
    opened_ = opened;
    return another;
}

void CopiedReplies::Taken(ByteView request, ByteView reply, Milliseconds now, Milliseconds copyDue,
                          OwnTest isOwn, bool owedToIt) {
    // Of another frame, or of the same frame sent anew after a success: a repeat after a refusal or a busy
    // answer is told by MayBeCopy instead.
    const bool likeAnEarlier = std::ranges::any_of(recent_, [&](const Recent& recent) {
        return CopyMayCome(recent, now) && std::ranges::equal(recent.reply, reply) &&
               (!std::ranges::equal(recent.request, request) || !CallsForARepeat(recent.reply));
    });
    // The place of a reply that holds nothing back and that no reply can contradict any more, the oldest.
    const auto free = [now](const Recent& recent) {
        return !CopyMayCome(recent, now) &&
               (now > OpenUntil(recent) || (recent.copied && !recent.likeAnEarlier));
    };
    auto place = std::ranges::min_element(
        recent_, {}, [&](const Recent& recent) { return free(recent) ? recent.at : Milliseconds::max(); });
    if (place == recent_.end() || !free(*place))
        place = recent_.insert(recent_.end(), Recent{});
    Recent& recent = *place;
    recent.request.assign(request.begin(), request.end());
    recent.reply.assign(reply.begin(), reply.end());
    recent.at = now;
    recent.copyDue = copyDue;
    recent.copied = false;
    recent.spoiled = false;
    recent.likeAnEarlier = likeAnEarlier;
    recent.owedToIt = owedToIt;
    recent.isOwn = std::move(isOwn);
}

const CopiedReplies::Recent* CopiedReplies::CopiedBy(ByteView reply, Milliseconds now) const {
    const Milliseconds came = CameAfter(now);
    const Recent* oldest = nullptr;
    for (const Recent& recent : recent_) {
        if (!reply.empty() && CopyMayCome(recent, came) && std::ranges::equal(recent.reply, reply) &&
            (!oldest || recent.at < oldest->at))
            oldest = &recent;
    }
    return oldest;
}

void CopiedReplies::Unasked(ByteView reply, Milliseconds now) {
    lastShown_ = now;
    // Bytes that make no reply are noise, which needs no quiet line to pass; but it may have swallowed a
    // copy.
    if (!reply.empty())
        lastArrival_ = now;
    // The oldest like it whose copy may still have come when this did; one whose time for a copy has
    // passed is no longer lately, and a like reply is the device's again.
    // On a line that has shown itself quiet it may as well be the device's: it holds back nothing more,
    // and is judged all the same.
    if (Recent* oldest = CopiedBy(reply, now)) {
        oldest->copied = true;
        if (line_ == Line::Quiet)
            Judge(reply, now);
        line_ = Line::ShowsCopies;
        hasShownCopies_ = true;
        return;
    }
    for (Recent& recent : recent_) {
        if (CopyMayCome(recent, now))
            recent.spoiled = true;
    }
    Judge(reply, now);
    line_ = Line::ShowsCopies;
    hasShownCopies_ = true;
}

void CopiedReplies::LateCame(ByteView reply, Milliseconds now) {
    lastArrival_ = now;
    Judge(reply, now);
}

void CopiedReplies::Judge(ByteView reply, Milliseconds now) {
    const Milliseconds came = CameAfter(now);
    if (reply.size() <= frame::kStatusAt || !frame::HasValidSum(reply))
        return;
    // Like a reply taken lately whose copy has not come, it says nothing new, whichever of the two was the
    // answer. A reply has one copy at most: once that has come, a like one is the device's again. On a line
    // that has shown itself quiet it may as well be the device's, and is judged (see CopyMayCome).
    if (line_ != Line::Quiet && std::ranges::any_of(recent_, [&](const Recent& recent) {
            return CopyMayCome(recent, came) && std::ranges::equal(recent.reply, reply);
        }))
        return;
    // A late reply to a send that timed out is judged too: where the answer taken for its repeat was an old
    // reply, this one may be what the device said about the repeat.
    // A frame could have had it for its answer as its own exchange judges replies: by address, command, slot
    // and group code, and a successful one by the frame's own test as well (a table block's chain of CRCs).
    // One that a frame's own test claims is that frame's, and no answer to another.
    const bool success = reply[frame::kStatusAt] == 0;
    const auto couldAnswer = [&](const Recent& recent) {
        return !frame::IsStrayReply(reply, recent.request) &&
               (!success || !recent.isOwn || recent.isOwn(frame::DataOf(reply)));
    };
    const bool claimed = success && std::ranges::any_of(recent_, [&](const Recent& recent) {
                             return came <= OpenUntil(recent) && recent.isOwn && couldAnswer(recent);
                         });
    const auto contradicts = [&](const Recent& recent) {
        return came <= OpenUntil(recent) && recent.reply.size() > frame::kStatusAt &&
               !CallsForARepeat(recent.reply) && !std::ranges::equal(recent.reply, reply) &&
               couldAnswer(recent) && (!claimed || recent.isOwn);
    };
    // Those whose answer may have been a copy, else the latest: the frames before it were answered before
    // that one went out. A repeat answered while a reply was owed to an earlier send of it may have taken
    // that old reply, and the device may have carried it out all the same: it is among them.
    std::vector<const Recent*> contradicted;
    for (const Recent& recent : recent_) {
        if (contradicts(recent))
            contradicted.push_back(&recent);
    }
    const auto mayHaveBeenACopy = [](const Recent* recent) {
        return recent->likeAnEarlier || recent->owedToIt;
    };
    if (std::ranges::none_of(contradicted, mayHaveBeenACopy) && contradicted.size() > 1) {
        const auto latest = std::ranges::max_element(contradicted, {}, &Recent::at);
        contradicted = {*latest};
    } else if (contradicted.size() > 1) {
        std::erase_if(contradicted, std::not_fn(mayHaveBeenACopy));
    }
    if (contradicted.empty())
        return;
    // Where another came before it, the first is asked about, and each of their frames goes again.
    if (!contradiction_)
        contradiction_ = Contradiction{.reply = ToBytes(reply)};
    std::vector<Contradiction::Frame>& frames = contradiction_->frames;
    for (const Recent* recent : contradicted) {
        if (std::ranges::find(frames, recent->request, &Contradiction::Frame::request) == frames.end())
            frames.push_back({recent->request, recent->at});
    }
    std::ranges::sort(frames, {}, &Contradiction::Frame::at);
    // It may have its own copy, which then says nothing new.
    const Recent& latest = *contradicted.back();
    const Contradiction::Frame frame = frames.back();
    Taken(frame.request, reply, now, now + (latest.copyDue - latest.at));
}

bool CopiedReplies::TakenLikeAnEarlier(ByteView request, ByteView reply) const {
    const Recent* last = nullptr;
    for (const Recent& recent : recent_) {
        if (std::ranges::equal(recent.request, request) && std::ranges::equal(recent.reply, reply) &&
            (!last || recent.at >= last->at))
            last = &recent;
    }
    return last && last->likeAnEarlier;
}

std::optional<CopiedReplies::Contradiction> CopiedReplies::TakeContradiction() {
    return std::exchange(contradiction_, std::nullopt);
}

void CopiedReplies::Quiet(Milliseconds now) {
    emptiedAt_ = now;
    // Nothing came until `now`, that moment included: a copy could come only after it, from the next tick on.
    const Milliseconds next = now + Milliseconds{1};
    for (const Recent& recent : recent_) {
        // A reply whose copy came, or that may still have one, shows nothing of the line.
        if (recent.copied || CopyMayCome(recent, next) || recent.spoiled)
            continue;
        // The first look: a reply's time for a copy has passed, and no copy came.
        if (line_ == Line::NothingShown)
            line_ = Line::Quiet;
        // Its time for a copy has passed since the line last showed one, and nothing came that could have
        // been it.
        if (line_ == Line::ShowsCopies && lastShown_ && recent.copyDue > *lastShown_)
            line_ = Line::Quiet;
    }
}

std::optional<Milliseconds> CopiedReplies::HoldsBack(ByteView request, Milliseconds now,
                                                     const std::function<bool(ByteView)>& couldAnswer) const {
    std::optional<Milliseconds> until;
    if (line_ == Line::Quiet)
        return until;
    for (const Recent& recent : recent_) {
        const Milliseconds end = recent.copyDue;
        // Where the line shows copies, the repeat listens past a like answer instead (MayBeCopy).
        const bool repeat = line_ == Line::ShowsCopies && std::ranges::equal(recent.request, request) &&
                            CallsForARepeat(recent.reply);
        if (CopyMayCome(recent, now) && now < end && !repeat && couldAnswer(recent.reply))
            until = std::max(until.value_or(end), end);
    }
    return until;
}

std::optional<Milliseconds> CopiedReplies::LastCopyDue(Milliseconds now) const {
    const auto last = std::ranges::max_element(recent_, {}, &Recent::at);
    if (!hasShownCopies_ || last == recent_.end() || !CopyMayCome(*last, now) || now >= last->copyDue)
        return std::nullopt;
    return last->copyDue;
}

std::optional<Milliseconds> CopiedReplies::QuietAt(Milliseconds now) const {
    if (lastArrival_ && now < *lastArrival_ + kQuietGap)
        return std::min(*lastArrival_ + kQuietGap, talksUntil_.value_or(Milliseconds::max()));
    return std::nullopt;
}

bool CopiedReplies::MayBeCopy(ByteView request, ByteView reply, Milliseconds now) const {
    return line_ == Line::ShowsCopies && std::ranges::any_of(recent_, [&](const Recent& recent) {
               return CopyMayCome(recent, now) && std::ranges::equal(recent.reply, reply) &&
                      (!std::ranges::equal(recent.request, request) || CallsForARepeat(recent.reply));
           });
}

}  // namespace nexo
