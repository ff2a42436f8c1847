// Replies owed to sends that timed out, and the copies of those that came late, over every transport; and
// what an XML document asks after its first block went again. Times are from the first frame, worked out by
// hand: `T` is 3 s for a card read, 5 s for an XML block, 3.1 s over TCP; a send without an answer goes
// again 1.2 s after its time-out (R = T + 1.2 s); a reply is owed for 10 s after its send; a quiet line is
// waited for 20 ms after anything unasked. Section "input 1" goes in three blocks (B1, B2, B3), and every
// acknowledgement of a block is the same frame; the simulated card begins its text anew at a block that
// begins "<?xml", and ends a document at "</write>".
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class OwedCopies : public RecordedXmlLine {};

// A quiet line; the card refuses B1's first send 8 s late and carries out its repeat (R), which is answered
// at once. A first block that more follow asks nothing when it went again. B2 waits for the reply owed to the
// repeat, whose answer may have been the old reply: the refusal comes at 8 s, settles it, and contradicts
// that answer. It is asked about once the line is quiet (8020 ms); Yes starts the document again, B2 being in
// the middle of it: B1, B2 and B3 at 8020 ms. The card began its text anew at each B1, so nothing more is
// asked, and it holds the section as a clean line leaves it; B2 does not go on its own first.
TEST_P(OwedCopies, AFirstBlockRefusedLateIsAskedAboutOnce) {
    const std::string clean = CleanWrite();
    Quiet();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(8000).On({.command = kXml});
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds asked = 8000ms + kQuiet;
    EXPECT_EQ(sends, Xml({0ms, Repeat(), asked, asked, asked}));
    EXPECT_EQ(questions, std::vector{asked});
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// A line that doubles every reply 100 ms late: B2 waits for B1's copy and goes at 120 ms. The card carries B2
// out; its reply comes 50 ms after the repeat (R' = 120 ms + R), which takes it for its answer; the card
// carries the repeat out too and answers it 8 s later. "CRC-Error!" is asked at R' + 50; Yes starts the
// document again. The like reply at R' + 150 is the copy of the answer taken, or the reply owed to the
// repeat: the link can't tell, and counts it as the copy, which was due sooner; the repeat's own may still
// come until 10 s after it. It comes at R' + 8000, its copy at R' + 8100, and B1 goes then: the line has
// talked on for more than a second in this wait, so it is waited on to be quiet no longer. B2 and B3 go each
// after the copy of the answer before and a quiet line. The line loses the XML requests that go from R' +
// 1000 until R' + 8000, when no frame should go: one sent then would take the repeat's late reply for its
// answer, and the card would hold B1 B2 B2 B2 B3.
TEST_P(OwedCopies, ACopyOfTheAnswerTakenIsNoReplyOwedToTheRepeat) {
    const std::string clean = CleanWrite();
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(100).Always();
    Record();
    const Milliseconds repeat = 120ms + Repeat();
    LoseRequestsBetween(repeat + 1000ms, repeat + 8000ms);
    headEnd.Inject(Fault::LateReply).DelayMs(8000).On({.command = kXml}).After(2);
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((Repeat() + 50ms).count()))
        .On({.command = kXml})
        .After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds restart = repeat + 8100ms;
    EXPECT_EQ(sends, Xml({0ms, 120ms, repeat, restart, restart + 120ms, restart + 240ms}));
    EXPECT_EQ(questions, std::vector{repeat + 50ms});
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// A user's test file is sent as it is; this one begins with a byte order mark, so its first block begins no
// document and the card does not begin its text anew at it. The reply to B1 is lost on a quiet line; B1 goes
// again at R and is taken: the card may hold it twice, so "CRC-Error!" is asked at R, and No fails the
// transfer. The card holds no document.
TEST_P(OwedCopies, ATestFileWhoseFirstBlockBeginsNoDocumentAsksAfterItWentAgain) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<write>\n" +
        std::string(100, ' ') + "\n</write>\n";
    prompter.files = {WriteFile("bom.xml", text)};
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kXml});
    prompter.answers = {Answer::No};
    const std::size_t documents = XmlOn(kXmlSlot).documents.size();

    EXPECT_TRUE(SendXmlTestFile(link, kXmlSlot).Is(CommandResult::Failure));
    EXPECT_EQ(sends, Xml({0ms, Repeat()}));
    EXPECT_EQ(questions, std::vector{Repeat()});
    EXPECT_EQ(XmlOn(kXmlSlot).documents.size(), documents);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages[0].caption, "CRC-Error!");
}

// The same test file beginning "<?xml": the card begins its text anew at B1, so its lost reply asks nothing,
// B2 waits for the reply owed to the repeat (R + 10 s), and the card holds the file once.
TEST_P(OwedCopies, ATestFileThatBeginsADocumentAsksNothingAfterItsFirstBlockWentAgain) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<write>\n" +
                             std::string(100, ' ') + "\n</write>\n";
    prompter.files = {WriteFile("plain.xml", text)};
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kXml});

    EXPECT_TRUE(SendXmlTestFile(link, kXmlSlot).Ok());
    const Milliseconds owedUntil = Repeat() + OwedReplies::kOwedFor;
    EXPECT_EQ(sends, Xml({0ms, Repeat(), owedUntil}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), text);
}

// A line that has shown nothing yet. A card read's reply comes 4400 ms late, after its repeat (T + 1.2 s),
// which is answered at once, and its copy comes `T` after it. The same read goes again at once: it waits for
// the reply owed to the repeat, whose answer may have been the old one. The reply at 4400 ms is like the
// repeat's answer, whose copy may still come and is due sooner: it counts as that copy, and the reply owed is
// still waited for. The like reply at 4400 ms + T may be that one; its copy may come up to and including T
// after it, so the read goes a moment later, at 4400 ms + 2T + 1 ms.
TEST_P(OwedCopies, ALikeReplyIsTheAnswersCopyBeforeItIsTheReplyOwed) {
    Fresh();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(static_cast<int>(Even().count())).On({.command = kIdentity});
    headEnd.Inject(Fault::LateReply).DelayMs(4400).On({.command = kIdentity});

    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    EXPECT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{
                  {kIdentity, 0ms}, {kIdentity, Even() + 1200ms}, {kIdentity, 4400ms + 2 * Even() + 1ms}}));
    EXPECT_TRUE(questions.empty());
}

// B1's reply comes T + 500 ms late, before its repeat; the card begins its text anew at B1, so nothing is
// asked. Over USB, the modem and TCP the reply is read before the repeat goes, once the line is quiet (R +
// 20):
// - on a quiet line it settles the reply owed, the repeat's answer is its own, and B2 and B3 go at once;
// - on a line that has shown nothing yet its copy may still come until T after it, and the repeat may take
//   that: the repeat's own reply is owed for 10 s after it, and B2 waits until then;
// - on a line that doubles every reply 100 ms late the copy comes before the repeat too and nothing is owed:
//   B2 and B3 wait each for the copy of the answer before and a quiet line.
// On the serial line the port is closed from the time-out until the repeat, and what came then is lost: on a
// quiet line and on one that has shown nothing yet, B2 waits until 10 s after the repeat. The card holds the
// section as a clean line leaves it.
TEST_P(OwedCopies, ALateReplyBeforeTheRepeatCostsWhatTheLineMayDo) {
    const std::string clean = CleanWrite();
    const bool serial = GetParam() == Transport::Serial;
    const Milliseconds again = serial ? Repeat() : Repeat() + kQuiet;
    const Milliseconds owedUntil = again + OwedReplies::kOwedFor;
    enum class Line { Quiet, NothingShown, Doubling };
    const struct {
        Line line;
        std::vector<SentFrame> sends;
    } cases[] = {
        {Line::Quiet, Xml({0ms, again, serial ? owedUntil : again, serial ? owedUntil : again})},
        {Line::NothingShown, Xml({0ms, again, owedUntil, owedUntil})},
        {Line::Doubling, Xml({0ms, again, again + 120ms, again + 240ms})},
    };
    for (const auto& [line, sends] : cases) {
        if (serial && line == Line::Doubling)
            continue;
        SCOPED_TRACE(static_cast<int>(line));
        if (line == Line::Quiet)
            Quiet();
        else
            Fresh();
        if (line == Line::Doubling)
            headEnd.Inject(Fault::DoubledReply).DelayMs(100).Always();
        Record();
        headEnd.Inject(Fault::LateReply)
            .DelayMs(static_cast<int>((Odd() + 500ms).count()))
            .On({.command = kXml});

        EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
        EXPECT_EQ(this->sends, sends);
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
    }
}

// The same on the serial line that doubles every reply 100 ms late: B1's reply and its copy come while the
// port is closed and are lost. The repeat (R) is answered at once; its answer's copy comes at R + 100, and is
// like the reply still owed to the repeat: the link can't tell which of the two came, and the owed one may
// come until 10 s after the repeat. B2 waits until then (R + 10 s), B3 after B2's answer's copy and a quiet
// line.
TEST_P(OwedCopies, ACopyOfTheRepeatsAnswerLeavesItsOwnReplyOwed) {
    if (GetParam() != Transport::Serial)
        GTEST_SKIP() << "only the serial port loses what comes while it is closed";
    const std::string clean = CleanWrite();
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(100).Always();
    Record();
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>((Odd() + 500ms).count())).On({.command = kXml});

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    const Milliseconds owedUntil = Repeat() + OwedReplies::kOwedFor;
    EXPECT_EQ(sends, Xml({0ms, Repeat(), owedUntil, owedUntil + 120ms}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(OwedCopies);

}  // namespace
}  // namespace nexo
