// Late and odd replies that once ended a run in "done" with a table missing, a block twice or a file emptied,
// and waits that no rule of the line model needs, over every transport. Times are from the first frame,
// worked out by hand: `T` is 3 s for an even command such as a table block or a card read, 5 s for an odd one
// such as an XML block, 3.1 s over TCP; a quiet line is waited for 20 ms after anything unasked. The card's
// refusal of a table block is AA 55 04 01 04 05 F2, of an XML block AA 55 04 01 05 05 F1: neither carries a
// slot, so it could answer any card's block.
#include <QScopedValueRollback>

#include "core/link/device_command.h"
#include "core/link/kobo4_files.h"
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class LateAnswers : public RecordedLine {};

// A line that has shown nothing yet doubles every reply 1000 ms late. The first card read goes under a short
// wait (800 ms once a unit's firmware is known to be fast, on the serial line; a bus scan's 500 ms on the
// others); a read of another card at 850 ms must not find its time for a copy passed, which lasts a read's
// usual T, or the line would be called quiet. The first of two like tables to slot 2 goes at 850 ms; the
// second waits for its acknowledgement's copy (1850 ms) and a quiet line, goes at 1870 ms, and the card's
// refusal 1200 ms after it is its own answer: asked at 3070 ms, and No ends it with status 5.
TEST_P(LateAnswers, AShortReplyWaitDoesNotEndTheFirstLookEarly) {
    if (GetParam() == Transport::Tcp)
        GTEST_SKIP() << "the network has no short wait";
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1000).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(1200).On({.command = kTable}).After(1);
    prompter.answers = {Answer::No};
    {
        QScopedValueRollback scan(link.busScanMode, GetParam() != Transport::Serial);
        link.shortReplyWaitOnce = GetParam() == Transport::Serial;
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    }
    clock.Advance(850ms);
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).IsStatus(5));
    EXPECT_EQ(sends, (std::vector<SentFrame>{
                         {kIdentity, 0ms}, {kIdentity, 850ms}, {kTable, 850ms}, {kTable, 1870ms}}));
    EXPECT_EQ(questions, std::vector{3070ms});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
}

// A quiet line. Slot 4's table is refused at once and asked about at 0, No. Tables A and B go to slot 2 at
// 0; only A's acknowledgement comes twice, 20 ms late, and B takes that copy for its answer. The card refuses
// B 40 ms after it with the same 7 bytes as slot 4's refusal, long before that one's time for a copy ends: on
// a line that has shown itself quiet it is no copy but the device's, and contradicts B. The read 4 s after B
// asks about it once the line is quiet (4040 ms), and Yes sends B again: the card holds both tables. Without
// slot 4's table the same question comes at the same time.
TEST_P(LateAnswers, ARefusalLikeAnOldRefusalIsNoCopyOfIt) {
    for (const bool otherCard : {true, false}) {
        SCOPED_TRACE(otherCard);
        Quiet();
        Record();
        headEnd.Inject(Fault::Refuse).On({.command = kTable, .slot = kOtherTableSlot.slot});
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable, .slot = kTableSlot.slot});
        headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kTable, .slot = kTableSlot.slot}).After(1);
        prompter.answers = {Answer::Yes};
        if (otherCard) {
            prompter.answers.insert(prompter.answers.begin(), Answer::No);
            ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).IsStatus(5));
        }
        const std::size_t tables = TablesOn(kTableSlot);

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        clock.Advance(4s);
        EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        const Milliseconds asked = 20ms + 4s + kQuiet;
        const std::vector<Milliseconds> expected = otherCard ? std::vector{0ms, asked} : std::vector{asked};
        EXPECT_EQ(questions, expected);
        EXPECT_EQ(prompter.Count("Error during data communication!"), otherCard ? 2 : 1);
        EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
    }
}

// Section "input 1" goes in 3 blocks on a quiet line that then doubles every reply 20 ms late. Block 2 takes
// block 1's copy (20 ms) for its answer, and block 3 goes at once; the card refuses block 2 at 30 ms and
// answers block 3 100 ms late. The refusal is taken for block 3's answer and asked about; the user answers
// Yes. Block 2's answer may have been a copy, so the refusal may be about it: the document goes again from
// its start, and the card's last text is the section once, as a clean line leaves it.
TEST_P(LateAnswers, YesToARefusedXmlBlockBehindACopySendsTheDocumentAgain) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOn(kXmlSlot).documents.back();
    ASSERT_EQ(headEnd.log.Count({.command = kXml}), 3);
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(30).On({.command = kXml}).After(1);
    headEnd.Inject(Fault::LateReply).DelayMs(100).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// Over TCP, x.dat (2500 bytes: the open D9 and blocks DB at offsets 0, 1017 and 2034) is exported twice;
// only the first open's reply comes twice, 20 ms late. The second open takes that copy for its answer, and
// the controller refuses it 30 ms later but takes the blocks. The card read 4 s later asks "Communication
// error! (0x05)", and Yes sends the second export again whole: the controller holds all 2500 bytes of x.dat.
TEST_P(LateAnswers, YesToARefusedOpenOfAnEndedExportSendsTheExportAgain) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "exports go over the network";
    const std::string contents(2500, 'x');
    WriteFile("x.dat", contents);
    Quiet();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = sim::command::kOpenFile});
    headEnd.Inject(Fault::Refuse).DelayMs(30).On({.command = sim::command::kOpenFile}).After(1);
    prompter.answers = {Answer::Yes};
    const Kobo4Export file{Kobo4TransferKind::DataFolder, "x.dat"};

    ASSERT_TRUE(TransferKobo4File(link, file).Ok());
    ASSERT_TRUE(TransferKobo4File(link, file).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kOpenFile}), 3);
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kExportBlock}), 9);
    const auto& files = headEnd.BusController().network.files;
    ASSERT_TRUE(files.contains("x.dat"));
    EXPECT_EQ(files.at("x.dat").size(), contents.size());
}

// A quiet line starts to double, copies 500 ms late. Two like two-block tables go to slot 2, A at 0 and B at
// 100 ms; B's second block takes the copy of A's second acknowledgement (500 ms), and the card refuses that
// block 6050 ms after it (6150 ms). Meanwhile a table to slot 4 ends at 6100 ms, more than 5.5 s after B: B
// is still remembered, for a reply may contradict its answers for 10 s. The read at 8 s, of the card in slot
// 1, asks about the refusal and names the card that refused, and Yes sends B again from its first block: the
// card in slot 2 holds both tables.
TEST_P(LateAnswers, ATableStaysRememberedAsLongAsItsAnswersCanBeContradicted) {
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(6050).On({.command = kTable, .slot = kTableSlot.slot}).After(3);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);
    const std::size_t others = TablesOn(kOtherTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    clock.Advance(100ms);
    ASSERT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    clock.Advance(6100ms - (clock.Now() - start));
    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(8000ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_TRUE(prompter.messages[0].text.endsWith(
        "\n\nThe card in slot 2 of the 1. Base-unit refused a configuration table.\nRetry sends the table "
        "again from its start."));
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
    EXPECT_EQ(TablesOn(kOtherTableSlot), others + 1);
}

// A quiet line that doubles every reply 20 ms late; B takes A's acknowledgement's copy (20 ms), and the card
// refuses B T + 300 ms after it. A card read goes at T + 100 ms and is answered at once, after B's time for a
// copy has passed; the next read, at 5 s, still asks about the refusal, for an answer that may have been a
// copy stays open to contradiction for 10 s. Yes sends B again, and the card holds both tables.
TEST_P(LateAnswers, ARefusalLaterThanTheTimeOutIsAskedAfterAnotherFrame) {
    for (const bool readBetween : {false, true}) {
        SCOPED_TRACE(readBetween);
        Quiet();
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
        Record();
        const Milliseconds refusal = Even() + 300ms;
        headEnd.Inject(Fault::Refuse)
            .DelayMs(static_cast<int>(refusal.count()))
            .On({.command = kTable})
            .After(1);
        prompter.answers = {Answer::Yes};
        const std::size_t tables = TablesOn(kTableSlot);

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        if (readBetween) {
            clock.Advance(Even() + 100ms - (clock.Now() - start));
            ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
            ASSERT_TRUE(prompter.messages.empty());
        }
        clock.Advance(5000ms - (clock.Now() - start));
        EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        EXPECT_EQ(questions, std::vector{5000ms + kQuiet});
        EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
    }
}

// A quiet line. A card read's reply comes again 30 ms later behind AA 55 30, which would make a frame of the
// 48 bytes that follow; table B takes table A's acknowledgement's copy (20 ms), and the card's refusal of B
// comes at 40 ms, among those 48 bytes. The frame never comes whole: the hunt starts again after its AA 55,
// finds the copy and then the refusal, and the next frame asks about it. Yes sends B again.
TEST_P(LateAnswers, NoiseSwallowsNoRefusalBehindIt) {
    Quiet();
    Record();
    headEnd.Inject(Fault::NoisyCopy).DelayMs(30).On({.command = kIdentity});
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(4s);
    EXPECT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// One reply to block 1 of a two-block table is lost: block 1 goes again 1.2 s after its time-out and is
// acknowledged. Block 2 goes at once: a late acknowledgement of block 1 can't go on from it in the chain of
// CRCs, so it could pass for block 2's answer only as a refusal, which would be asked about.
TEST_P(LateAnswers, ALostReplyDoesNotHoldBackTheNextBlock) {
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kTable});
    const std::size_t tables = TablesOn(kTableSlot);

    EXPECT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    const Milliseconds again = Even() + 1200ms;
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms}, {kTable, again}, {kTable, again}}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
}

// Section "input 1" (3 blocks) on a quiet line; the reply to block 1 is lost. Block 1 goes again 1.2 s after
// its time-out (T + 1.2 s) and is acknowledged. The card begins its text anew at a document's first block, so
// nothing is twice in it and nothing is asked. Block 2 waits for the reply still owed to that repeat (10 s
// after it): a block 2 lost on its way would otherwise take it for its answer. Block 3 then goes at once: a
// reply owed to a send that was overdue when the next went is owed no more. The card holds the section as a
// clean line leaves it.
TEST_P(LateAnswers, ALostReplyToAnXmlDocumentsFirstBlockHoldsBackTheNextOnce) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOn(kXmlSlot).documents.back();
    Quiet();
    Record();
    headEnd.Inject(Fault::LostReply).On({.command = kXml});

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const Milliseconds again = Odd() + 1200ms;
    const Milliseconds owedUntil = again + OwedReplies::kOwedFor;
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{{kXml, 0ms}, {kXml, again}, {kXml, owedUntil}, {kXml, owedUntil}}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// A type-118 card is silent twice (sends at 0 and T + 1.2 s), then busy: it gets the read three times more,
// 3 s apart, as a card slow to recover does, without waiting for the replies owed to the silent sends, and
// after the fifth send the user is asked (0x02); No ends it with that status.
TEST_P(LateAnswers, ABusyCardAfterTwoTimeOutsKeepsItsPace) {
    AddCard(kOtherTableSlot, 118);
    Quiet();
    Record();
    headEnd.Inject(Fault::Silence).On({.command = kIdentity}).Times(2);
    headEnd.Inject(Fault::Busy).On({.command = kIdentity}).Always();
    prompter.answers = {Answer::No};

    EXPECT_TRUE(ReadCardIdentity(link, kOtherTableSlot).IsStatus(2));
    const Milliseconds second = Even() + 1200ms;
    const Milliseconds third = second + Even() + 500ms;
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kIdentity, 0ms},
                                             {kIdentity, second},
                                             {kIdentity, third},
                                             {kIdentity, third + 3s},
                                             {kIdentity, third + 6s}}));
    EXPECT_EQ(questions, std::vector{third + 6s});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x02)");
}

// Tables A and B go to slot 2; only A's acknowledgement comes twice, 20 ms late, B takes that copy for its
// answer, and the card refuses B 40 ms after it. On a line that has shown copies once since it was taken
// into use (a card read's stray repeat, and then a reply whose time for a copy passed in silence) the write
// run's end listens until B's answer's copy has come or is overdue: it hears the refusal at 40 ms and asks
// once the line is quiet (60 ms); No fails the run with status 5. On a line that has never shown copies the
// end costs nothing and asks nothing: the next frame asks.
TEST_P(LateAnswers, AWriteRunOnALineThatHasShownCopiesEndsOnlyAfterItsLastCopy) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Fresh();
        if (shown) {
            headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
            ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
            clock.Advance(100ms);
            ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
            clock.Advance(10s);
            ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
            clock.Advance(10s);
        } else {
            ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
            clock.Advance(10s);
        }
        Record();
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
        headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kTable}).After(1);
        prompter.answers = {Answer::No};

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        const CommandResult ended = EndWriteRun(link);
        if (shown) {
            EXPECT_TRUE(ended.IsStatus(5));
            EXPECT_EQ(questions, std::vector{40ms + kQuiet});
            EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
        } else {
            EXPECT_TRUE(ended.Ok());
            EXPECT_EQ(clock.Now() - start, 20ms);
            EXPECT_TRUE(questions.empty());
        }
    }
}

// A quiet line; three writes of slot 1's parameters, P and W1 at 0 and W2 at 2500 ms, with the output
// frequency A at 1000, 2000 and 3000 (frame bytes 17 and 18: 00 10, 00 20, 00 30). Every write to the card is
// answered with the same bytes, so W1's answer is like P's, whose copy may still come: it may have been that
// copy. The card carries W2 out but answers it T + 1300 ms late; W2 goes again 1200 ms after its time-out, at
// T + 3700, and the card refuses that repeat 100 ms later, just behind the late answer, which is taken for
// the repeat's. The repeat's answer was an old reply of an earlier send of it, so the refusal, read at 9500
// ms, may be what the card said about it, as well as about W1: asked once the line is quiet (9520 ms), Yes
// sends W1 and then the repeat again, in the order they went, before the read. The card ends with W2's 00 30,
// not W1's 00 20.
TEST_P(LateAnswers, YesSendsARepeatAnsweredByItsOldReplyAfterTheEarlierCopies) {
    constexpr int kWrite = sim::command::kWriteParameters;
    Quiet();
    Record();
    const Milliseconds late = Odd() + 1300ms;
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>(late.count())).On({.command = kWrite}).After(2);
    headEnd.Inject(Fault::Refuse).DelayMs(100).On({.command = kWrite}).After(2);
    prompter.answers = {Answer::Yes};
    const auto write = [&](Byte frequency) {
        project.Card(kGroupSlot).outputFrequencyA = Bcd4(frequency, 0x00);
        return WriteCardParameters(link, kGroupSlot);
    };

    ASSERT_TRUE(write(0x10).Ok());
    ASSERT_TRUE(write(0x20).Ok());
    clock.Advance(2500ms);
    ASSERT_TRUE(write(0x30).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(9500ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());

    const Milliseconds repeat = 2500ms + Odd() + 1200ms;
    const Milliseconds asked = 9500ms + kQuiet;
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kWrite, 0ms},
                                             {kWrite, 0ms},
                                             {kWrite, 2500ms},
                                             {kWrite, repeat},
                                             {kWrite, asked},
                                             {kWrite, asked},
                                             {kIdentity, asked}}));
    EXPECT_EQ(questions, std::vector{asked});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    const std::vector<std::string> writes = headEnd.log.Hex({.command = kWrite});
    ASSERT_EQ(writes.size(), 6U);
    EXPECT_EQ(writes[4], writes[1]);
    EXPECT_EQ(writes[5], writes[2]);
    sim::Card& card = headEnd.UnitAt(1).CardAt(kGroupSlot.slot);
    EXPECT_EQ(card.Parameter(17), 0x00);
    EXPECT_EQ(card.Parameter(18), 0x30);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(LateAnswers);

// On the serial line or over the modem, tables A and B go to slot 2 of a quiet line; A's acknowledgement
// comes twice, 20 ms late, and B takes the copy for its answer; the card's refusal of B comes in the same
// read, behind it. Then the user chooses the USB interface, or the modem hangs up and COM1 is used: the
// refusal, still unread on the line given up, is judged before that line is forgotten, and the first frame
// over the next line asks about it. Yes sends B again there.
class LateAnswersOnAnotherLine : public RecordedLine {};

TEST_P(LateAnswersOnAnotherLine, ARefusalReadBehindAnAnswerIsAskedOnTheNextLine) {
    if (GetParam() != Transport::Serial && GetParam() != Transport::Modem)
        GTEST_SKIP() << "the serial line gives way to USB, the modem to COM1";
    Quiet();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    if (GetParam() == Transport::Serial) {
        link.interfaceName = DeviceLink::kUsbInterfaceName;
    } else {
        link.modemRemoteActive = false;
        link.modemLine.reset();
        link.interfaceName = "COM1";
    }
    clock.Advance(1s);
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(LateAnswersOnAnotherLine);

}  // namespace
}  // namespace nexo
