#include "core/link/line_input.h"

#include <utility>

namespace nexo {

LineInput::LineInput(std::shared_ptr<ByteLine> line, Clock& clock, Bytes& unread)
    : line_(std::move(line)), clock_(clock), pending_(std::exchange(unread, {})), unread_(&unread) {}

LineInput::~LineInput() {
    if (unread_)
        *unread_ = std::move(pending_);
}

bool LineInput::Send(ByteView request) {
    if (!unread_) {
        line_->DiscardInput();
        pending_.clear();
    }
    return line_->Write(request);
}

bool LineInput::Await(std::size_t count, Milliseconds deadline, GiveUpKey key) {
    const auto givenUp = [&] { return key == GiveUpKey::Watched && clock_.heldKeys.giveUp; };
    const auto settled = [&] {
        std::ranges::copy(line_->Read(), std::back_inserter(pending_));
        return pending_.size() >= count || !line_->IsOpen() || givenUp();
    };
    if (pending_.size() < count)
        clock_.WaitUntil(settled, deadline - Now());
    return pending_.size() >= count && !givenUp();
}

Bytes LineInput::Take(std::size_t count) {
    const auto end = pending_.begin() + std::min(count, pending_.size());
    Bytes taken(pending_.begin(), end);
    taken_ += taken.size() - std::ranges::count(taken, Byte{0});
    pending_.erase(pending_.begin(), end);
    return taken;
}

}  // namespace nexo
