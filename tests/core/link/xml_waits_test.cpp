// How long an XML document waits after a send whose answer was lost, over every transport. A block of an XML
// document carries no offset, so one that went again may be in the card's text twice; the user is asked
// ("CRC-Error!") and Yes sends the document again from its start. Where the repeat was answered while a reply
// was still owed to its first send, that answer may have been the old reply, and the repeat's own may still
// come for 10 s after it: a first block that went out meanwhile, and whose request the line lost, would take
// it for its answer, and the card would get the rest of the document behind the old text.
//
// Times are from the first frame, worked out by hand: `T` is 5 s for an XML block (an odd command), 3.1 s
// over TCP; a send without an answer goes again 1.2 s after its time-out (R = T + 1.2 s), and once more 0.5 s
// after the next; a quiet line is waited for 20 ms after anything unasked. Section "input 1" goes in three
// blocks (B1, B2, B3), a read request in one; the simulated card starts its text again at a block that
// begins "<?xml", which only a first block does.
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class XmlWaits : public RecordedXmlLine {};

// B2's reply is R + 100 ms late: it comes after the repeat went (on the serial line, into the port opened
// again for it) and is taken for the repeat's answer. The card carried the repeat out too, and its own reply
// comes 1000 ms after it. Yes to "CRC-Error!" (R + 100) starts the document again; its first block waits for
// the reply still owed to the repeat, which comes at R + 1000, and goes once the line is quiet (R + 1020),
// B2 and B3 behind it. Had B1 gone at R + 100, the line losing it, the repeat's reply would have stood in
// for its answer, and the card would hold B1 B2 B2 B2 B3: the wait is needed on every line, the serial one
// too, for its port closes only between a time-out and the repeat.
TEST_P(XmlWaits, AWriteStartedAgainWaitsForTheReplyOwedToTheRepeat) {
    const std::string clean = CleanWrite();
    Quiet();
    Record();
    const Milliseconds stale = Repeat() + 100ms;
    const Milliseconds own = Repeat() + 1000ms;
    LoseRequestsBetween(stale, own);
    headEnd.Inject(Fault::LateReply).DelayMs(1000).On({.command = kXml}).After(2);
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>(stale.count())).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds restart = own + kQuiet;
    EXPECT_EQ(sends, Xml({0ms, 0ms, Repeat(), restart, restart, restart}));
    EXPECT_EQ(questions, std::vector{stale});
    EXPECT_EQ(prompter.messages.at(0).caption, "CRC-Error!");
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// The same for a read: the request's reply is R + 100 ms late and answers the repeat, whose own reply, the
// first piece of the answer once more, comes at R + 1000. The request goes again at R + 1020, and its polls
// behind it: the read takes as many frames as on a clean line. Had the request gone at R + 100, a poll lost
// on the line would have taken the repeat's piece for its answer: the first piece would be in the text twice,
// and the read would end in "The received configuration table is invalid?" instead of the card's settings.
TEST_P(XmlWaits, AReadStartedAgainWaitsForTheReplyOwedToTheRepeat) {
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Ok());
    const int frames = headEnd.log.Count({.command = kXml});
    ASSERT_GT(frames, 1);
    Quiet();
    Record();
    const Milliseconds stale = Repeat() + 100ms;
    const Milliseconds own = Repeat() + 1000ms;
    LoseRequestsBetween(stale, own, true);
    headEnd.Inject(Fault::LateReply).DelayMs(1000).On({.command = kXml}).After(1);
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>(stale.count())).On({.command = kXml});
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Ok());
    std::vector<SentFrame> expected = Xml({0ms, Repeat()});
    expected.insert(expected.end(), frames, {kXml, own + kQuiet});
    EXPECT_EQ(sends, expected);
    EXPECT_EQ(questions, std::vector{stale});
    EXPECT_EQ(prompter.messages.at(0).caption, "CRC-Error!");
}

// B2's reply comes T + 500 ms late, before the repeat. Over USB, the modem and TCP it is read before the
// repeat goes, settles the reply owed, and the repeat's answer is its own: the repeat waits for a quiet line
// (R + 20), and the document starts again at once. On the serial line the port is closed from the time-out
// until the repeat, and the reply is lost with it: the link can't tell this from a reply later than the
// repeat (as above), and the document waits until the repeat's reply is overdue, R + 10 s.
TEST_P(XmlWaits, AReplyBeforeTheRepeatSettlesWhatIsOwedUnlessThePortWasClosed) {
    const std::string clean = CleanWrite();
    Quiet();
    Record();
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((Odd() + 500ms).count()))
        .On({.command = kXml})
        .After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const bool serial = GetParam() == Transport::Serial;
    const Milliseconds again = serial ? Repeat() : Repeat() + kQuiet;
    const Milliseconds restart = serial ? again + OwedReplies::kOwedFor : again;
    EXPECT_EQ(sends, Xml({0ms, 0ms, again, restart, restart, restart}));
    EXPECT_EQ(questions, std::vector{again});
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// B2 gets no reply twice; the third send is answered. Of the three replies that the card owes, the first is
// overdue at the third send on a line whose time-out is 5 s (10 s after 0 is before 11.7 s), and one of the
// other two may still come, until 10 s after the third send: the document waits once, until then. Over TCP
// (sends at 0, 4.3 and 7.9 s) two may still come, the last until 17.9 s: it waits once too.
TEST_P(XmlWaits, AfterTwoTimeOutsTheDocumentWaitsOnce) {
    const std::string clean = CleanWrite();
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kXml}).After(1).Times(2);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds third = Repeat() + Odd() + 500ms;
    const Milliseconds restart = third + OwedReplies::kOwedFor;
    EXPECT_EQ(sends, Xml({0ms, 0ms, Repeat(), third, restart, restart, restart}));
    EXPECT_EQ(questions, std::vector{third});
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// A line that doubles every reply 100 ms late, from its first look on: B2 waits for B1's copy and goes at
// 120 ms, and its reply comes R + 50 ms late (R = 120 ms + T + 1.2 s), after the repeat, which takes it for
// its answer; its copy follows 100 ms later. The repeat's own reply comes 2 s after it, and its copy 100 ms
// after that. Yes to "CRC-Error!" (R + 50) starts the document again, and the line loses any request from
// then until the repeat's reply's copy (R + 2100). The copy at R + 150 is like the answer just taken, whose
// copy may still come, or the reply owed to the repeat; whichever it was taken for, one more like reply is
// to come than the answer's copy and the owed reply: the copy of the one that came. So the first block waits
// until the fourth like reply has come (R + 2100); the line has talked on for more than a second, so it goes
// then, and B2 and B3 each after the copy of the answer before and a quiet line. The card holds the section
// once.
TEST_P(XmlWaits, ACopyOfTheRepeatsAnswerSettlesNoReplyOwedToIt) {
    const std::string clean = CleanWrite();
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(100).Always();
    Record();
    const Milliseconds repeat = 120ms + Repeat();
    const Milliseconds stale = repeat + 50ms;
    const Milliseconds own = repeat + 2000ms;
    LoseRequestsBetween(stale, own + 100ms);
    headEnd.Inject(Fault::LateReply).DelayMs(2000).On({.command = kXml}).After(2);
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((stale - 120ms).count()))
        .On({.command = kXml})
        .After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds restart = own + 100ms;
    EXPECT_EQ(sends, Xml({0ms, 120ms, repeat, restart, restart + 120ms, restart + 240ms}));
    EXPECT_EQ(questions, std::vector{stale});
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// The card refuses B2's first send, 8 s late; the repeat is carried out and answered at once. Yes to
// "CRC-Error!" (R) starts the document again, and its first block waits for the reply still owed; the
// refusal comes at 8 s and contradicts the repeat's answer, which may have been an old reply: it is asked
// about once the line is quiet (8020 ms), and Yes sends the document from its start, B1 at 8020 ms. Nothing
// of the new start had gone yet, and the card begins its text anew at a first block: there is nothing to ask
// about once more.
TEST_P(XmlWaits, ARefusalOwedToTheFirstSendIsAskedOnce) {
    const std::string clean = CleanWrite();
    Quiet();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(8000).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds asked = 8000ms + kQuiet;
    EXPECT_EQ(sends, Xml({0ms, 0ms, Repeat(), asked, asked, asked}));
    EXPECT_EQ(questions, (std::vector{Repeat(), asked}));
    ASSERT_GE(prompter.messages.size(), 2U);
    EXPECT_EQ(prompter.messages[0].caption, "CRC-Error!");
    EXPECT_EQ(prompter.messages[1].caption, "Communication error! (0x05)");
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(XmlWaits);

}  // namespace
}  // namespace nexo
