// Lines that do several odd things at once, over every transport: copies and answers at the very edge of a
// frame's time-out, a refusal like an old one that comes late as well, a refusal read after its answer's ten
// seconds, bytes behind an answer that make no reply, the end of a write run or an export after a copy that
// stood in, what No before or during a file transfer returns, and a refusal read behind an answer when the
// user moves to another line. Times are from the first frame, worked out by hand: `T` is 3 s for an even
// command such as a table block or a card read, 5 s for an odd one such as an XML block, 3.1 s over TCP; a
// quiet line is waited for 20 ms after anything unasked. The one-block table that these tests send is
// acknowledged with AA 55 08 01 04 00 02 0C 03 0C D6, the same bytes for every like table, and refused with
// AA 55 04 01 04 05 F2, which carries no slot.
#include "core/link/device_command.h"
#include "core/link/kobo4_files.h"
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class HostileLines : public RecordedLine {
protected:
    // A line that has shown copies once since it was taken into use (a card read's stray repeat) and is
    // quiet now.
    void QuietAfterACopy() {
        Fresh();
        headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(100ms);
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(10s);
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(10s);
    }
};

// A line that has shown nothing yet doubles every reply, the copy 1 ms before, or exactly at, the table
// block's T after it: both lie inside the bound of a doubling line. Table A goes to slot 2 at 0; table B,
// like it, waits for A's acknowledgement's copy, which the wait's 10 ms steps see at T in both cases, and a
// quiet line (T + 20 ms), so the copy can't stand in for its answer. The card refuses B 1200 ms after it: B's
// own answer, asked at T + 1220 ms; No ends B with status 5 and the card holds A alone.
TEST_P(HostileLines, ACopyAtTheEdgeOfTheTimeOutIsWaitedFor) {
    for (const Milliseconds lag : {Even() - 1ms, Even()}) {
        SCOPED_TRACE(lag.count());
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(static_cast<int>(lag.count())).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(1200).On({.command = kTable}).After(1);
        prompter.answers = {Answer::No};
        const std::size_t tables = TablesOn(kTableSlot);

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        EXPECT_TRUE(WriteShortTable(kTableSlot, 1).IsStatus(5));
        const Milliseconds second = Even() + kQuiet;
        EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms}, {kTable, second}}));
        EXPECT_EQ(questions, std::vector{second + 1200ms});
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
        EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
        headEnd.ClearFaults();
    }
}

// The same with the copy 1 ms past T, beyond what the model promises to wait for: the first look ends in
// silence at T, B goes then and takes A's copy (T + 1 ms) for its answer. The card's refusal of B, 1200 ms
// after it, still contradicts that answer, which stays open for a copy's time after it was taken; it is
// never lost: the card read at 5 s asks about it once the line is quiet (5020 ms). Yes sends B again before
// the read; the line has shown copies now, so B waits for the copy of its answer of T + 1 ms until it can no
// longer come (2T + 1 ms, the wait's next 10 ms step). The card holds both tables.
TEST_P(HostileLines, ACopyJustPastTheTimeOutLosesNoRefusal) {
    Fresh();
    const Milliseconds lag = Even() + 1ms;
    headEnd.Inject(Fault::DoubledReply).DelayMs(static_cast<int>(lag.count())).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(1200).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(5000ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    const Milliseconds asked = 5000ms + kQuiet;
    EXPECT_EQ(questions, std::vector{asked});
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(sends.at(0), (SentFrame{kTable, 0ms}));
    EXPECT_EQ(sends.at(1), (SentFrame{kTable, Even()}));
    const Milliseconds again = 2 * Even() + 10ms;
    EXPECT_EQ(sends.at(2), (SentFrame{kTable, again}));
    EXPECT_EQ(sends.back(), (SentFrame{kIdentity, again}));
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A line that shows copies 1.1 s late (that of a card read 5 s before). The type 248 in slot 2 answers its
// one-block table busy at once; the repeat goes after the pause of a second, and the busy answer's copy (1100
// ms) is like the answer that it went again after, so the exchange listens on until the repeat's own answer
// could no longer come: the card's acknowledgement, 10 ms or 1 ms before, or exactly at, T after the repeat,
// is the answer. Two sends, no question, one table on the card.
TEST_P(HostileLines, ARepeatHearsOutAnAnswerJustInsideItsTimeOut) {
    for (const Milliseconds late : {Even() - 10ms, Even() - 1ms, Even()}) {
        SCOPED_TRACE(late.count());
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
        clock.Advance(5s);
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        Record();
        headEnd.Inject(Fault::Busy).On({.command = kTable});
        headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>(late.count())).On({.command = kTable});
        const std::size_t tables = TablesOn(kTableSlot);

        EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms}, {kTable, 1000ms}}));
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(TablesOn(kTableSlot), tables + 1);
    }
}

// A line that shows copies 1.1 s late (that of a card read 5 s before). A two-block table (a status table of
// 71 PIDs, 150 bytes) goes to slot 2: block 2 goes at once after block 1's acknowledgement, for the copy of
// that acknowledgement can't go on from block 2 in the chain of CRCs and so can't pass for its answer. A like
// table that follows at once waits until the copy of block 2's acknowledgement has come (1100 ms) and the
// line is quiet, and its blocks go then. No question; both tables on the card.
TEST_P(HostileLines, OnALineThatShowsCopiesAChainedBlockWaitsForNoCopy) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    clock.Advance(5s);
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    Record();
    const std::size_t tables = TablesOn(kTableSlot);

    EXPECT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    EXPECT_TRUE(WriteShortTable(kTableSlot, 71).Ok());
    const Milliseconds second = 1100ms + kQuiet;
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{{kTable, 0ms}, {kTable, 0ms}, {kTable, second}, {kTable, second}}));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line. Slot 4's table is refused at once (AA 55 04 01 04 05 F2), asked about at 0, No. Tables A and
// B go to slot 2 at 0; only A's acknowledgement comes twice, 20 ms late, and B takes that copy for its
// answer. The card refuses B with the same 7 bytes as slot 4, T + 300 ms after B: long after slot 4's
// refusal's time for a copy, so no copy of it, and after B's own time for a copy too. A card read at T + 100
// ms is answered at once and asks nothing. The refusal came unasked, so the line shows copies again: the read
// at 5 s, like the one at T + 100 ms, waits until that read's answer's copy can no longer come (2T + 100 ms)
// and asks about the refusal then, for B's answer may have been a copy and stays open for 10 s. Yes sends B
// again before the read: the card holds both tables.
TEST_P(HostileLines, AnOldLikeRefusalHidesNoLateRefusal) {
    Quiet();
    Record();
    headEnd.Inject(Fault::Refuse).On({.command = kTable, .slot = kOtherTableSlot.slot});
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable, .slot = kTableSlot.slot});
    headEnd.Inject(Fault::Refuse)
        .DelayMs(static_cast<int>((Even() + 300ms).count()))
        .On({.command = kTable, .slot = kTableSlot.slot})
        .After(1);
    prompter.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).IsStatus(5));
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(Even() + 100ms - (clock.Now() - start));
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(questions, std::vector{0ms});
    clock.Advance(5000ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    const Milliseconds asked = 2 * Even() + 100ms;
    EXPECT_EQ(questions, (std::vector{0ms, asked}));
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kTable, 0ms},
                                             {kTable, 0ms},
                                             {kTable, 0ms},
                                             {kIdentity, Even() + 100ms},
                                             {kTable, asked},
                                             {kIdentity, asked}}));
    EXPECT_EQ(prompter.Count("Error during data communication!"), 2);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A quiet line; only A's acknowledgement comes twice, 20 ms late, and B takes that copy for its answer, which
// stays open to contradiction for 10 s after it was taken (until 10020 ms). A card read at 9 s finds the line
// empty; the card's refusal of B comes at 9950 ms; the next read goes only at 12 s. The refusal may have come
// any time since the line was found empty at 9 s, so inside those 10 s: it is asked about once the line is
// quiet (12020 ms), and over TCP once the read at 9 s, which the read at 12 s is like, can have no copy more
// (9 s + 3.1 s): the refusal came unasked, so the line shows copies. Yes sends B again before the read. The
// card holds both tables.
TEST_P(HostileLines, ARefusalReadAfterItsAnswersTenSecondsIsJudgedByWhenItMayHaveCome) {
    Quiet();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(9950).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    clock.Advance(9000ms - (clock.Now() - start));
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(12000ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    const Milliseconds asked = std::max(12000ms + kQuiet, 9000ms + Even());
    EXPECT_EQ(questions, std::vector{asked});
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(sends,
              (std::vector<SentFrame>{
                  {kTable, 0ms}, {kTable, 0ms}, {kIdentity, 9000ms}, {kTable, asked}, {kIdentity, asked}}));
    EXPECT_EQ(TablesOn(kTableSlot), tables + 2);
}

// A fresh line. A card read's answer comes with 13 AA 07 behind it, bytes that make no reply: they show the
// line as a copy does. A read 10 s later, and 10 s of silence, show it quiet again. Then tables A and B go to
// slot 2; only A's acknowledgement comes twice, 20 ms late, B takes that copy for its answer, and the card
// refuses B 40 ms after it. The line has shown copies since it was taken into use, so the write run's end
// listens until B's answer's copy has come or can no longer come: it hears the refusal at 40 ms, asks once
// the line is quiet (60 ms), and No fails the run with status 5.
TEST_P(HostileLines, BytesThatMakeNoReplyMakeAWriteRunWaitForItsLastCopy) {
    if (GetParam() == Transport::Usb)
        GTEST_SKIP() << "over USB, bytes behind a frame in its report are the report's filling";
    Fresh();
    headEnd.Inject(Fault::TrailingNoise).On({.command = kIdentity});
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    clock.Advance(10s);
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    clock.Advance(10s);
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kTable}).After(1);
    prompter.answers = {Answer::No};

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_TRUE(EndWriteRun(link).IsStatus(5));
    EXPECT_EQ(questions, std::vector{40ms + kQuiet});
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
}

// Over TCP, the second of two like tables to slot 2 takes the first's acknowledgement's copy (20 ms late),
// and the card refuses it 40 ms after it. An export of x.dat (2500 bytes), or an import of in.dat (3000
// bytes), asks about the refusal before its open goes, once the line is quiet; No fails the transfer with one
// of the results that a file transfer gives (0, 1, 248 or 257 to 265), not the card's status 5. Nothing goes
// to the controller: it holds no x.dat, and in.dat is not imported.
TEST_P(HostileLines, NoBeforeAFileTransferGivesAFileTransfersResult) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "file transfers go over the network";
    WriteFile("x.dat", std::string(2500, 'x'));
    headEnd.BusController().network.files["in.dat"] = Bytes(3000, 'i');
    for (const bool exporting : {true, false}) {
        SCOPED_TRACE(exporting);
        Quiet();
        Record();
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
        headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kTable}).After(1);
        prompter.answers = {Answer::No};

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        clock.Advance(2s);
        const CommandResult result =
            exporting ? TransferKobo4File(link, Kobo4Export{Kobo4TransferKind::DataFolder, "x.dat"})
                      : TransferKobo4File(link, Kobo4Import{Kobo4Import::Folder::Top, "in.dat"});
        EXPECT_EQ(questions, std::vector{clock.Now() - start});
        EXPECT_FALSE(result.IsStatus(5));
        const int number = result.Number();
        EXPECT_TRUE(number == 1 || number == 248 || (number >= 257 && number <= 265)) << number;
        EXPECT_EQ(headEnd.log.Count({.command = sim::command::kOpenFile}), 0);
        EXPECT_FALSE(headEnd.BusController().network.files.contains("x.dat"));
    }
}

// Section "input 1" (3 blocks) on a quiet line that starts to double, copies 500 ms late. Block 2 takes block
// 1's copy (500 ms) for its answer, and block 3 goes then; the card refuses block 2 6150 ms after it. A table
// to slot 4 ends at 6100 ms, more than 5.5 s after the section: the section is still remembered, for block
// 2's answer may have been a copy and stays open to contradiction for 10 s. The read at 8 s asks about the
// refusal and names the section, and Yes sends the section again from its start: the card's last text is the
// section as a clean line leaves it.
TEST_P(HostileLines, AnXmlSectionStaysRememberedAsLongAsItsAnswersCanBeContradicted) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOn(kXmlSlot).documents.back();
    Quiet();
    headEnd.Inject(Fault::DoubledReply).DelayMs(500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(6150).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes};

    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_EQ(sends, (std::vector<SentFrame>{{kXml, 0ms}, {kXml, 0ms}, {kXml, 500ms}}));
    clock.Advance(6100ms - (clock.Now() - start));
    ASSERT_TRUE(WriteShortTable(kOtherTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    clock.Advance(8000ms - (clock.Now() - start));
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(questions, std::vector{8000ms + kQuiet});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_TRUE(
        prompter.messages[0].text.endsWith("Retry sends the XML section \"input 1\" again from its start."));
    EXPECT_EQ(headEnd.log.Count({.command = kXml}), 6);
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// A line that has shown copies once since it was taken into use (a card read's stray repeat) and is quiet
// now. Section "input 1" goes in 3 blocks at 0; only block 2's answer comes twice, 20 ms late, block 3 takes
// that copy for its answer, and the card refuses block 3 40 ms after it. The write run's end listens until
// block 3's answer's copy has come or can no longer come: it hears the refusal, asks once the line is quiet
// (60 ms) and names the section; Yes sends the section again from its start, and the card's last text is the
// section as a clean line leaves it.
TEST_P(HostileLines, AWriteRunEndsOnlyAfterItsLastXmlBlocksCopy) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOn(kXmlSlot).documents.back();
    QuietAfterACopy();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kXml}).After(1);
    headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = kXml}).After(2);
    prompter.answers = {Answer::Yes};

    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_TRUE(EndWriteRun(link).Ok());
    EXPECT_EQ(questions, std::vector{40ms + kQuiet});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    EXPECT_TRUE(
        prompter.messages[0].text.endsWith("Retry sends the XML section \"input 1\" again from its start."));
    EXPECT_EQ(headEnd.log.Count({.command = kXml}), 6);
    EXPECT_EQ(XmlOn(kXmlSlot).documents.back(), clean);
}

// Over TCP, on a line that has shown copies once since it was taken into use and is quiet now, x.dat (2500
// bytes: the open D9 and blocks DB at offsets 0, 1017 and 2034) is exported; only the second block's
// acknowledgement comes twice, 20 ms late, the third block takes that copy for its answer, and the controller
// refuses the third block 40 ms after it. An export is a write run: it ends only once its last answer's copy
// has come or can no longer come, so it hears the refusal and asks once the line is quiet (60 ms). Yes sends
// the export again whole, and the controller holds all 2500 bytes of x.dat.
TEST_P(HostileLines, AnExportEndsOnlyAfterItsLastBlocksCopy) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "exports go over the network";
    const std::string contents(2500, 'x');
    WriteFile("x.dat", contents);
    QuietAfterACopy();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = sim::command::kExportBlock}).After(1);
    headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = sim::command::kExportBlock}).After(2);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"}).Ok());
    EXPECT_EQ(questions, std::vector{40ms + kQuiet});
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kOpenFile}), 2);
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kExportBlock}), 6);
    const auto& files = headEnd.BusController().network.files;
    ASSERT_TRUE(files.contains("x.dat"));
    EXPECT_EQ(files.at("x.dat").size(), contents.size());
}

// The same, answered No: the user has been told, and the export fails with a file transfer's failure (1),
// not the controller's status 5; the controller holds the 2034 bytes of the first two blocks.
TEST_P(HostileLines, NoToARefusedLastExportBlockFailsTheExport) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "exports go over the network";
    WriteFile("x.dat", std::string(2500, 'x'));
    QuietAfterACopy();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = sim::command::kExportBlock}).After(1);
    headEnd.Inject(Fault::Refuse).DelayMs(40).On({.command = sim::command::kExportBlock}).After(2);
    prompter.answers = {Answer::No};

    EXPECT_EQ(TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"}).Number(),
              CommandResult::Failure);
    EXPECT_EQ(questions, std::vector{40ms + kQuiet});
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kExportBlock}), 3);
    EXPECT_EQ(headEnd.BusController().network.files.at("x.dat").size(), 2034u);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(HostileLines);

// Over USB, tables A and B go to slot 2 of a quiet line; A's acknowledgement comes twice, 20 ms late, B takes
// the copy for its answer, and the card's refusal of B comes in the same read, behind it. Then the user
// chooses COM1. The refusal, still unread on the line given up, is judged before that line is forgotten; the
// first frame over COM1, a like table to slot 2, asks about it before it goes, and Yes sends B again first:
// the card holds three tables.
class HostileLinesOnAnotherLine : public RecordedLine {};

TEST_P(HostileLinesOnAnotherLine, ARefusalLeftOnUsbIsAskedBeforeTheFirstTableOverCom1) {
    if (GetParam() != Transport::Usb)
        GTEST_SKIP() << "USB gives way to the serial line";
    Quiet();
    Record();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).On({.command = kTable});
    headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOn(kTableSlot);

    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    ASSERT_TRUE(prompter.messages.empty());
    link.interfaceName = "COM1";
    clock.Advance(1s);
    EXPECT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(TablesOn(kTableSlot), tables + 3);
}

INSTANTIATE_OVER_EVERY_TRANSPORT(HostileLinesOnAnotherLine);

}  // namespace
}  // namespace nexo
