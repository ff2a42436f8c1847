// The replies that devices may still send to requests whose time-out has passed.
//
// A reply that comes late would pass for the answer to a request of the same command to the same device (and,
// for a card, slot and group code; frame::MayTakeRepliesOf). To the same frame sent again it is the right
// answer, so repeats keep their usual pauses, and a frame that it could not pass for goes out at once. Only
// another frame that it could pass for waits, until each such reply has come or is overdue. Where the line
// may double replies, one that came has a copy to come as any reply has, which would pass for the same
// answers: until that has come or can no longer come, the copy is what is owed.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>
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

    // A send of `request` got no whole reply, which may still come until `due`; its copy, where the line
    // doubles, up to `copyLag` after it.
    void TimedOut(ByteView request, Milliseconds due, Milliseconds copyLag);

    // A send of `request` was answered with `reply`. Where a reply was owed to the same frame, or the copy of
    // one that came, the answer may have been that one, so one stays owed: the send's own, until `due`.
    // Unless the answer calls for the same frame again (a refusal, a busy one), the exchange has ended then:
    // a frame of the same bytes that goes later is a new one, and waits for that reply as any like frame
    // does; a repeat doesn't. One that was overdue when the send went out can't have been its answer. Whether
    // one was owed.
    bool Answered(ByteView request, ByteView reply, Milliseconds sentAt, Milliseconds due);

    // A reply came at `now` that answers no request in progress, and is dropped. It settles the owed reply
    // due soonest whose request it answers, or is the copy of one that came; whether there was one. Where the
    // line `mayDouble`, a reply that came is owed on as its copy.
    bool Arrived(ByteView reply, Milliseconds now, bool mayDouble);
    // The exchanges go over another line now: the copies owed were that line's. The replies owed are the
    // devices', and stay owed.
    void OnAnotherLine();

    // Whether `request` must wait before it goes out: until the time given. Forgets what is overdue by `now`.
    // `ownTest`: the frame has a test of its own that a success for another frame fails (a table block's
    // chain of CRCs), so a reply owed to another frame could pass for its answer only as a refusal, which
    // is asked about: it doesn't wait for one.
    [[nodiscard]] std::optional<Milliseconds> HoldsBack(ByteView request, Milliseconds now,
                                                        ReplyTest test = ReplyTest::ByFrame,
                                                        bool ownTest = false);

private:
    struct Owed {
        Bytes request;
        Milliseconds due;
        Milliseconds copyLag;
        bool answered = false;  // owed to a send after whose answer the exchange ended
        Bytes came;             // the reply that came, whose copy is owed now
    };

    std::vector<Owed> owed_;
};

// The replies taken lately, and what the line has shown of copies (docs/protocol.md, "Copies"). A line may
// send some or all replies twice, the copy byte for byte the reply and at most its frame's time-out after it.
// Where a copy is like the answer to the next request in every byte that the request carries, only its bytes
// tell, and they can't tell it from an answer that is the same. Whichever of two like replies was the copy,
// they say the same, so a reply is never set aside for being like one taken before: what is remembered of the
// line changes only how long a frame waits before it goes out, and how long an exchange listens after its
// answer.
//
// A frame that a reply taken lately could pass for the answer to waits for that reply's copy, so that the
// copy can't come while its own answer is awaited: on a line that has shown nothing yet (its first look) or
// has shown copies or other replies unasked, until the copy has come or can no longer come. A reply that
// could have had its copy and came without one, while nothing else came, shows that the line is quiet. Where
// a reply may all the same be a copy, its exchange listens on until its own answer could no longer come: a
// like reply confirms it, another one is the answer. Nothing carries over to another line.
class CopiedReplies {
public:
    // How long after a reply that came unasked the line is not yet quiet, and how long a frame waits at most
    // for a line that goes on talking.
    static constexpr Milliseconds kQuietGap = 20ms;
    static constexpr Milliseconds kLongestQuietWait = 1000ms;

    // The exchanges go over this line now, opened as `opened`: where it is another line than before, what was
    // seen is forgotten (and so true), and where it was opened again, the copies that were due may have been
    // lost with it.
    // A reply that contradicts an answer taken is kept: it is asked about before the next frame.
    bool OnLine(const QString& line, const void* opened);
    [[nodiscard]] bool IsOn(const QString& line) const { return line == lineName_; }
    // Whether the line may send a reply twice: it has not shown itself quiet.
    [[nodiscard]] bool MayDouble() const { return line_ != Line::Quiet; }
    // The frame's own test of replies, as the exchange applies it to successful ones: the data of a reply
    // from the slot number on.
    using OwnTest = std::function<bool(ByteView data)>;
    // A reply was taken as the answer to `request`; its copy may come until `copyDue`. `owedToIt`: a reply
    // was owed to an earlier send of the same frame, and the answer may have been that old one.
    void Taken(ByteView request, ByteView reply, Milliseconds now, Milliseconds copyDue, OwnTest isOwn = {},
               bool owedToIt = false);
    // Something came that answers no request in progress, and is dropped: a reply (where it is a reply taken
    // before once more, that one's copy has come), or bytes that make none (`reply` empty), which may have
    // swallowed one.
    void Unasked(ByteView reply, Milliseconds now);
    // Whether `reply`, come unasked at `now`, may be the copy of a reply taken lately. Of a copy and a reply
    // still owed, which are alike on a line that may double, the copy is due sooner: a like reply is counted
    // as that, so that the reply owed, which may come later, is still waited for.
    [[nodiscard]] bool MayBeCopyOfOneTaken(ByteView reply, Milliseconds now) const {
        return CopiedBy(reply, now) != nullptr;
    }
    // A late reply came, which settled one that was owed: the line is not yet quiet either, and it is judged
    // as anything unasked is (Contradicted).
    void LateCame(ByteView reply, Milliseconds now);
    // A wait begins: before a frame, or for the last answer's copy at the end of a write run. What comes
    // unasked in it keeps the line from being quiet, though not for longer than kLongestQuietWait after the
    // first of it: a peer may never stop talking.
    void WaitBegins() { talksUntil_.reset(); }
    // A reply or bytes that make none came unasked at `now` in the wait that began last: whether the line
    // may still be waited on to be quiet (QuietAt), which it may until kLongestQuietWait after the first.
    bool TalksOn(Milliseconds now) {
        talksUntil_ = talksUntil_.value_or(now + kLongestQuietWait);
        return now < *talksUntil_;
    }
    // Nothing more came on the line until `now`.
    void Quiet(Milliseconds now);
    // Whether `request` must wait before it goes out for a copy: until the time given. `couldAnswer` says
    // which replies would pass for its answer. A repeat of the same frame after a refusal or a busy
    // answer doesn't wait for that answer's copy (see MayBeCopy); the same frame sent anew after a success
    // does.
    [[nodiscard]] std::optional<Milliseconds> HoldsBack(
        ByteView request, Milliseconds now, const std::function<bool(ByteView)>& couldAnswer) const;
    // Where the line has shown copies since it was taken into use, until when a copy of the last reply
    // taken may still come, if that is still to come: a write run ends only then.
    [[nodiscard]] std::optional<Milliseconds> LastCopyDue(Milliseconds now) const;
    // When the line will be quiet after the last reply that came unasked, if that is still to come: in a wait
    // where the line talks on, no later than kLongestQuietWait after the first thing that came (TalksOn).
    [[nodiscard]] std::optional<Milliseconds> QuietAt(Milliseconds now) const;
    // Whether `reply`, just taken for `request`, may be the copy of a reply taken lately, on a line that has
    // shown copies: then the exchange listens on for its own answer. So it is for a repeat of the same frame
    // after a refusal or a busy answer, which may come again as the copy.
    [[nodiscard]] bool MayBeCopy(ByteView request, ByteView reply, Milliseconds now) const;
    // Whether `reply`, taken as the answer to `request` last, was like a reply taken before it for another
    // frame whose copy had not come: it may be that copy, and this frame may have been carried out.
    [[nodiscard]] bool TakenLikeAnEarlier(ByteView request, ByteView reply) const;
    // A reply that came unasked, is like none taken lately, and could be the answer to a frame whose answer
    // was taken as a success while its own could still come: then what was taken was a copy, and this one,
    // a refusal for instance, is what the device said about that frame. No frame goes out before it has
    // been judged; once told, it is forgotten.
    struct Contradiction {
        struct Frame {
            Bytes request;
            Milliseconds at;  // when its answer was taken
        };
        // The frames whose answer may have been a copy, in the order they went, each once.
        std::vector<Frame> frames;
        Bytes reply;  // what the device said
    };
    [[nodiscard]] bool Contradicted() const { return contradiction_.has_value(); }
    [[nodiscard]] std::optional<Contradiction> TakeContradiction();

private:
    enum class Line { NothingShown, Quiet, ShowsCopies };

    // Whether `reply`, which came unasked, contradicts an answer taken lately (see Contradicted).
    void Judge(ByteView reply, Milliseconds now);

    struct Recent {
        Bytes request;
        Bytes reply;
        Milliseconds at{};
        Milliseconds copyDue{};
        bool copied = true;          // or it is an empty place in the ring
        bool spoiled = false;        // bytes came that may have been its copy
        bool likeAnEarlier = false;  // when taken, it may have been the copy of a reply taken before
        bool owedToIt = false;       // when taken, a reply was owed to an earlier send of its frame
        OwnTest isOwn;               // what else could have answered its frame
    };

    // The oldest reply taken lately whose copy `reply`, come at `now`, may be.
    [[nodiscard]] const Recent* CopiedBy(ByteView reply, Milliseconds now) const;
    Recent* CopiedBy(ByteView reply, Milliseconds now) {
        return const_cast<Recent*>(std::as_const(*this).CopiedBy(reply, now));
    }

    // The one test of "lately": a copy of this reply may still come at `at`. A reply like it that comes
    // then may be that copy; once the copy has come, or its time has passed, a like reply is the device's
    // again. Every rule that speaks of a reply taken lately asks this and nothing else. Where the line has
    // shown itself quiet, a like reply that comes unasked is that copy all the same, but is judged as well
    // (Unasked, Judge): a quiet line's first copy is the one thing that shows it doubling, so there it may
    // as well be the device's. That is a rule of judging, not a second test of copies.
    static bool CopyMayCome(const Recent& recent, Milliseconds at) {
        return !recent.copied && at <= recent.copyDue;
    }
    // Read only now, a reply may have come any time since the line was last found empty.
    [[nodiscard]] Milliseconds CameAfter(Milliseconds now) const {
        return std::min(now, emptiedAt_.value_or(now));
    }
    // Until when a reply that comes later may contradict this answer: an answer that may have been a copy
    // stays open to it for as long as a reply is owed to a send, any other until its time for a copy ends.
    static Milliseconds OpenUntil(const Recent& recent) {
        return recent.likeAnEarlier ? recent.at + OwedReplies::kOwedFor : recent.copyDue;
    }

    // A reply's place is taken again once its copy has come or can no longer come, never before: a copy that
    // is still due holds back the frames that it could answer however many replies come meanwhile. So a
    // healthy exchange allocates nothing once the places for a time-out's replies are there.
    std::vector<Recent> recent_;
    Line line_ = Line::NothingShown;
    QString lineName_;
    const void* opened_ = nullptr;
    std::optional<Milliseconds> lastArrival_;  // of anything unasked
    // In the wait that began last, the end of waiting for a line that goes on talking (TalksOn).
    std::optional<Milliseconds> talksUntil_;
    std::optional<Milliseconds> lastShown_;  // of a copy or bytes that make no reply taken
    // When nothing was left on the line: what is read later may have come any time since.
    std::optional<Milliseconds> emptiedAt_;
    std::optional<Contradiction> contradiction_;
    bool hasShownCopies_ = false;  // at any time since the line was taken into use
};

}  // namespace nexo
