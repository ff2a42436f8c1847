// Collects what arrives on a line during one exchange.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/lines.h"

namespace nexo {

class LineInput {
public:
    // Shares the line, so that it outlives the exchange whatever happens while the event loop runs.
    LineInput(std::shared_ptr<ByteLine> line, Clock& clock) : line_(std::move(line)), clock_(clock) {}

    // Drops what is left over from earlier exchanges, then writes.
    [[nodiscard]] bool Send(ByteView request);

    // Waits until at least `count` bytes are pending. False at the deadline, when the line is lost, or
    // when the user gives up.
    enum class GiveUpKey { Ignored, Watched };
    [[nodiscard]] bool Await(std::size_t count, Milliseconds deadline, GiveUpKey key = GiveUpKey::Ignored);

    ByteView Pending() const { return pending_; }
    // At most `count` of the pending bytes.
    Bytes Take(std::size_t count);
    // How many bytes other than zero were taken since the exchange began: a USB report is filled up with
    // zeros after its frame.
    std::size_t NoiseTaken() const { return taken_; }

    Milliseconds Now() const { return clock_.Now(); }
    bool IsOpen() { return line_->IsOpen(); }

private:
    std::shared_ptr<ByteLine> line_;
    Clock& clock_;
    Bytes pending_;
    std::size_t taken_ = 0;
};

}  // namespace nexo
