#include "core/link/owed_replies.h"

#include <algorithm>

#include "core/link/frame.h"

namespace nexo {

void OwedReplies::TimedOut(ByteView request, Milliseconds due) {
    // What another frame was owed was either waited for, or the user gave up waiting.
    if (!std::ranges::equal(request, request_)) {
        request_ = ToBytes(request);
        due_.clear();
    }
    due_.push_back(due);
}

void OwedReplies::Answered(ByteView request, Milliseconds due) {
    if (due_.empty() || !std::ranges::equal(request, request_))
        return;
    due_.erase(std::ranges::min_element(due_));
    due_.push_back(due);
}

void OwedReplies::Arrived(ByteView reply) {
    const bool whole = reply.size() > frame::kStatusAt && frame::HasValidSum(reply);
    if (due_.empty() || !whole || frame::IsStrayReply(reply, request_))
        return;
    due_.erase(std::ranges::min_element(due_));
}

bool OwedReplies::Block(ByteView request, Milliseconds now) {
    std::erase_if(due_, [now](Milliseconds due) { return due <= now; });
    return !due_.empty() && !std::ranges::equal(request, request_);
}

Milliseconds OwedReplies::LastDue() const {
    return due_.empty() ? Milliseconds{} : std::ranges::max(due_);
}

}  // namespace nexo
