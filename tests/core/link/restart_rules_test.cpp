// Where a contradiction or a late reply makes an XML document start again, over every transport: a run
// never ends done with a block missing or twice, no question is asked twice, and a read where a piece may be
// missing ends as lost. Times are from the first frame, worked out by hand: `T` is 5 s for an
// XML block, 3.1 s over TCP; a quiet line is waited for 20 ms after anything unasked. Section "input 1" goes
// in three blocks (B1, B2, B3) whose acknowledgements are all the same frame; the card's refusal of an XML
// block is AA 55 04 01 05 05 F1, which carries no slot.
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class RestartRules : public RecordedXmlLine {
protected:
    // Section "input 1" written once on a quiet line that then doubles every reply 500 ms late: B2 takes
    // B1's copy (500 ms) for its answer, and B3 goes then; the card refuses B2 6150 ms after it. The
    // document ends at 500 ms, B3's copy coming at 1000 ms.
    void WriteBehindACopy() {
        Quiet();
        headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(6150).On({.command = kXml}).After(1);
        ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
        ASSERT_EQ(sends, Xml({0ms, 0ms, 500ms}));
        ASSERT_TRUE(prompter.messages.empty());
    }
};

// The contradicted block belongs to a document that has ended, and the same section goes to the same card
// again at 6 s. Its B1 waits for a quiet line after B3's copy, read only then (6020 ms), and is acknowledged
// at once, its copy coming at 6520 ms; B2 waits for that copy. The refusal of the first document's B2 comes
// at 6150 ms, its copy at 6650 ms: it is asked once the line is quiet (6670 ms), before B2 goes, and names
// the section. Yes sends the first document again from its start (B1 at 6670, B2 at 7190, B3 at 7710 ms,
// each after the copy of the answer before and a quiet line), B1 beginning the card's text anew; the second
// then starts again from its own B1 (8230, 8750, 9270 ms), B2 never going in the middle of another document.
// The card's last two texts are the section twice, as a clean line leaves it, and nothing more is asked.
TEST_P(RestartRules, YesToARefusalOfAnEndedDocumentStartsTheOneOnItsWayAgain) {
    const std::string clean = CleanWrite();
    WriteBehindACopy();
    clock.Advance(6000ms - (clock.Now() - start));
    prompter.answers = {Answer::Yes};
    const std::size_t documents = XmlOn(kXmlSlot).documents.size();

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
    EXPECT_EQ(sends, Xml({0ms, 0ms, 500ms, 6020ms, 6670ms, 7190ms, 7710ms, 8230ms, 8750ms, 9270ms}));
    EXPECT_EQ(questions, std::vector{6670ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_TRUE(
        prompter.messages[0].text.endsWith("Retry sends the XML section \"input 1\" again from its start."));
    const std::vector<std::string>& texts = XmlOn(kXmlSlot).documents;
    ASSERT_EQ(texts.size(), documents + 2);
    EXPECT_EQ(texts[texts.size() - 2], clean);
    EXPECT_EQ(texts.back(), clean);
}

// The same, No: the document on its way fails with the card's status, its B2 never goes, and the card
// holds no further document.
TEST_P(RestartRules, NoToARefusalOfAnEndedDocumentFailsTheOneOnItsWay) {
    WriteBehindACopy();
    clock.Advance(6000ms - (clock.Now() - start));
    prompter.answers = {Answer::No};
    const std::size_t documents = XmlOn(kXmlSlot).documents.size();

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).IsStatus(5));
    EXPECT_EQ(sends, Xml({0ms, 0ms, 500ms, 6020ms}));
    EXPECT_EQ(questions, std::vector{6670ms});
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(XmlOn(kXmlSlot).documents.size(), documents);
}

// A read of "input 1" (the request and one poll on a clean line) on a line that has shown nothing yet and
// doubles every reply 500 ms late; the card refuses the first poll 6150 ms late, without moving on, and the
// user answers No. The poll waits for the copy of the request's answer (520 ms) and times out at 520 ms + T.
// Over the serial line the refusal comes while the port is closed and is lost, over TCP the repeat (R =
// 520 ms + T + 1.2 s = 4820 ms) goes before it: the repeat is answered, the card may have moved on twice,
// and the read ends in "A reply of the card was lost on the line..." at R. Over USB and the modem the refusal
// is read before the repeat, settles the reply owed to the poll and is its answer: asked once the line is
// quiet after its copy (7190 ms), No fails the read with status 5. No section is read.
TEST_P(RestartRules, AReadWhosePollIsRefusedLateEndsInNoWrongText) {
    const bool lost = GetParam() == Transport::Serial || GetParam() == Transport::Tcp;
    const Milliseconds repeat = 520ms + Odd() + 1200ms;
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(6150).On({.command = kXml}).After(1);
    prompter.answers = {Answer::No};

    const CommandResult read = TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection);
    EXPECT_TRUE(read.Failed());
    EXPECT_EQ(read.IsStatus(5), !lost);
    EXPECT_EQ(sends, lost ? Xml({0ms, 520ms, repeat}) : Xml({0ms, 520ms}));
    EXPECT_EQ(questions, std::vector{lost ? repeat : 7190ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        lost ? "A reply of the card was lost on the line: the received configuration table is incomplete!"
             : "Error during data communication!"));
}

// The same read over USB and the modem, Yes to the refusal: the poll's one send got no answer in time, and
// the card may have moved on, so the read can't go on from it; it ends in "A reply of the card was lost on
// the line..." at once, and nothing more goes.
TEST_P(RestartRules, YesToALateRefusedPollEndsTheReadAsLost) {
    if (GetParam() == Transport::Serial || GetParam() == Transport::Tcp)
        GTEST_SKIP() << "the poll goes again there before the refusal is read";
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(6150).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Is(CommandResult::Failure));
    EXPECT_EQ(sends, Xml({0ms, 520ms}));
    EXPECT_EQ(questions, (std::vector{7190ms, 7190ms}));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_EQ(prompter.messages[1].text,
              "A reply of the card was lost on the line: the received configuration table is incomplete!");
}

// On a line that has never shown copies the first copy is the line's one way to show itself: the same read
// with the line that doubles every reply 500 ms late only after its first look. The poll goes at once, takes
// the copy of the request's answer (500 ms) for its own, the next poll gets the second piece, and the text
// holds the first piece twice. The parser refuses it here, and the read fails with "The received
// configuration table is invalid?" at 500 ms; the refusal comes after the read.
TEST_P(RestartRules, AReadOnALineThatNeverShowedCopiesParsesAPieceTwice) {
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Ok());
    ASSERT_EQ(headEnd.log.Count({.command = kXml}), 2);
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(6150).On({.command = kXml}).After(1);
    prompter.answers = {Answer::No};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Failed());
    EXPECT_EQ(sends, Xml({0ms, 0ms, 500ms}));
    EXPECT_EQ(questions, std::vector{500ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "The received configuration table is invalid?");
}

// A line that has shown nothing yet. The reply to a card read comes T + 1.4 s late, after its repeat (R),
// which is answered at once: that answer may have been the old reply, and the repeat's own is owed for 10 s.
// The reply at T + 1.4 s is like the answer taken, whose copy may still come: it counts as that copy, though
// here it was the reply owed. The same read goes again, waits for the reply still owed (R + 10 s) and is
// refused at once: the refusal is its own answer, asked once at R + 10 s, and No ends it with status 5.
TEST_P(RestartRules, ARefusalAfterAnOwedReplyCountedAsACopyIsAskedOnce) {
    Fresh();
    Record();
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((Even() + 1400ms).count()))
        .On({.command = kIdentity});
    headEnd.Inject(Fault::Refuse).On({.command = kIdentity}).After(1);
    prompter.answers = {Answer::No};

    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    EXPECT_TRUE(ReadCardIdentity(link, kTableSlot).IsStatus(5));
    const Milliseconds repeat = Even() + 1200ms;
    const Milliseconds owedUntil = repeat + OwedReplies::kOwedFor;
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kIdentity, 0ms}, {kIdentity, repeat}, {kIdentity, owedUntil}}));
    EXPECT_EQ(questions, std::vector{owedUntil});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
}

// A test file of one block that begins "<?xml" and ends "</write>"; its reply is lost on a quiet line and it
// goes again at R, acknowledged. The card begins its text anew at the declaration and ends the document at
// its close: it holds the file whole twice, nothing twice inside one text, so there is nothing to ask: sends
// {0, R}, the card's last document the file.
TEST_P(RestartRules, AOneBlockDocumentSentAgainAsksNothing) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<write>\n</write>\n";
    prompter.files = {WriteFile("one.xml", text)};
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kXml});
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(SendXmlTestFile(link, kXmlSlot).Ok());
    EXPECT_EQ(sends, Xml({0ms, Repeat()}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), text);
}

// Rule of attribution with a chained table block: a two-block table to slot 2 on a line that has shown
// nothing yet. Block 1's reply comes T + 1.4 s late, after its repeat (R), which is answered at once; block 2
// goes at R, for its chain of CRCs refuses block 1's acknowledgement as its answer (no wait for the reply
// owed, nor for the copy of the repeat's). Block 1's late reply (T + 1.4 s) is like the repeat's answer and
// counts as its copy. The card refuses block 2 500 ms after it: that is block 2's own answer, asked once at
// R + 500, and Yes sends block 2 again then. The card holds one table more.
TEST_P(RestartRules, ARefusedChainedBlockBehindAnOwedReplyIsAskedOnce) {
    Fresh();
    Record();
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((Even() + 1400ms).count()))
        .On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(500).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    EXPECT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    const Milliseconds repeat = Even() + 1200ms;
    EXPECT_EQ(sends, (std::vector<SentFrame>{
                         {kTable, 0ms}, {kTable, repeat}, {kTable, repeat}, {kTable, repeat + 500ms}}));
    EXPECT_EQ(questions, std::vector{repeat + 500ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
}

// The same with a parameter group (code 10 with data 01) sent twice to slot 1: the first send's reply comes
// T + 1.4 s late, after its repeat (R), answered at once. That late reply is like the repeat's answer, whose
// copy may still come, and counts as it: the reply owed to the repeat may still come until R + 10 s, and
// would pass for the answer to the same group sent anew, which waits until then. The card refuses it 500 ms
// after it: asked once at R + 10.5 s, and Yes sends it again then.
TEST_P(RestartRules, ARefusedGroupBehindAnOwedReplyIsAskedOnce) {
    Fresh();
    Record();
    headEnd.Inject(Fault::LateReply)
        .DelayMs(static_cast<int>((Odd() + 1400ms).count()))
        .On({.command = kGroup});
    headEnd.Inject(Fault::Refuse).DelayMs(500).On({.command = kGroup}).After(1);
    prompter.answers = {Answer::Yes};

    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    EXPECT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    const Milliseconds repeat = Odd() + 1200ms;
    const Milliseconds owedUntil = repeat + OwedReplies::kOwedFor;
    EXPECT_EQ(sends, (std::vector<SentFrame>{
                         {kGroup, 0ms}, {kGroup, repeat}, {kGroup, owedUntil}, {kGroup, owedUntil + 500ms}}));
    EXPECT_EQ(questions, std::vector{owedUntil + 500ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
}

// Two reads of "input 1" (each the request and one poll on a clean line) on a quiet line that then doubles
// every reply 500 ms late; the card refuses the second read's request 700 ms late. The first read ends at 0
// with the first and second pieces, whose copies come at 500 ms. The second request takes the first piece's
// copy for its answer; the second piece's copy, read before the poll, is no copy of that and contradicts it
// (a status 0: "Checksum Error!"). The poll waits for the copy of the answer taken (500 ms + T) and the
// question is asked then, the refusal at 700 ms adding nothing to it; Yes starts the read's document again
// with the poll in the middle of it, so the poll does not go, and the read ends in "A reply of the card was
// lost on the line...". A card read 2 s later goes at once and asks nothing.
TEST_P(RestartRules, AContradictedReadRequestEndsTheReadAsLost) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(700).On({.command = kXml}).After(2);
    prompter.answers = {Answer::Yes};

    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Ok());
    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Read, kSection).Is(CommandResult::Failure));
    clock.Advance(2s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    const Milliseconds asked = 500ms + Odd();
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{{kXml, 0ms}, {kXml, 0ms}, {kXml, 0ms}, {kIdentity, asked + 2000ms}}));
    EXPECT_EQ(questions, (std::vector{asked, asked}));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication Error!");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("Checksum Error!"));
    EXPECT_EQ(prompter.messages[1].text,
              "A reply of the card was lost on the line: the received configuration table is incomplete!");
}

// Section "input 1" on a quiet line that then doubles every reply 20 ms late: B2 takes B1's copy (20 ms),
// B3 goes then and is answered 100 ms late, and the card's refusal of B2 at 30 ms is taken for B3's answer
// and asked about at once. No fails the transfer with the card's status; nothing is sent after B3. The card
// has taken B1 and B3, and holds that text without B2: the failure is what tells the user.
TEST_P(RestartRules, NoToARefusalInTheMiddleOfADocumentFailsIt) {
    const std::string clean = CleanWrite();
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(30).On({.command = kXml}).After(1);
    headEnd.Inject(Fault::LateReply).DelayMs(100).On({.command = kXml}).After(1);
    prompter.answers = {Answer::No};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).IsStatus(5));
    EXPECT_EQ(sends, Xml({0ms, 0ms, 20ms}));
    EXPECT_EQ(questions, std::vector{30ms});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_NE(XmlOn(kXmlSlot).documents.back(), clean);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(RestartRules);

}  // namespace
}  // namespace nexo
