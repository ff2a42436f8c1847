// The replies that devices may still send to requests whose time-out has passed.
//
// A reply that comes late would pass for the answer to any request of the same address and command. To the
// same frame sent again it is the right answer, so repeats keep their usual pauses. Another frame goes out
// only once nothing is owed any more: each owed reply has come or is overdue.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"

namespace nexo {

class OwedReplies {
public:
    // A send of `request` got no whole reply; it may still come until `due`.
    void TimedOut(ByteView request, Milliseconds due);

    // A send of `request` was answered. Where a reply was owed to the same frame, the answer may have been
    // that one, so one stays owed: the send's own, until `due`.
    void Answered(ByteView request, Milliseconds due);

    // A reply came before the next send and is dropped. It settles the owed reply due soonest when it
    // answers the frame that is owed.
    void Arrived(ByteView reply);

    // Whether `request` must wait before it goes out. Forgets what is overdue by `now`.
    [[nodiscard]] bool Block(ByteView request, Milliseconds now);
    // The time by which the last owed reply is due.
    Milliseconds LastDue() const;

private:
    Bytes request_;
    std::vector<Milliseconds> due_;
};

}  // namespace nexo
