// The replies that devices may still send to requests whose time-out has passed.
//
// A reply that comes late would pass for the answer to a request of the same command to the same device (and,
// for a card, slot and group code; frame::MayTakeRepliesOf). To the same frame sent again it is the right
// answer, so repeats keep their usual pauses, and a frame that it could not pass for goes out at once. Only
// another frame that it could pass for waits, until each such reply has come or is overdue.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"

namespace nexo {

// How the reply to a request is told from late replies to others.
enum class ReplyTest {
    ByFrame,    // by its address, command, slot and group code (frame::IsStrayReply)
    AsItComes,  // not at all: the bus controller's own replies, which are taken without a sum test
};

class OwedReplies {
public:
    // How long after its request a reply is waited for, once it is owed. Devices answer far sooner; this
    // covers one that is slow by several time-outs, on every transport.
    static constexpr Milliseconds kOwedFor = 10000ms;

    // A send of `request` got no whole reply, which may still come until `due`.
    void TimedOut(ByteView request, Milliseconds due);

    // A send of `request` was answered. Where a reply was owed to the same frame, the answer may have been
    // that one, so one stays owed: the send's own, until `due`.
    void Answered(ByteView request, Milliseconds due);

    // A reply came that answers no request in progress, and is dropped. It settles the owed reply due soonest
    // whose request it answers; whether there was one.
    bool Arrived(ByteView reply);

    // Whether `request` must wait before it goes out: until the time given. Forgets what is overdue by `now`.
    [[nodiscard]] std::optional<Milliseconds> HoldsBack(ByteView request, Milliseconds now,
                                                        ReplyTest test = ReplyTest::ByFrame);

private:
    struct Owed {
        Bytes request;
        Milliseconds due;
    };

    std::vector<Owed> owed_;
};

// The replies taken lately, for a line that sends every reply twice, as one that reflects does, or one behind
// a converter that echoes. The copy of a reply comes while the next request's answer is awaited, and where
// it is like that answer in every byte the request carries, only its bytes can tell: it is the copy where a
// reply taken lately was the same. The answers of two like requests are often the same as well, such as the
// acknowledgements of two short tables, so a line is judged by them only once it has been seen to send a
// reply twice: one that came again, unasked. Each reply has one copy; a reply that is taken for one, though
// it was the answer, is followed by its own copy, which is then taken instead.
//
// Until a line has shown what it does, the very first copy would pass for the answer to a request sent
// before it came. So while the line is not known, a request that a reply taken lately could pass for the
// answer to goes out only once that reply's copy has come or could no longer come. A line on which a reply's
// time for its copy has passed in silence sends each reply once; that costs one wait at most, the first time
// it matters.
class CopiedReplies {
public:
    // How long after a reply its copy may come, and how many replies may come in between at most.
    static constexpr Milliseconds kCopyWithin = 1000ms;
    static constexpr std::size_t kMostRecent = 32;

    // A reply was taken as the answer to `request`.
    void Taken(ByteView request, ByteView reply, Milliseconds now);
    // A reply came that answers no request in progress, and is dropped. Where it is a reply taken before
    // once more, the line sends replies twice.
    void Dropped(ByteView reply);
    // Nothing more came on the line until `now`: a reply whose copy is overdue by then had none.
    void Quiet(Milliseconds now);
    // Whether `request` must wait before it goes out: until the time given, by which the copy of a reply
    // taken lately that would pass for its answer (`couldAnswer` says which do) has come or is overdue. Only
    // while the line is not known; a repeat of the same frame never waits.
    [[nodiscard]] std::optional<Milliseconds> HoldsBack(ByteView request, Milliseconds now,
                                                        const std::function<bool(ByteView)>& couldAnswer);
    // Whether `reply`, which would answer `request`, is the copy of a reply taken lately for another frame.
    [[nodiscard]] bool IsCopy(ByteView request, ByteView reply, Milliseconds now);

private:
    enum class Line { Unknown, SendsOnce, SendsTwice };

    struct Recent {
        Bytes request;
        Bytes reply;
        std::optional<Milliseconds> at;  // none once its copy has come
    };

    // The oldest like `reply`, taken at `since` or later, whose copy has not come yet, if any.
    Recent* Uncopied(ByteView reply, Milliseconds since);

    // A ring, so that a healthy exchange allocates nothing once it is full.
    std::array<Recent, kMostRecent> recent_;
    std::size_t next_ = 0;
    Line line_ = Line::Unknown;
};

}  // namespace nexo
