// Rows of the line model in docs/protocol.md ("Copies"), over every transport: several cards on one line, a
// request lost on a line that has shown nothing yet, a refusal after a copy that stood in for its answer and
// what Yes to it sends again, a wait for a copy that runs on, and the network bus controller's own frames.
// Times are worked out by hand from the time-outs: 3 s for an even command such as a table block, 5 s for an
// odd one such as a parameter group or an XML block, 3.1 s on TCP.
#include "core/link/kobo4_files.h"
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

// A quiet line starts to double, copies 20 ms late; the second of two like one-block tables goes at once,
// takes the copy of the first's acknowledgement (AA 55 08 01 04 00 02 0C 03 0C D6) for its answer, and the
// card's refusal of it (AA 55 04 01 04 05 F2) comes 20 ms after the table, behind that copy. Then the user
// exports a file of 2500 bytes to the controller (open D9, blocks DB at offsets 0, 1017, 2034). Before any of
// the controller's frames goes out, the user is asked about the refusal ("Communication error! (0x05)"); No
// fails the export, and the controller holds no file.
TEST_P(LineRows, ARefusalOnTheLineIsAskedAboutBeforeTheControllersOwnFrames) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP();
    WriteFile("x.dat", std::string(2500, 'x'));
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kTable}).After(1);
    prompter.answers = {Answer::No};

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(1s);
    const CommandResult exported = TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"});
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_FALSE(exported.Ok());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kOpenFile}), 0);
    EXPECT_FALSE(headEnd.BusController().network.files.contains("x.dat"));
}

// A quiet line; a card read comes twice once (a stray repeat, the copy 20 ms late), and a read of another
// card goes 100 ms later, once the line is quiet after the copy (at 120 ms). A second later, at 1120 ms, a
// group write (0x10), and then, at once or 2.5 s later, a like one. The second card read's time for a copy
// ends in silence at 120 ms + T of a read, which shows the line quiet again; but the second write has begun
// to wait for the copy of the first's acknowledgement, which would pass for its answer, and waits until it
// can no longer come: 1120 ms + T of a write (6120 ms, 4220 ms over TCP), in both cases. No question.
TEST_P(LineRows, AWaitForACopyRunsOnThoughAnotherReplyShowsTheLineQuiet) {
    for (const Milliseconds gap : {0ms, 2500ms}) {
        SCOPED_TRACE(gap.count());
        Quiet();
        Record();
        headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});

        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(100ms);
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(1s);
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        clock.Advance(gap);
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
        const Milliseconds read = 100ms + kQuiet;
        const Milliseconds second = read + 1s + Odd();
        EXPECT_EQ(sends, (std::vector<SentFrame>{
                             {kIdentity, 0ms}, {kIdentity, read}, {kGroup, read + 1s}, {kGroup, second}}));
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// A quiet line starts to double, copies 500 ms late. Two like two-block tables (a status table of 71 PIDs,
// 150 bytes) go to the card in slot 2, table A at 0 and table B at 100 ms; the card acknowledges each block
// at once and refuses B's second block 420 ms after it. That block's answer is the copy of A's second block's
// acknowledgement (500 ms), which goes on from B's first in the chain of CRCs, as B's own would: B ends in
// done, beyond the bound of a quiet line, and its refusal (AA 55 04 01 04 05 F2, 520 ms) comes after it. The
// next frame, a card read 4 s later, asks about it first ("Communication error! (0x05)"), and the user
// answers Yes: table B, whose transfer has ended, goes again from its first block (83 and 03) before the
// read, and the card holds both tables.
TEST_P(LineRows, YesToARefusedSecondBlockSendsItsTableAgain) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(420).On({.command = kTable}).After(3);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    clock.Advance(100ms);
    ASSERT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    const Milliseconds next = clock.Now() - start + kQuiet;
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(sends.size(), 7u);
    EXPECT_EQ(sends.back(), (SentFrame{kIdentity, next}));
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line starts to double, copies 500 ms late. Table A goes to the card in slot 2 at 0 and is
// acknowledged; a table to the card in slot 4 goes next and is refused at once (AA 55 04 01 04 05 F2, a
// refusal carries no slot): asked about, No. Table B, like A, goes to slot 2 at once; the card refuses it 520
// ms later with the same bytes. B takes A's acknowledgement's copy (500 ms) for its answer, beyond the bound
// of a quiet line, and the copy of slot 4's refusal comes in the same read. The next frame, a card read 4 s
// later, reads that copy and then slot 2's refusal: like slot 4's, whose one copy has come, it is the
// device's again and contradicts B's answer. It is asked about before the read goes, Yes sends B again, and
// the card holds both tables.
TEST_P(LineRows, AnotherCardsLikeRefusalDoesNotHideARefusal) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).On({.command = kTable, .slot = kOtherTableSlot.slot});
    headEnd.Inject(Fault::Refuse).DelayMs(520).On({.command = kTable, .slot = kTableSlot.slot}).After(1);
    prompter.answers = {Answer::No, Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).IsStatus(5));
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 2);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line starts to double, copies 500 ms late. The card in slot 4 gets two like one-block tables at 0;
// it acknowledges the first (AA 55 08 01 04 00 04 0C 03 0C D4) and refuses the second 900 ms later (AA 55 04
// 01 04 05 F2). The second takes the first's acknowledgement's copy (500 ms) for its answer, beyond the bound
// of a quiet line: an answer like a reply taken before it, for the same frame sent anew, whose copy had not
// come. 100 ms later a table goes to the card in slot 2, which acknowledges it at once. The refusal comes
// after that, and the next frame, a card read 4 s later, asks about it first; the user answers Yes. Yes sends
// again the frame whose answer may have been a copy, slot 4's second table, and not slot 2's, the latest that
// the refusal could answer: each card holds what it was sent.
TEST_P(LineRows, YesSendsAgainTheTableWhoseAnswerWasACopy) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(900).On({.command = kTable, .slot = kOtherTableSlot.slot}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t other = TablesOn(kOtherTableSlot);
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).Ok());
    clock.Advance(100ms);
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(TablesOn(kOtherTableSlot), other + 2);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
}

// A line that has shown nothing yet and sends each reply once: a card read at 0, a group write (0x10) a
// second later, and a like write after it. The read's time for a copy ends at T of a read without a copy and
// shows the line quiet, but the second write waits for the first write's copy until it can no longer come: at
// 1000 ms + T of a write (6000 ms, 4100 ms over TCP). That is the one wait of the line's first look.
TEST_P(LineRows, AFreshLinesFirstLookWaitsOutTheCopyItWatches) {
    Fresh();
    Record();
    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    clock.Advance(1s);
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kIdentity, 0ms}, {kGroup, 1s}, {kGroup, 1s + Odd()}}));
    EXPECT_TRUE(prompter.messages.empty());
}

// Over the network, a line that shows copies, every reply twice and 1 s late (that of a card read 5 s
// before); a file of 3000 bytes is imported from the controller in blocks at offsets 0, 1017 and 2034 (DA),
// each answered at once with its offset and data. An imported block's reply begins with its offset, so the
// copy of the block before, still due, can't pass for the next block's answer: the three blocks go at once.
// The copy of a block's reply is a long frame (LEN from F1 on), read whole before the next frame, so it
// counts as come and not as noise.
TEST_P(LineRows, AnImportedBlockWaitsForNoCopyOfAnotherOffset) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP();
    headEnd.BusController().network.files["in.dat"] = Bytes(3000, 'i');
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1000).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    clock.Advance(5s);
    std::vector<Milliseconds> blocks;
    Milliseconds begun{};
    headEnd.Inject(Fault::Silence)
        .On({.where =
                 [&](const sim::Request& request) {
                     if (request.command == sim::command::kImportBlock)
                         blocks.push_back(clock.Now() - begun);
                     return false;
                 }})
        .Always();

    begun = clock.Now();
    ASSERT_TRUE(TransferKobo4File(link, Kobo4Import{Kobo4Import::Folder::Top, "in.dat"}).Ok());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks, (std::vector<Milliseconds>{blocks[0], blocks[0], blocks[0]}));
}

// A quiet line starts to double, copies 20 ms late; section "input 1" (three blocks) goes to the XML card in
// slot 3, which refuses block 3 20 ms after it: block 3 takes block 1's copy for its answer, the transfer
// ends in done, and the refusal comes behind that copy. 4 s later the user writes section "input 2". Before
// its first block goes, the refusal is asked about once, naming "input 1" once ("Retry sends the XML section
// \"input 1\" again from its start."), and the user answers Yes: that section's document goes again from its
// start, and then "input 2", which had not begun, with no further question.
TEST_P(LineRows, AnEndedSectionsRefusalIsAskedAboutOnce) {
    const XmlSectionId first{XmlSection::Input, 0};
    const XmlSectionId second{XmlSection::Input, 1};
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kXml}).After(2);
    prompter.answers = {Answer::Yes, Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, first).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, second).Ok());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(
        prompter.messages[0].text.count("Retry sends the XML section \"input 1\" again from its start."), 1);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A quiet line starts to double, copies 500 ms late; section "input 1" (three blocks) goes to the XML card in
// slot 3, which refuses block 2 520 ms after it (AA 55 04 01 05 05 F1). Block 2 takes block 1's copy (500 ms)
// for its answer, block 3 goes and is acknowledged, and the transfer ends in done with a hole in the card's
// text; the refusal comes after it. The next frame, a card read 4 s or 10 minutes later, asks about it
// first, and Yes sends the section's document again from its start: the card holds it whole.
TEST_P(LineRows, YesToAnEndedSectionsRefusedMiddleBlockMendsTheHole) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOn(kXmlSlot).documents.back();
    for (const Milliseconds later : {Milliseconds{4s}, Milliseconds{600s}}) {
        SCOPED_TRACE(later.count());
        Quiet();
        headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(520).On({.command = kXml}).After(1);
        prompter.answers = {Answer::Yes, Answer::Yes};

        EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
        ASSERT_TRUE(prompter.messages.empty());
        ASSERT_NE(XmlOn(kXmlSlot).documents.back(), clean);
        clock.Advance(later);
        EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
        EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
        EXPECT_EQ(sends.back().command, kIdentity);
    }
}

// A quiet line starts to double, copies 500 ms late. Table B takes table A's acknowledgement's copy (500 ms)
// for its answer and the card refuses it 900 ms after it; 100 ms after B ends, a read of the card in slot 1
// goes (600 ms), whose request is lost, so the refusal comes while the read is awaited. The read times out
// and goes again; the refusal is asked about once before a frame goes after it, and Yes sends B again: the
// card holds both tables.
TEST_P(LineRows, ARefusalThatComesWhileAnotherFrameTimesOutIsAskedAbout) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(900).On({.command = kTable}).After(1);
    headEnd.Inject(Fault::Silence).On({.command = kIdentity});
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(100ms);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line starts to double, copies 500 ms late. Section "input 1" goes to the XML card and ends clean;
// at once a table A and then a like table B go to the card in slot 2, B taking A's acknowledgement's copy for
// its answer and refused 520 ms after it. The next frame, section "input 2" 4 s later, asks about the
// refusal before its first block, Yes sends B again, and the XML card's section is not sent again.
TEST_P(LineRows, ARefusedTableBetweenTwoSectionsSendsAgainOnlyTheTable) {
    const XmlSectionId first{XmlSection::Input, 0};
    const XmlSectionId second{XmlSection::Input, 1};
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(520).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes, Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, first).Ok());
    const std::size_t documents = XmlOn(kXmlSlot).documents.size();
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(4s);
    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, second).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
    EXPECT_EQ(XmlOn(kXmlSlot).documents.size(), documents + 1);
}

// A quiet line starts to double, copies 500 ms late. Table B goes at once after a like table A and could take
// A's acknowledgement's copy (500 ms) for its answer; the card answers B busy 520 ms after it (AA 55 04 01 04
// 02 F5). B's answer was like A's, whose copy had not come, so its exchange listens on and the busy answer is
// B's own: B goes again within its transfer, nothing is asked, and the card holds both tables.
TEST_P(LineRows, ABusyAnswerBehindACopyThatStoodInSendsTheTableAgain) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Busy).DelayMs(520).On({.command = kTable}).After(1);
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_EQ(headEnd.log.Count({.command = kTable}), 3);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line. Table A goes to the card in slot 2 at 0; its acknowledgement (AA 55 08 01 04 00 02 0C 03 0C
// D6) comes 1250 ms after its time-out, so A goes again 1.2 s after the time-out and that repeat is
// acknowledged at once: a reply is still owed to A then, and the repeat's answer may have been it. Table B,
// of the same bytes as A, is a new frame, not a repeat: it waits until the owed reply has come and the line
// is quiet, and the card's refusal of B 300 ms later (AA 55 04 01 04 05 F2) is B's own answer, asked about
// at once; Yes sends B again. The card holds A twice and B.
TEST_P(LineRows, ATableOfTheSameBytesAfterARepeatWaitsForTheReplyOwedToTheFirstSend) {
    Quiet();
    Record();
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>(Even().count()) + 1250).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(300).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    const Milliseconds owed = Even() + 1250ms;
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms},
                                             {kTable, Even() + 1200ms},
                                             {kTable, owed + kQuiet},
                                             {kTable, owed + kQuiet + 300ms}}));
    EXPECT_EQ(questions, std::vector{owed + kQuiet + 300ms});
    EXPECT_EQ(TablesOn(kTableSlot), tables + 3);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(LineRows);

}  // namespace
}  // namespace nexo
