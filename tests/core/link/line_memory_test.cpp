// What the line's memory decides on its own, without a transport: how long a wait listens to a line that goes
// on talking, from which moment a reply's time for a copy has passed in silence, and how long the copy of a
// late reply is owed. Times are picked by hand.
#include "core/link/line_memory.h"

#include <gtest/gtest.h>

namespace nexo {
namespace {

const Bytes kRequest{0xAA, 0x55, 0x10, 0x01};
const Bytes kReply{0xAA, 0x55, 0x10, 0x01, 0x00};
const Bytes kOtherReply{0xAA, 0x55, 0x10, 0x02, 0x00};
const Bytes kChatter{0xAA};

bool AnyReply(ByteView) {
    return true;
}

// Something comes unasked every 10 ms: each pushes the quiet line 20 ms further, up to a second after the
// first in the wait; a wait that begins anew counts from its own first.
TEST(LineMemory, AWaitListensToATalkingLineForASecondAfterTheFirstThingThatCame) {
    LineMemory line;
    line.copies.WaitBegins();
    for (Milliseconds at = 0ms; at < 1000ms; at += 10ms) {
        SCOPED_TRACE(at.count());
        line.copies.Unasked(kChatter, at);
        EXPECT_TRUE(line.copies.TalksOn(at));
        EXPECT_EQ(line.copies.QuietAt(at), std::min(at + 20ms, 1000ms));
    }
    line.copies.Unasked(kChatter, 1000ms);
    EXPECT_FALSE(line.copies.TalksOn(1000ms));
    EXPECT_EQ(line.copies.QuietAt(1000ms).value_or(1000ms), 1000ms);

    line.copies.WaitBegins();
    line.copies.Unasked(kChatter, 1010ms);
    EXPECT_TRUE(line.copies.TalksOn(1010ms));
    EXPECT_EQ(line.copies.QuietAt(1010ms), 1030ms);
    line.copies.Unasked(kChatter, 2009ms);
    EXPECT_TRUE(line.copies.TalksOn(2009ms));
    EXPECT_EQ(line.copies.QuietAt(2009ms), 2010ms);
}

// A reply taken at 0 whose copy may come until 3000, and another taken at 2000 whose copy may come until
// 5000. Found empty up to 2999 the line has not shown itself quiet, and a frame waits for the second's copy;
// found empty up to 3000, the first reply's last moment, it has, and no frame waits any more.
TEST(LineMemory, AReplysTimeForACopyPassesInSilenceOnlyOnceItsLastMomentWasHeard) {
    LineMemory line;
    line.copies.Taken(kRequest, kReply, 0ms, 3000ms);
    line.copies.Taken(kRequest, kOtherReply, 2000ms, 5000ms);

    line.copies.Quiet(2999ms);
    EXPECT_EQ(line.copies.HoldsBack(kRequest, 2999ms, AnyReply), 5000ms);

    line.copies.Quiet(3000ms);
    EXPECT_EQ(line.copies.HoldsBack(kRequest, 3000ms, AnyReply), std::nullopt);
}

// Two blocks of a table to slot 2 of unit 1 (their bytes are all that the rule looks at), and the card's
// acknowledgement, which carries no slot. The first block timed out; its reply is owed until 10 s.
TEST(LineMemory, ALateReplysCopyIsOwedOnTheLineItCameOnUntilItsLastMoment) {
    const Bytes block1{0xAA, 0x55, 0x07, 0x01, 0x04, 0x00, 0x02, 0x01, 0x00};
    const Bytes block2{0xAA, 0x55, 0x07, 0x01, 0x04, 0x00, 0x02, 0x02, 0x00};
    const Bytes ack{0xAA, 0x55, 0x04, 0x01, 0x04, 0x00, 0xF7};
    for (const bool mayDouble : {true, false}) {
        SCOPED_TRACE(mayDouble);
        OwedReplies owed;
        owed.TimedOut(block1, 10000ms, 3000ms);
        EXPECT_EQ(owed.HoldsBack(block2, 0ms), 10000ms);
        // It comes at 4 s. Where the line may double, its copy may come until 7 s, that moment included.
        ASSERT_TRUE(owed.Arrived(ack, 4000ms, mayDouble));
        EXPECT_EQ(owed.HoldsBack(block2, 4000ms), mayDouble ? std::optional(7001ms) : std::nullopt);
        EXPECT_EQ(owed.Arrived(ack, 7000ms, mayDouble), mayDouble);
        EXPECT_EQ(owed.HoldsBack(block2, 7000ms), std::nullopt);
    }

    // The copy belongs to the line it was owed on; a reply still owed belongs to the device.
    OwedReplies owed;
    owed.TimedOut(block1, 10000ms, 3000ms);
    ASSERT_TRUE(owed.Arrived(ack, 4000ms, true));
    owed.TimedOut(block1, 15000ms, 3000ms);
    owed.OnAnotherLine();
    EXPECT_EQ(owed.HoldsBack(block2, 5000ms), 15000ms);
    EXPECT_TRUE(owed.Arrived(ack, 6000ms, false));
    EXPECT_EQ(owed.HoldsBack(block2, 6000ms), std::nullopt);
}

}  // namespace
}  // namespace nexo
