// Which reply answers a request, over every transport: a late reply holds back only a frame that it could
// pass for, a copy or a reply of another slot is dropped, a short reply is damaged, and a peer that never
// stops talking doesn't hold the wait open. Times are worked out by hand from the time-outs and pauses.
#include "core/exchange/sequences/whole_card.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "core/link/owed_replies.h"
#include "core/project/card_stream_record.h"
#include "support/every_transport.h"

namespace nexo {
namespace {

using sim::Fault;
using enum CommandResult::Code;

constexpr SlotId kSlot{0, 0};
constexpr SlotId kSlot2{0, 1};
constexpr CardTypeCode kTwinQam = 112;

// The time-outs of an even command such as a read and of an odd one such as a parameter group, and the pauses
// before the second and the third send.
constexpr std::array kReadTimeout = {3000ms, 3000ms, 3000ms, 3100ms};
constexpr std::array kOddTimeout = {5000ms, 5000ms, 5000ms, 3100ms};
constexpr Milliseconds kFirstPause = 1200ms;
constexpr Milliseconds kSecondPause = 500ms;
constexpr Milliseconds kQuiet = CopiedReplies::kQuietGap;

struct Send {
    int command;
    Milliseconds at;
    int group = -1;  // of a parameter group

    bool operator==(const Send&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Send& send) {
        return out << std::hex << send.command << ' ' << send.group << std::dec << " at " << send.at.count()
                   << " ms";
    }
};

class Replies : public OverEveryTransport {
protected:
    Replies() { AddCard(kSlot, kTwinQam); }

    Milliseconds Timeout() const { return kReadTimeout[static_cast<int>(GetParam())]; }

    // From now on: when each device frame goes out. This rule comes before any fault that a test injects.
    void RecordSends() {
        headEnd.ClearFaults();
        headEnd.log.Clear();
        sends.clear();
        start = clock.Now();
        headEnd.Inject(Fault::Silence)
            .On({.where =
                     [this](const sim::Request& request) {
                         if (request.address != sim::kControllerAddress)
                             sends.push_back(
                                 {request.command, clock.Now() - start, request.Group().value_or(-1)});
                         return false;
                     }})
            .Always();
    }
    // And when each question was asked.
    void RecordQuestions() {
        prompter.onShow = [this](const Message&) { questions.push_back(clock.Now() - start); };
    }
    Milliseconds Elapsed() const { return clock.Now() - start; }

    std::vector<Send> sends;
    std::vector<Milliseconds> questions;
    Milliseconds start{};
};

constexpr int kReadVersion = sim::command::kReadVersion;
constexpr int kIdentify = sim::command::kIdentify;
constexpr int kReadParameters = sim::command::kReadParameters;
constexpr int kGroup = sim::command::kParameterGroup;

// A unit that stays silent gets its three sends and the question; after No the next command to it, of
// another command, goes out at once, and no later for what is still owed.
TEST_P(Replies, AfterNoToDoesNotReplyAnotherCommandGoesOutAtOnce) {
    const Milliseconds t = Timeout();
    RecordSends();
    headEnd.UnitAt(1).powered = false;
    prompter.answers = {Answer::No};
    EXPECT_FALSE(IdentifyBaseUnit(link, kSlot));
    EXPECT_EQ(prompter.Count("Device with bus address 1 does not reply!"), 1);

    headEnd.UnitAt(1).powered = true;
    EXPECT_EQ(ReadCardParameters(link, kSlot).Number(), Success);
    // Serial, USB and modem: 0, 4200, 7700, then 10700; TCP: 0, 4300, 7900, then 11000.
    const Milliseconds question = t + kFirstPause + t + kSecondPause + t;
    EXPECT_EQ(sends, (std::vector<Send>{{kReadVersion, 0ms},
                                        {kReadVersion, t + kFirstPause},
                                        {kReadVersion, t + kFirstPause + t + kSecondPause},
                                        {kReadParameters, question}}));
    EXPECT_EQ(Elapsed(), question);
}

// The version is read twice, as its first reply comes late; the identification follows the answered repeat
// at once. A late reply that comes while the identification waits is dropped, and the identification's own
// reply, 1000 ms late, ends the exchange. One that came before the repeat makes it wait until the line is
// quiet; on the serial port, which is closed after the time-out, it is lost.
TEST_P(Replies, ALateReplyHoldsBackOnlyTheSameCommand) {
    const Milliseconds t = Timeout();
    for (const Milliseconds late : {t + 300ms, 4500ms}) {
        SCOPED_TRACE(late.count());
        clock.Advance(30s);
        RecordSends();
        headEnd.Inject(Fault::LateReply)
            .DelayMs(static_cast<int>(late.count()))
            .On({.command = kReadVersion});
        headEnd.Inject(Fault::LateReply).DelayMs(1000).On({.command = kIdentify});

        EXPECT_TRUE(IdentifyBaseUnit(link, kSlot));
        // Serial: 0 and 4200, then 4200 and done at 5200; USB and modem 20 ms later for the late reply
        // before the repeat; TCP: 0, 4300, 4300, 5300, and 20 ms later likewise.
        const Milliseconds quiet = late < t + kFirstPause && GetParam() != Transport::Serial ? kQuiet : 0ms;
        const Milliseconds repeat = t + kFirstPause + quiet;
        EXPECT_EQ(sends,
                  (std::vector<Send>{{kReadVersion, 0ms}, {kReadVersion, repeat}, {kIdentify, repeat}}));
        EXPECT_EQ(Elapsed(), repeat + 1000ms);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// A unit answers 300 ms after its time-out, and the command that follows goes to another unit at its usual
// time, right after the answered repeat. The late reply makes the repeat wait until the line is quiet, but on
// the serial port, which is closed after a time-out.
TEST_P(Replies, ACommandToAnotherDeviceGoesOutAtItsUsualTime) {
    const Milliseconds t = Timeout();
    AddCard({1, 0}, kTwinQam);
    RecordSends();
    headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>((t + 300ms).count())).On({.address = 1});

    EXPECT_TRUE(ReadCardParameters(link, kSlot).Ok());
    EXPECT_TRUE(ReadCardParameters(link, {1, 0}).Ok());
    const Milliseconds repeat = t + kFirstPause + (GetParam() == Transport::Serial ? 0ms : kQuiet);
    EXPECT_EQ(sends, (std::vector<Send>{
                         {kReadParameters, 0ms}, {kReadParameters, repeat}, {kReadParameters, repeat}}));
    EXPECT_EQ(headEnd.log.Last({.command = kReadParameters}).address, 2);
    EXPECT_EQ(Elapsed(), repeat);
}

// What holds a request back is a reply that it could take for its own: owed to the same command to the same
// card slot with the same group code. Group 0x10's first reply comes 9.5 s after its send, or never; the
// repeat is answered at once. Group 0x11 and a read of the next slot go out at once; group 0x10 with other
// data waits until the late reply has come, or else until 10 s after the answered repeat, whose own reply may
// still be owed (OwedReplies::kOwedFor). A late reply that came makes it wait until the line is quiet too,
// but while the line has its first look, it counts as the copy of the repeat's answer, and the reply owed is
// waited for on.
TEST_P(Replies, ALikeRequestWaitsUntilTheOwedReplyHasComeOrIsOverdue) {
    const Milliseconds t = kOddTimeout[static_cast<int>(GetParam())];
    AddCard(kSlot2, kTwinQam);
    headEnd.ScriptGroup(0x10, {0x9F});
    headEnd.ScriptGroup(0x11, {0x9E});
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes);
        clock.Advance(30s);
        RecordSends();
        headEnd.Inject(comes ? Fault::LateReply : Fault::LostReply).DelayMs(9500).On({.group = 0x10});

        ASSERT_TRUE(SendParameterGroup(link, kSlot, 0x10).Ok());
        ASSERT_TRUE(SendParameterGroup(link, kSlot, 0x11).Ok());
        ASSERT_TRUE(ReadCardParameters(link, kSlot2).Ok());
        const Received<GroupReply> written = SendParameterGroup(link, kSlot, 0x10, Bytes{0x01});
        ASSERT_TRUE(written.Ok());
        EXPECT_EQ(written.value.code, 0x10);

        const Milliseconds repeat = t + kFirstPause;
        // Where the late reply came (9.5 s), until the line is quiet after it, and the line's first look
        // holds it until the copy of the answer taken for the repeat can no longer come. Where the look goes
        // on when the late reply comes, that may be the copy, which is due sooner: it counts as that, and the
        // reply owed to the repeat is waited for as if none had come (over TCP the look has ended by then).
        const bool looking = repeat + t > 9500ms;
        const Milliseconds held =
            !comes || looking ? repeat + OwedReplies::kOwedFor : std::max(9500ms + kQuiet, repeat + t);
        EXPECT_EQ(sends, (std::vector<Send>{{kGroup, 0ms, 0x10},
                                            {kGroup, repeat, 0x10},
                                            {kGroup, repeat, 0x11},
                                            {kReadParameters, repeat},
                                            {kGroup, held, 0x10}}));
        EXPECT_EQ(headEnd.log.Last({.command = kReadParameters}).Slot(), 1);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// With every reply sent twice, the copy coming while the next request waits for a slow answer: a copy of
// slot 1's reply is no answer to slot 2's request.
TEST_P(Replies, ACopyOfAnotherSlotsReplyIsNoAnswer) {
    AddCard(kSlot2, kTwinQam);
    ASSERT_TRUE(ReadCardParameters(link, kSlot).Ok());
    ASSERT_TRUE(ReadCardParameters(link, kSlot2).Ok());
    const CardRecord card2 = project.Card(kSlot2);
    ASSERT_FALSE(SameBytes(card2, project.Card(kSlot)));
    const sim::Match slot2{.slot = 1};

    for (const int copyMs : {10, 50, 90}) {
        SCOPED_TRACE(copyMs);
        clock.Advance(30s);
        headEnd.ClearFaults();
        headEnd.ClearScripts();
        headEnd.Inject(Fault::DoubledReply).DelayMs(copyMs).Always();
        headEnd.Inject(Fault::LateReply).DelayMs(100).On(slot2).Always();
        project.Card(kSlot2) = {};
        project.Card(kSlot2).cardType = kTwinQam;

        EXPECT_TRUE(ReadCardParameters(link, kSlot).Ok());
        EXPECT_TRUE(ReadCardParameters(link, kSlot2).Ok());
        EXPECT_TRUE(SameBytes(project.Card(kSlot2), card2));

        // Slot 2 refuses to be programmed; slot 1's copied success is not taken for its answer.
        headEnd.Script({.command = sim::command::kWriteParameters, .slot = 1}, sim::Reply::Status(5));
        prompter.messages.clear();
        EXPECT_TRUE(WriteCardParameters(link, kSlot).Ok());
        EXPECT_TRUE(WriteCardParameters(link, kSlot2).IsStatus(5));
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    }
}

// Every reply comes twice, the copy 20 ms after it, and the card refuses one block of a table of three, with
// status 5 after 400 ms: the copies of the replies to the blocks before it come while its answer is awaited.
// None of them goes on from the acknowledgement before in the card's chain of CRCs, so none is taken for the
// answer: the refusal is asked about, whichever block it is, and the card holds no table. A clean transfer,
// doubled or not, waits for nothing; the copy of the last transfer's last reply, read before the first block,
// makes it wait until the line is quiet.
TEST_P(Replies, WithEveryReplyDoubledARefusalOfAnyTableBlockIsAskedAbout) {
    sim::Card& card = AddCard(kSlot2, 248);
    live.dataRateLists[0].pids.assign(150, 0x100);
    const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
    const sim::Match blocks{.command = sim::command::kTableBlock, .slot = kSlot2.slot};
    for (const bool doubled : {false, true}) {
        clock.Advance(30s);
        RecordSends();
        if (doubled)
            headEnd.Inject(Fault::DoubledReply).Always();
        ASSERT_TRUE(WriteTable(link, kSlot2, TableClass::Status, items).Ok());
        EXPECT_EQ(headEnd.log.Count(blocks), 3);
        EXPECT_EQ(Elapsed(), 0ms);
    }
    ASSERT_EQ(card.tables.written.size(), 2u);

    for (const int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        clock.Advance(30s);
        RecordSends();
        RecordQuestions();
        questions.clear();
        headEnd.Inject(Fault::DoubledReply).Always();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On(blocks).After(refused - 1);
        prompter.messages.clear();

        EXPECT_TRUE(WriteTable(link, kSlot2, TableClass::Status, items).IsStatus(5));
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
        EXPECT_EQ(questions, std::vector{kQuiet + 400ms});
        EXPECT_EQ(card.tables.written.size(), 2u);
    }
}

// The first copy that a line sends, before it has shown what it does. The acknowledgements of one-block
// tables are alike in every byte, and the second table's block would go out before the copy of the first's
// came, 20 ms after it, and take it for its answer. It waits for the copy and then for a quiet line instead,
// and the card's refusal, 400 ms after the block, is asked about. A copy that waited on the line while
// nothing was asked shows it as well, and the third table waits for the second's copy. On a clean line the
// wait lasts as long as a copy could lag, the block's time-out, once; after it, the next table goes out at
// once.
TEST_P(Replies, BeforeALineHasShownACopyABlockThatACopyCouldAnswerWaitsForIt) {
    const Milliseconds evenTimeout = GetParam() == Transport::Tcp ? 3100ms : 3000ms;
    sim::Card& card = AddCard(kSlot2, 248);
    const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
    const sim::Match blocks{.command = sim::command::kTableBlock, .slot = kSlot2.slot};
    struct Case {
        const char* line;
        bool doubled;
        Milliseconds idle;  // after the first table
        int tables;         // the last of them refused on a doubled line
        std::vector<Milliseconds> blocks;
        std::vector<Milliseconds> questions;
    };
    for (const Case& each :
         {Case{"doubled", true, 0ms, 2, {0ms, 20ms + kQuiet}, {420ms + kQuiet}},
          Case{"doubled, idle", true, 5000ms, 3, {0ms, 5000ms + kQuiet, 5040ms + kQuiet}, {5440ms + kQuiet}},
          Case{"clean", false, 0ms, 3, {0ms, evenTimeout, evenTimeout}, {}}}) {
        SCOPED_TRACE(each.line);
        // A line that has been read empty, and nothing remembered of it.
        headEnd.ClearFaults();
        clock.Advance(30s);
        ASSERT_TRUE(ReadCardIdentity(link, kSlot).Ok());
        link.line.copies = {};
        clock.Advance(30s);
        RecordSends();
        RecordQuestions();
        questions.clear();
        prompter.messages.clear();
        if (each.doubled) {
            headEnd.Inject(Fault::DoubledReply).Always();
            headEnd.Inject(Fault::Refuse).DelayMs(400).On(blocks).After(each.tables - 1);
        }
        const std::size_t written = card.tables.written.size();
        for (int table = 1; table <= each.tables; ++table) {
            live.dataRateLists[0].pids.assign(table, 0x100);  // a table of its own, in one block
            const CommandResult result = WriteTable(link, kSlot2, TableClass::Status, items);
            EXPECT_EQ(result.Ok(), !each.doubled || table < each.tables) << table;
            if (table == 1)
                clock.Advance(each.idle);
        }
        std::vector<Milliseconds> blockTimes;
        for (const Send& send : sends) {
            if (send.command == sim::command::kTableBlock)
                blockTimes.push_back(send.at);
        }
        EXPECT_EQ(blockTimes, each.blocks);
        EXPECT_EQ(questions, each.questions);
        EXPECT_EQ(card.tables.written.size(), written + each.tables - (each.doubled ? 1 : 0));
    }
}

// Programming a transport-stream card over a line that sends every reply twice, the copy 20 ms after it: the
// card's tables are short, and the acknowledgement of one is like that of the next in every byte. Once the
// line has been seen to send a reply twice, such a copy is no answer: the programming succeeds, and when the
// card refuses the last block of its last table after 400 ms, it ends in the question and fails.
TEST_P(Replies, ProgrammingOverADoubledLineReportsARefusedLastTableBlock) {
    for (const CardTypeCode type : {149, 193}) {
        SCOPED_TRACE(int{type});
        project.Stream(kSlot2) = {};
        AddCard(kSlot2, type);
        ASSERT_EQ(ReadWholeCard(link, kSlot2, progress, settings), CardReadResult::Done);
        const sim::Match blocks{.command = sim::command::kTableBlock, .slot = kSlot2.slot};

        clock.Advance(30s);
        headEnd.ClearFaults();
        headEnd.log.Clear();
        headEnd.Inject(Fault::DoubledReply).Always();
        prompter.messages.clear();
        EXPECT_TRUE(ProgramWholeCard(link, kSlot2, progress, settings));
        EXPECT_TRUE(prompter.messages.empty());
        const int sent = headEnd.log.Count(blocks);
        ASSERT_GT(sent, 1);

        clock.Advance(30s);
        headEnd.ClearFaults();
        headEnd.log.Clear();
        headEnd.Inject(Fault::DoubledReply).Always();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On(blocks).After(sent - 1);
        prompter.messages.clear();
        EXPECT_FALSE(ProgramWholeCard(link, kSlot2, progress, settings));
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
        EXPECT_EQ(headEnd.log.Count(blocks), sent);
    }
}

// A reply to a card read whose sum is right but which ends before the parameter block does is damaged:
// asked about as a wrong sum is, and nothing of it is stored.
TEST_P(Replies, AReplyShorterThanItsCommandsIsDamaged) {
    AddCard(kSlot2, 64);  // a single block of 14 bytes, where the twin's has 27
    AddCard({0, 2}, kTwinQam);
    headEnd.UnitAt(1).Remove(2);
    std::map<SlotId, CardRecord> whole;
    for (const SlotId slot : {kSlot, kSlot2}) {
        ASSERT_TRUE(ReadCardParameters(link, slot).Ok());
        whole[slot] = project.Card(slot);
    }
    struct Case {
        SlotId slot;
        int lengthByte;  // of the reply: 4 + the slot + the block
        int result;
    };
    for (const Case& each : {Case{kSlot, 6, Failure},
                             {kSlot, 10, Failure},
                             {kSlot, 20, Failure},
                             {kSlot, 31, Failure},
                             {kSlot, 32, Success},
                             {kSlot2, 18, Failure},
                             {kSlot2, 19, Success},
                             {{0, 2}, 6, EmptySlot}}) {
        SCOPED_TRACE(testing::Message() << "slot " << each.slot.slot << ", LEN " << each.lengthByte);
        headEnd.ClearFaults();
        prompter.messages.clear();
        const CardTypeCode type = project.TypeOf(each.slot);
        project.Card(each.slot) = {};
        project.Card(each.slot).cardType = type;
        project.MarkSaved();
        headEnd.Inject(Fault::CutReply).Length(each.lengthByte);

        EXPECT_EQ(ReadCardParameters(link, each.slot).Number(), each.result);
        EXPECT_EQ(prompter.Count("Checksum Error!"), each.result == Failure);
        EXPECT_EQ(project.IsModified(), each.result == Success);
        if (each.result == Success)
            EXPECT_TRUE(SameBytes(project.Card(each.slot), whole[each.slot]));
        else
            EXPECT_EQ(Differences(BytesOf(project.Card(each.slot)), BytesOf(CardRecord{.cardType = type})),
                      QStringList{});
    }

    headEnd.Inject(Fault::CutReply).Length(9).On({.command = sim::command::kReadCardIdentity});
    EXPECT_EQ(ReadCardIdentity(link, kSlot).Number(), Failure);
}

// A peer that sends AA 00 for ever gets the time-out of a reply whose sync bytes come as late as two stages
// allow: two time-outs after each send on serial and modem. USB and TCP have bounds of their own.
TEST_P(Replies, APeerThatNeverStopsTalkingDoesNotHoldTheWaitOpen) {
    RecordSends();
    RecordQuestions();
    headEnd.Inject(Fault::Chatter).On({.command = kReadParameters}).Always();

    EXPECT_EQ(ReadCardParameters(link, kSlot).Number(), NoReply);
    const bool bounded = GetParam() == Transport::Serial || GetParam() == Transport::Modem;
    const Milliseconds wait = bounded ? 2 * Timeout() : Timeout();
    // Serial and modem: 0, 7200, 13700 and the question at 19700; USB 0, 4200, 7700, 10700; TCP 0, 4300,
    // 7900, 11000.
    EXPECT_EQ(sends, (std::vector<Send>{{kReadParameters, 0ms},
                                        {kReadParameters, wait + kFirstPause},
                                        {kReadParameters, wait + kFirstPause + wait + kSecondPause}}));
    EXPECT_EQ(questions, (std::vector{3 * wait + kFirstPause + kSecondPause}));
    EXPECT_EQ(prompter.Count("does not reply!"), 1);
}

// Every reply comes late, by up to 9.5 s, and the user answers Yes to every "Retry?": a whole-card read ends
// in Done with every byte the card's. Replies stay owed long enough (OwedReplies::kOwedFor) that none is
// taken for the answer to a request that it could pass for, such as the next block of a table.
TEST_P(Replies, WithRepliesLateByUpTo9500MsAReadEndsInDoneWithTheCardsBytes) {
    for (const CardTypeCode type : {112, 193, 149, 118, 209, 248}) {
        project.Card(kSlot) = {};
        project.Stream(kSlot) = {};
        AddCard(kSlot, type);
        headEnd.ClearFaults();
        ASSERT_EQ(ReadWholeCard(link, kSlot, progress, settings), CardReadResult::Done);
        const CardRecord card = project.Card(kSlot);
        const bool streamCard = IsStreamCard(type);
        const auto streamRead = std::make_unique<CardStreamRecord>(project.Stream(kSlot));
        for (const int delayMs : {3300, 5050, 6500, 7500, 8500, 9500}) {
            SCOPED_TRACE(testing::Message() << "type " << int{type} << ", " << delayMs << " ms");
            clock.Advance(30s);
            headEnd.ClearFaults();
            headEnd.Inject(Fault::LateReply).DelayMs(delayMs).Always();
            prompter.messages.clear();
            prompter.agreements = 1000;
            project.Card(kSlot) = {};
            project.Card(kSlot).cardType = type;
            if (streamCard)
                project.Stream(kSlot) = {};

            EXPECT_EQ(ReadWholeCard(link, kSlot, progress, settings), CardReadResult::Done);
            EXPECT_TRUE(SameBytes(project.Card(kSlot), card));
            if (streamCard) {
                EXPECT_EQ(Differences(BytesOf(project.Stream(kSlot)), BytesOf(*streamRead)), QStringList{});
            }
        }
    }
    prompter.agreements = 0;
}

INSTANTIATE_OVER_EVERY_TRANSPORT(Replies);

// Over USB a first report that begins with neither AA 55 nor the interface's 0 is a damaged reply, not
// silence: noise, or an echo of the request.
class UsbReports : public Fixture {};

TEST_F(UsbReports, OneThatDoesNotBeginAa55IsADamagedReply) {
    AddCard(kSlot, kTwinQam);
    link.interfaceName = DeviceLink::kUsbInterfaceName;
    for (const Fault fault : {Fault::Noise, Fault::Echo}) {
        prompter.messages.clear();
        headEnd.Inject(fault);
        EXPECT_EQ(ReadCardParameters(link, kSlot).Number(), Failure);
        EXPECT_EQ(prompter.Shown(), QStringList{"Checksum Error!\n\nRetry?"});
    }
}

}  // namespace
}  // namespace nexo
