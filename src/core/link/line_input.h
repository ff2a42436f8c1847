// Collects what arrives on a line during one exchange. What a line delivers belongs to the line: bytes that
// came behind an answer, in the same read, are handed back to the link's store of them when the exchange
// ends, and the next exchange on that line judges them before its frame goes out.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/lines.h"

namespace nexo {

class LineInput {
public:
    // Shares the line, so that it outlives the exchange whatever happens while the event loop runs.
    LineInput(std::shared_ptr<ByteLine> line, Clock& clock) : line_(std::move(line)), clock_(clock) {}
    // Begins with what earlier exchanges left unjudged in `unread`, and leaves there what this one doesn't
    // take.
    LineInput(std::shared_ptr<ByteLine> line, Clock& clock, Bytes& unread);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    // Writes. Without a store of unread bytes, what is left over from earlier exchanges is dropped first;
    // with one, it was judged before (DropLateReplies), and what comes from now on is judged as the reply is
    // looked for.
    [[nodiscard]] bool Send(ByteView request);

    // Waits until at least `count` bytes are pending. False at the deadline, when the line is lost, or
    // when the user gives up.
    enum class GiveUpKey { Ignored, Watched };
    [[nodiscard]] bool Await(std::size_t count, Milliseconds deadline, GiveUpKey key = GiveUpKey::Ignored);

    ByteView Pending() const { return pending_; }
    // At most `count` of the pending bytes.
    Bytes Take(std::size_t count);
    // Puts bytes taken back in front of what is pending, to be looked at again.
    void PutBack(ByteView bytes) { pending_.insert(pending_.begin(), bytes.begin(), bytes.end()); }
    // How many bytes other than zero were taken since the exchange began: a USB report is filled up with
    // zeros after its frame.
    std::size_t NoiseTaken() const { return taken_; }

    Milliseconds Now() const { return clock_.Now(); }
    bool IsOpen() { return line_->IsOpen(); }

private:
    std::shared_ptr<ByteLine> line_;
    Clock& clock_;
    Bytes pending_;
    Bytes* unread_ = nullptr;
    std::size_t taken_ = 0;
};

}  // namespace nexo
