// Rows of the line model in docs/protocol.md ("Copies"), over every transport: several cards on one line, a
// request lost on a line that has shown nothing yet, and a refusal after a copy that stood in for its answer.
// Times are worked out by hand from the time-outs: 3 s for a table block, 3.1 s on TCP.
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class LineRows : public RecordedLine {};

// A line that shows copies 1.1 s late (that of a card read 5 s before). The type 248 in slot 2 answers its
// one-block table busy at once (AA 55 04 01 04 02 F5, which carries no slot); the repeat goes after the
// pause of a second and is acknowledged. The table to the type 248 in slot 4 could take the busy answer's
// copy for its own answer: it waits until that copy has come (1100 ms) and the line is quiet, and its own
// acknowledgement is taken. No question, no further repeat, a table on each card.
TEST_P(LineRows, ABusyAnswersCopyCostsAnotherCardNoRepeat) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    clock.Advance(5s);
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    Record();
    headEnd.Inject(Fault::Busy).On({.command = kTable, .slot = kTableSlot.slot});
    const std::size_t first = TablesOn(kTableSlot);
    const std::size_t second = TablesOn(kOtherTableSlot);

    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(WriteShortTable(kOtherTableSlot, 1).Ok());
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms}, {kTable, 1000ms}, {kTable, 1100ms + kQuiet}}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOn(kTableSlot), first + 1);
    EXPECT_EQ(TablesOn(kOtherTableSlot), second + 1);
}

// A line that has shown nothing yet, every reply twice and 1.1 s late. The second of two like tables to
// the card in slot 2 waits for the first's acknowledgement's copy and a quiet line (1120 ms), so the copy
// can't stand in for its answer; its request is lost on its way. It times out, goes again 1.2 s later and is
// acknowledged: both tables are on the card, and nothing is asked.
TEST_P(LineRows, ALostRequestOnAFreshLineIsSentAgain) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    Record();
    headEnd.Inject(Fault::Silence).On({.command = kTable}).After(1);
    const std::size_t tables = TablesOn(kTableSlot);

    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    const Milliseconds second = 1100ms + kQuiet;
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{{kTable, 0ms}, {kTable, second}, {kTable, second + Even() + 1200ms}}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line starts to double, copies 500 ms late. Table A goes to the card in slot 2 at 0; table B, like
// it, goes at once and takes A's acknowledgement's copy (500 ms) for its answer, what the model leaves open;
// the card refuses B 520 ms after it (AA 55 04 01 04 05 F2). The next frame, a card read 4 s later, asks
// about the refusal first, and Yes sends B again: the card holds both tables.
TEST_P(LineRows, ARefusalAfterACopyThatStoodInIsAskedAboutAtTheNextFrame) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(520).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    const Milliseconds next = clock.Now() - start + kQuiet;
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(questions, std::vector{next});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{{kTable, 0ms}, {kTable, 0ms}, {kTable, next}, {kIdentity, next}}));
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(LineRows);

}  // namespace
}  // namespace nexo
