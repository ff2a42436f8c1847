#include "core/link/line_input.h"

namespace nexo {

bool LineInput::Send(ByteView request) {
    line_->DiscardInput();
    pending_.clear();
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
