// The rows of the line model in docs/protocol.md ("Copies"), over every transport: a single stray repeat,
// copies later than a second, noise that swallows a copy, a device slower than a copy, and a block of a
// transfer without offsets that went twice. Times are worked out by hand from the time-outs: 3 s for an even
// command such as a table block, 5 s for an odd one such as a parameter group or an XML block, 3.1 s on TCP.
#include <set>

#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/link/card_commands.h"
#include "core/link/kobo4_session.h"
#include "support/every_transport.h"

namespace nexo {
namespace {

using sim::Fault;

constexpr SlotId kGroupSlot{0, 0};
constexpr SlotId kTableSlot{0, 1};
constexpr SlotId kXmlSlot{0, 2};
constexpr Milliseconds kQuiet = CopiedReplies::kQuietGap;

struct Send {
    int command;
    Milliseconds at;

    bool operator==(const Send&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Send& send) {
        return out << std::hex << send.command << std::dec << " at " << send.at.count() << " ms";
    }
};

constexpr int kIdentity = sim::command::kReadCardIdentity;
constexpr int kGroup = sim::command::kParameterGroup;
constexpr int kTable = sim::command::kTableBlock;
constexpr int kXml = sim::command::kXmlBlock;

class Lines : public OverEveryTransport {
protected:
    Lines() {
        AddCard(kGroupSlot, 112);
        AddCard(kTableSlot, 248);
        AddCard(kXmlSlot, 200);
        headEnd.ScriptGroup(0x10, {0x9F});
    }

    void SetUp() override {
        OverEveryTransport::SetUp();
        // A line that has shown nothing yet.
        clock.Advance(30s);
        link.line.copies = {};
    }

    // The reply time-out of an even and of an odd command.
    Milliseconds Even() const { return GetParam() == Transport::Tcp ? 3100ms : 3000ms; }
    Milliseconds Odd() const { return GetParam() == Transport::Tcp ? 3100ms : 5000ms; }

    // From now on: when each frame to the unit goes out, and when each question is asked.
    void Record() {
        headEnd.log.Clear();
        start = clock.Now();
        headEnd.Inject(Fault::Silence)
            .On({.where =
                     [this](const sim::Request& request) {
                         if (request.address != sim::kControllerAddress)
                             sends.push_back({request.command, clock.Now() - start});
                         return false;
                     }})
            .Always();
        prompter.onShow = [this](const Message&) { questions.push_back(clock.Now() - start); };
    }

    // A status table of its own, in one block: its acknowledgement is like that of any other.
    CommandResult WriteShortTable(int pids) {
        live.dataRateLists[0].pids.assign(pids, 0x100);
        const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
        return WriteTable(link, kTableSlot, TableClass::Status, items);
    }

    std::size_t TablesOnCard() { return headEnd.UnitAt(1).CardAt(kTableSlot.slot).tables.written.size(); }
    sim::XmlMemory& XmlOnCard() { return headEnd.UnitAt(1).CardAt(kXmlSlot.slot).xml; }

    std::vector<Send> sends;
    std::vector<Milliseconds> questions;
    Milliseconds start{};
};

// The identity reply comes twice once, its copy 20 ms late, while the first of two like group writes is
// answered. The second waits for the first's copy until its time-out has passed (the one wait), and the line
// is quiet again: the tables and the next group go out at once, each frame once, and all are taken.
TEST_P(Lines, OneStrayRepeatCostsOneWaitAndNoAnswer) {
    Record();
    headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
    const std::size_t tables = TablesOnCard();

    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
    ASSERT_TRUE(WriteShortTable(1).Ok());
    ASSERT_TRUE(WriteShortTable(2).Ok());
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x11).Ok());

    const Milliseconds t = Odd();
    EXPECT_EQ(sends,
              (std::vector<Send>{
                  {kIdentity, 0ms}, {kGroup, 0ms}, {kGroup, t}, {kTable, t}, {kTable, t}, {kGroup, t}}));
    EXPECT_EQ(TablesOnCard(), tables + 2);
    EXPECT_TRUE(prompter.messages.empty());
}

// The same stray repeat before an XML write, whose blocks are all acknowledged alike: block 2 waits as the
// second group did, no block goes twice, and the card holds the document once, as a clean line gives it.
TEST_P(Lines, AfterOneStrayRepeatAnXmlWriteSendsEachBlockOnce) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    const int blocks = headEnd.log.Count({.command = kXml});
    ASSERT_GT(blocks, 2);

    clock.Advance(30s);
    link.line.copies = {};
    Record();
    headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_EQ(headEnd.log.Count({.command = kXml}), blocks);
    EXPECT_EQ(sends.at(2), (Send{kXml, Odd()}));
    EXPECT_EQ(XmlOnCard().documents.back(), clean);
    EXPECT_TRUE(prompter.messages.empty());
}

// Every reply comes twice, each copy 1.1 s or 1.5 s late, and the card refuses the second of two one-block
// tables after 400 ms. The line has shown its copies before (that of a card read, 2 s earlier): the second
// block waits for the copy of the first's acknowledgement and a quiet line, and the refusal is asked about.
TEST_P(Lines, CopiesLaterThanASecondDoNotHideARefusal) {
    for (const int lag : {1100, 1500}) {
        SCOPED_TRACE(lag);
        clock.Advance(30s);
        headEnd.ClearFaults();
        link.line.copies = {};
        prompter.messages.clear();
        questions.clear();
        sends.clear();
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(2s);
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();

        ASSERT_TRUE(WriteShortTable(1).Ok());
        EXPECT_TRUE(WriteShortTable(2).IsStatus(5));
        // The first after the quiet line that the card read's copy asks for.
        const Milliseconds second = kQuiet + Milliseconds(lag) + kQuiet;
        EXPECT_EQ(sends, (std::vector<Send>{{kTable, kQuiet}, {kTable, second}}));
        EXPECT_EQ(questions, std::vector{second + 400ms});
        EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
        EXPECT_EQ(TablesOnCard(), tables + 1);
    }
}

// Every reply comes twice, 20 ms late, with AA 55 30 in front of the first copy: the receiver takes it for
// the head of a frame of 48 bytes, which never comes whole. What came shows that the line sends bytes
// unasked, and the second table waits for the first's copy until its time-out; then the hunt starts again
// from the byte after AA 55 and finds the copy behind the noise, and the second goes once the line is quiet
// (T + 20 ms). Its own copy comes 20 ms after its answer, and the third table goes 20 ms after that. Its
// refusal is asked about.
TEST_P(Lines, NoiseThatSwallowsACopyDoesNotHideARefusal) {
    Record();
    headEnd.Inject(Fault::NoisyCopy).On({.command = kTable});
    headEnd.Inject(Fault::DoubledReply).Always();
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(2);
    const std::size_t tables = TablesOnCard();

    ASSERT_TRUE(WriteShortTable(1).Ok());
    ASSERT_TRUE(WriteShortTable(2).Ok());
    EXPECT_TRUE(WriteShortTable(3).IsStatus(5));
    const Milliseconds third = Even() + kQuiet + 20ms + kQuiet;
    EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, Even() + kQuiet}, {kTable, third}}));
    EXPECT_EQ(questions, std::vector{third + 400ms});
    EXPECT_EQ(TablesOnCard(), tables + 2);
}

// A card that answers 400 ms late, on a fresh line whose copies are 1.1 s late. The line's first look lasts
// as long as a copy may lag: the second table waits for the copy of the first's acknowledgement (1.1 s) and a
// quiet line, so no copy can stand in for its answer. The card's own answer decides: a like acknowledgement
// is taken, a refusal is asked about.
TEST_P(Lines, ADeviceSlowerThanACopyIsHeardOut) {
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses);
        // A line that has been read empty, and nothing remembered of it.
        clock.Advance(30s);
        headEnd.ClearFaults();
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        link.line.copies = {};
        prompter.messages.clear();
        questions.clear();
        sends.clear();
        Record();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        if (refuses)
            headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
        else
            headEnd.Inject(Fault::LateReply).DelayMs(400).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();

        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        ASSERT_TRUE(WriteShortTable(1).Ok());
        EXPECT_EQ(WriteShortTable(2).Ok(), !refuses);
        const Milliseconds second = 1100ms + kQuiet;
        EXPECT_EQ(sends, (std::vector<Send>{{kIdentity, 0ms}, {kTable, 0ms}, {kTable, second}}));
        EXPECT_EQ(questions, refuses ? std::vector{second + 400ms} : std::vector<Milliseconds>{});
        EXPECT_EQ(TablesOnCard(), tables + (refuses ? 1 : 2));
    }
}

// The answer to the second block of an XML write is lost, so the block goes again after its time-out and the
// card appends it twice. The blocks carry no offset, so the transfer can't be done: the user is asked as
// after a damaged reply, and Yes sends the document again from its start, which the card then holds once.
TEST_P(Lines, AnXmlBlockThatWentTwiceIsNeverDone) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    const int blocks = headEnd.log.Count({.command = kXml});

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        clock.Advance(30s);
        headEnd.ClearFaults();
        headEnd.log.Clear();
        prompter.messages.clear();
        prompter.answers = {answer};
        headEnd.Inject(Fault::LostReply).On({.command = kXml}).After(1);

        const CommandResult result = TransferCardXml(link, kXmlSlot, XmlDirection::Write, section);
        EXPECT_EQ(result.Ok(), answer == Answer::Yes);
        EXPECT_EQ(prompter.Shown(), QStringList{"Retry function?"});
        EXPECT_EQ(prompter.messages.at(0).caption, "CRC-Error!");
        EXPECT_EQ(headEnd.log.Count({.command = kXml}), answer == Answer::Yes ? 3 + blocks : 3);
        if (answer == Answer::Yes) {
            EXPECT_EQ(XmlOnCard().documents.back(), clean);
        }
    }
}

// An XML write on a line that has shown copies 1.1 s late, whose card refuses block 2 after 400 ms: block 2
// waits for the copy of block 1's acknowledgement, so the refusal is its answer. No fails; Yes sends block 2
// again, and the card holds the document once.
TEST_P(Lines, AnXmlBlockRefusedOnALineThatCopiesIsAskedAbout) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    const int blocks = headEnd.log.Count({.command = kXml});

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        clock.Advance(30s);
        headEnd.ClearFaults();
        link.line.copies = {};
        prompter.messages.clear();
        questions.clear();
        sends.clear();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
        clock.Advance(2s);
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kXml}).After(1);
        prompter.answers = {answer};

        const CommandResult result = TransferCardXml(link, kXmlSlot, XmlDirection::Write, section);
        EXPECT_EQ(result.Ok(), answer == Answer::Yes);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        EXPECT_EQ(headEnd.log.Count({.command = kXml}), answer == Answer::Yes ? blocks + 1 : 2);
        if (answer == Answer::Yes) {
            EXPECT_EQ(XmlOnCard().documents.back(), clean);
        }
        // After the quiet line that the card read's copy asks for; block 2 after block 1's copy and a quiet
        // line; block 3 likewise after block 2's.
        const Milliseconds second = kQuiet + 1100ms + kQuiet;
        const Milliseconds asked = second + 400ms;
        EXPECT_EQ(questions, std::vector{asked});
        std::vector<Send> expected{{kXml, kQuiet}, {kXml, second}};
        if (answer == Answer::Yes)
            expected.insert(expected.end(), {{kXml, asked}, {kXml, asked + 1100ms + kQuiet}});
        EXPECT_EQ(sends, expected);
    }
}

// Over the network, each bus controller is a line of its own. A stray repeat of the card read over the
// network controller at 192.168.1.10 shows that line copying, and a group write is answered there; the user
// logs out and logs in at 192.168.1.11 (another head-end, another line). A like group write there goes out at
// once, where the copying line would hold it for the first write's copy: nothing carried over. The next like
// write waits for the new line's first look, the time-out of 3.1 s.
TEST_P(Lines, NothingCarriesOverToAnotherNetworkController) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP();
    headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    LogoutFromKobo4(link);
    clock.Advance(30ms);
    project.projectData.ipAddress.Set("192.168.1.11");
    const sim::Controller& controller = headEnd.BusController();
    prompter.logins.push_back(
        {"192.168.1.11", controller.network.user.c_str(), controller.network.password.c_str()});
    ASSERT_TRUE(LoginToKobo4(link).Ok());
    Milliseconds before = clock.Now();
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
    EXPECT_EQ(clock.Now() - before, 0ms);
    before = clock.Now();
    ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
    EXPECT_EQ(clock.Now() - before, 3100ms);
}

// Where the line model's bounds lie, on a line whose every reply comes twice. Each case starts on a line that
// was read empty a while ago and of which nothing is remembered.
class Bounds : public Lines {
protected:
    void Fresh() {
        clock.Advance(30s);
        headEnd.ClearFaults();
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(30s);
        link.line.copies = {};
        prompter.messages.clear();
        questions.clear();
        sends.clear();
    }
};

// Copies within the first second of a line are seen before the second like table goes out, at their lag
// and a quiet line after it; the refusal, 400 ms after that table, is asked about.
TEST_P(Bounds, CopiesWithinTheFirstSecondAreWaitedFor) {
    for (const int lag : {20, 900, 990}) {
        SCOPED_TRACE(lag);
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();

        ASSERT_TRUE(WriteShortTable(1).Ok());
        EXPECT_TRUE(WriteShortTable(2).IsStatus(5));
        const Milliseconds second = Milliseconds(lag) + kQuiet;
        EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, second}}));
        EXPECT_EQ(questions, std::vector{second + 400ms});
        EXPECT_EQ(TablesOnCard(), tables + 1);
    }
}

// On a line that has shown copies, a copy 10 ms inside the time-out is still waited for.
TEST_P(Bounds, ACopyJustInsideTheTimeOutIsWaitedFor) {
    Fresh();
    const Milliseconds lag = Even() - 10ms;
    headEnd.Inject(Fault::DoubledReply).DelayMs(static_cast<int>(lag.count())).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    clock.Advance(lag + 100ms);
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
    const std::size_t tables = TablesOnCard();

    ASSERT_TRUE(WriteShortTable(1).Ok());
    EXPECT_TRUE(WriteShortTable(2).IsStatus(5));
    EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, lag + kQuiet}}));
    EXPECT_EQ(questions, std::vector{lag + kQuiet + 400ms});
    EXPECT_EQ(TablesOnCard(), tables + 1);
}

// A quiet line that starts to double, copies 20 ms late: the second of two like tables goes at once (0 ms),
// and the copy of the first's acknowledgement (AA 55 08 01 04 00 02 0C 03 0C D6) at 20 ms passes for its
// answer, what the model leaves open. The card's refusal of it (AA 55 04 01 04 05 F2) comes in the same read,
// behind that copy: it belongs to the line, not to the exchange, and before the next frame goes out, of
// another command 4 s later, the user is asked about it. No fails that command unsent; Yes sends the refused
// table again, which the card now takes, and then the frame. Once told, the refusal is forgotten.
TEST_P(Bounds, WhatComesBehindAnAnswerIsAskedAboutBeforeTheNextFrame) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Fresh();
        // The line's first look ends without a copy: it is quiet.
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(Even() + 1s);
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();
        prompter.answers = {answer};

        ASSERT_TRUE(WriteShortTable(1).Ok());
        ASSERT_TRUE(WriteShortTable(2).Ok());
        ASSERT_EQ(clock.Now() - start, 20ms);
        ASSERT_TRUE(prompter.messages.empty());
        clock.Advance(4s);
        const CommandResult read = ReadCardIdentity(link, kGroupSlot);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        const Milliseconds next = 4s + 20ms + kQuiet;
        EXPECT_EQ(questions, std::vector{next});
        std::vector<Send> expected{{kTable, 0ms}, {kTable, 0ms}};
        if (answer == Answer::Yes) {
            EXPECT_TRUE(read.Ok());
            expected.insert(expected.end(), {{kTable, next}, {kIdentity, next}});
        } else {
            EXPECT_TRUE(read.IsStatus(5));
        }
        EXPECT_EQ(sends, expected);
        EXPECT_EQ(TablesOnCard(), tables + (answer == Answer::Yes ? 2 : 1));
        EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        EXPECT_EQ(prompter.messages.size(), 1u);
    }
}

// On a line that has shown nothing yet, copies 1.01 s, 1.1 s or 1.5 s late, the card refusing the second of
// two like tables 100, 400 or 600 ms after it: the line's first look lasts as long as a copy may lag, so the
// second table waits for the copy of the first's acknowledgement and a quiet line, and the refusal is its
// answer.
TEST_P(Bounds, TheFirstLookLastsAsLongAsACopyMayLag) {
    for (const int lag : {1010, 1100, 1500}) {
        for (const int refusal : {100, 400, 600}) {
            SCOPED_TRACE(testing::Message() << lag << " " << refusal);
            Fresh();
            headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
            Record();
            headEnd.Inject(Fault::Refuse).DelayMs(refusal).On({.command = kTable}).After(1);
            const std::size_t tables = TablesOnCard();

            ASSERT_TRUE(WriteShortTable(1).Ok());
            EXPECT_TRUE(WriteShortTable(2).IsStatus(5));
            const Milliseconds second = Milliseconds(lag) + kQuiet;
            EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, second}}));
            EXPECT_EQ(questions, std::vector{second + Milliseconds(refusal)});
            EXPECT_EQ(TablesOnCard(), tables + 1);
        }
    }
}

// A card busy with a group, on a line that has shown copies 20 ms to 1.5 s late, refuses the repeat 400 ms
// after it. With copies 20 ms late the busy reply's copy comes before the repeat, which goes at 1 s and a
// quiet line. At 1.01 and 1.1 s the copy comes while the repeat is awaited: it may be the copy, so the
// exchange listens on, and the refusal is its answer. At 1.5 s the refusal comes first. No ends there; Yes
// sends the frame once more, after a quiet line where the copy was set aside, which the card takes.
TEST_P(Bounds, ACopyOfABusyReplyDoesNotHideTheRefusalOfTheRepeat) {
    AddCard(kTableSlot, 104);
    for (const int lag : {20, 1010, 1100, 1500}) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(testing::Message() << lag << (answer == Answer::Yes ? " yes" : " no"));
            Fresh();
            headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
            ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
            clock.Advance(5s);
            ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
            Record();
            headEnd.Inject(Fault::GroupBusy).On({.command = kGroup});
            headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kGroup});
            prompter.answers = {answer};

            const CommandResult result = SendParameterGroup(link, kTableSlot, 0x10, Bytes{0x01});
            EXPECT_EQ(result.Ok(), answer == Answer::Yes);
            EXPECT_TRUE(result.Ok() || result.IsStatus(5));
            const Milliseconds repeat = lag < 1000 ? 1000ms + kQuiet : 1000ms;
            const Milliseconds asked = repeat + 400ms;
            EXPECT_EQ(questions, std::vector{asked});
            std::vector<Send> expected{{kGroup, 0ms}, {kGroup, repeat}};
            if (answer == Answer::Yes)
                expected.push_back({kGroup, lag > 1000 && lag < 1400 ? asked + kQuiet : asked});
            EXPECT_EQ(sends, expected);
        }
    }
}

// One old reply comes again 4 s after it, later than its frame's time-out, and the card answers the table
// after it 4.5 s late: that table times out, the old reply comes during the pause before the repeat, and the
// repeat is answered. Where the card refuses that too, the refusal of the first send answers the repeat and
// is asked about. Where the card takes the repeat, the late refusal of the first send settles the reply owed
// to it, and is judged as anything unasked: it contradicts the answer taken for the repeat, which may have
// been the old reply, so the next frame asks about it. Table 3's answer was like table 2's, whose copy had
// not come, so Yes sends table 3 again; on the serial line, where the old reply's copy was lost with the
// closed port and a reply was still owed to table 4's first send when its repeat was answered, table 4 goes
// again after it. The line has had its first look (tables 1 and 2, a time-out apart).
TEST_P(Bounds, AnOldReplyFourSecondsLateNeverEndsInDoneWithATableMissing) {
    for (const int refusals : {1, 5}) {
        SCOPED_TRACE(refusals);
        Fresh();
        Record();
        const std::size_t tables = TablesOnCard();
        ASSERT_TRUE(WriteShortTable(1).Ok());
        ASSERT_TRUE(WriteShortTable(2).Ok());
        headEnd.Inject(Fault::DoubledReply).DelayMs(4000).On({.command = kTable});
        headEnd.Inject(Fault::Refuse).DelayMs(4500).On({.command = kTable}).After(1).Times(refusals);

        ASSERT_TRUE(WriteShortTable(3).Ok());
        const CommandResult fourth = WriteShortTable(4);
        EXPECT_EQ(fourth.Ok(), refusals == 1);
        EXPECT_EQ(TablesOnCard(), tables + (refusals == 1 ? 4 : 3));
        // Sent at T, timed out, and repeated 1.2 s later; the old reply, read before the repeat, asks for a
        // quiet line, but where the serial port was closed after the time-out, it was lost with it.
        const Milliseconds t = Even();
        const Milliseconds repeat = t + t + 1200ms + (GetParam() == Transport::Serial ? 0ms : kQuiet);
        EXPECT_EQ(sends, (std::vector<Send>{
                             {kTable, 0ms}, {kTable, t}, {kTable, t}, {kTable, t}, {kTable, repeat}}));
        if (refusals == 5) {
            EXPECT_EQ(questions, std::vector{t + 4500ms});
            continue;
        }
        EXPECT_TRUE(questions.empty());
        prompter.answers = {Answer::Yes};
        clock.Advance(1s);
        EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        EXPECT_EQ(questions, std::vector{repeat + 1000ms + kQuiet});
        EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
        EXPECT_EQ(TablesOnCard(), tables + (GetParam() == Transport::Serial ? 6 : 5));
    }
}

// However many replies come between two like group writes, the copy of the first's acknowledgement is
// waited for: here 1.5 s late, while the card refuses the second write 2 s after it, so that the copy would
// otherwise be taken for the answer. The card reads between are all alike: the first of them waits for the
// copy of the read before the writes until that one's time-out, and the line is quiet then; the others and
// the second write follow at once.
TEST_P(Bounds, ManyRepliesBetweenTwoLikeWritesDoNotHideARefusal) {
    for (const int reads : {0, 31, 40}) {
        SCOPED_TRACE(reads);
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1500).On({.command = kGroup}).Always();
        // A write of another group, whose copy the card read 2 s later finds: the line shows copies.
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x11).Ok());
        clock.Advance(2s);
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(2000).On({.command = kGroup}).After(1);

        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        for (int i = 0; i < reads; ++i)
            ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        EXPECT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).IsStatus(5));
        const Milliseconds second = reads ? Even() : 1500ms + kQuiet;
        EXPECT_EQ(sends.back(), (Send{kGroup, second}));
        EXPECT_EQ(questions, std::vector{second + 2000ms});
    }
}

// Every reply comes twice with AA 55 30 in front of its copy, on a line of which nothing is remembered, and
// the card refuses the second of two tables 400 ms after it. The noise, 20 ms to 1.5 s late, comes within the
// first table's time-out, which the line's first look lasts: the frame of 48 bytes that it begins holds the
// hunt until that time-out, and then the copy behind it is found and the line is waited quiet for, so the
// second goes at T + 20 ms, and the refusal is its answer. Whatever the line does, "done" means both tables
// are on the card, and the second block goes twice at most.
TEST_P(Bounds, NoiseBeforeARefusalNeverEndsInDoneWithATableMissing) {
    for (const int lag : {20, 500, 1100, 1500}) {
        SCOPED_TRACE(lag);
        Fresh();
        headEnd.Inject(Fault::NoisyCopy).DelayMs(lag).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();

        ASSERT_TRUE(WriteShortTable(1).Ok());
        const CommandResult result = WriteShortTable(2);
        EXPECT_EQ(TablesOnCard(), tables + (result.Ok() ? 2 : 1));
        EXPECT_LE(sends.size(), 3u);
        EXPECT_TRUE(result.IsStatus(5));
        EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, Even() + kQuiet}}));
        EXPECT_EQ(questions, std::vector{Even() + kQuiet + 400ms});
    }
}

// On a line that has shown nothing yet, copies 1.1 s late, an XML card that answers every block 150 ms late
// and refuses block 2 120 ms after it. Block 2 waits for block 1's copy (1250 ms) and a quiet line, so the
// refusal (1390 ms) is its own answer. No fails; Yes sends block 2 again at once (the line shows copies, and
// a repeat after a refusal doesn't wait for the refusal's copy), its acknowledgement is taken, and block 3
// waits for that one's copy (2640 ms): the card holds the document once.
TEST_P(Bounds, AnXmlRefusalOnAFreshLineIsTheBlocksOwn) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(120).On({.command = kXml}).After(1);
        headEnd.Inject(Fault::LateReply).DelayMs(150).On({.command = kXml}).Always();
        prompter.answers = {answer, answer};

        const CommandResult result = TransferCardXml(link, kXmlSlot, XmlDirection::Write, section);
        EXPECT_EQ(result.Ok(), answer == Answer::Yes);
        const Milliseconds second = 150ms + 1100ms + kQuiet;
        std::vector<Send> expected{{kXml, 0ms}, {kXml, second}};
        if (answer == Answer::Yes) {
            EXPECT_EQ(XmlOnCard().documents.back(), clean);
            const Milliseconds again = second + 120ms;
            expected.insert(expected.end(), {{kXml, again}, {kXml, again + 150ms + 1100ms + kQuiet}});
        }
        EXPECT_EQ(sends, expected);
        EXPECT_EQ(questions, std::vector{second + 120ms});
        EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    }
}

// A request lost on its way, on a line that has shown copies 1.1 s late (that of a card read 2 s before,
// read before the first table, which goes after a quiet line at 20 ms). The second table waits for the
// first's copy, at 1.12 s, and a quiet line; so no copy can stand in for the answer that never comes. It
// times out, goes again 1.2 s later and is taken, and both tables are on the card.
TEST_P(Bounds, ALostRequestOnALineThatShowsCopiesIsSentAgain) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    clock.Advance(2s);
    Record();
    headEnd.Inject(Fault::Silence).On({.command = kTable}).After(1);
    const std::size_t tables = TablesOnCard();

    ASSERT_TRUE(WriteShortTable(1).Ok());
    EXPECT_TRUE(WriteShortTable(2).Ok());
    const Milliseconds second = kQuiet + 1100ms + kQuiet;
    EXPECT_EQ(sends,
              (std::vector<Send>{{kTable, kQuiet}, {kTable, second}, {kTable, second + Even() + 1200ms}}));
    EXPECT_EQ(TablesOnCard(), tables + 2);
    EXPECT_TRUE(prompter.messages.empty());
}

// Every reply comes twice, 20 ms late, on a line that has shown copies; the XML card refuses block 2 once,
// and answers the block sent again 400 ms late. Block 1 goes after the quiet line that the card read's copy
// asks for (20 ms), block 2 after block 1's copy and a quiet line (60 ms), and its refusal is asked about at
// once. Yes sends it again at 60 ms; the refusal's copy comes 20 ms later and is like the answer that the
// block went again after, so the exchange listens on: the card's acknowledgement at 460 ms is the answer.
// Block 3 follows its copy and a quiet line (500 ms). The card holds the document once.
TEST_P(Bounds, ARepeatAfterARefusalHearsOutThatRefusalsCopy) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    Fresh();
    headEnd.Inject(Fault::DoubledReply).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
    clock.Advance(2s);
    Record();
    headEnd.Inject(Fault::Refuse).On({.command = kXml}).After(1);
    headEnd.Inject(Fault::LateReply).DelayMs(400).On({.command = kXml}).After(1);
    prompter.answers = {Answer::Yes};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_EQ(sends, (std::vector<Send>{{kXml, 20ms}, {kXml, 60ms}, {kXml, 60ms}, {kXml, 500ms}}));
    EXPECT_EQ(questions, std::vector{60ms});
    EXPECT_EQ(XmlOnCard().documents.back(), clean);
}

// A busy card on a line that has shown copies 1.1 s late: a one-block table to a card of type 248 answered
// with status 2, or a group to one of type 104 answered with the busy code 01 FF. The repeat goes after the
// pause of a second; the busy answer's copy comes at 1.1 s and is like the answer that the frame went again
// after, so the exchange listens on, and the card's acknowledgement of the repeat, 400 ms late, is the
// answer: two sends, no question.
TEST_P(Bounds, ARepeatAfterABusyAnswerHearsOutItsCopy) {
    AddCard(kGroupSlot, 104);
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "table");
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(5s);
        ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
        Record();
        const int command = group ? kGroup : kTable;
        headEnd.Inject(group ? Fault::GroupBusy : Fault::Busy).On({.command = command});
        headEnd.Inject(Fault::LateReply).DelayMs(400).On({.command = command});

        const CommandResult result =
            group ? SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}) : WriteShortTable(1);
        EXPECT_TRUE(result.Ok());
        EXPECT_EQ(sends, (std::vector<Send>{{command, 0ms}, {command, 1000ms}}));
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// A refusal is asked about once, whatever comes after it. Copies 1.1 s late on a line that has shown copies:
// the busy card's repeat (1 s) hears out the busy answer's copy and takes the refusal, 400 ms after it. Yes
// sends the group again after a quiet line (1420 ms), and the next group waits until the refusal's copy has
// come (2.5 s) and the line is quiet after the copy of that acknowledgement (2540 ms): neither asks again.
// And on a line of which nothing is known, the second of two like groups waits for the first's copy (1.1 s)
// and a quiet line, and the card's refusal of it (1520 ms) is its answer, asked about once: No fails it; Yes
// sends it again at once, and neither the refusal's copy (2620 ms) nor a card read after it asks again.
TEST_P(Bounds, ARefusalIsAskedAboutOnce) {
    AddCard(kTableSlot, 104);
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
    clock.Advance(5s);
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    Record();
    headEnd.Inject(Fault::GroupBusy).On({.command = kGroup});
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kGroup});
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(SendParameterGroup(link, kTableSlot, 0x10, Bytes{0x01}).Ok());
    EXPECT_TRUE(SendParameterGroup(link, kTableSlot, 0x11).Ok());
    EXPECT_EQ(sends,
              (std::vector<Send>{{kGroup, 0ms}, {kGroup, 1000ms}, {kGroup, 1420ms}, {kGroup, 2540ms}}));
    EXPECT_EQ(questions, std::vector{1400ms});

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kGroup}).After(1);
        prompter.answers = {answer, answer};

        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        const CommandResult second = SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02});
        EXPECT_EQ(second.Ok(), answer == Answer::Yes);
        const Milliseconds refused = 1100ms + kQuiet + 400ms;
        EXPECT_EQ(questions, std::vector{refused});
        std::vector<Send> expected{{kGroup, 0ms}, {kGroup, 1100ms + kQuiet}};
        if (answer == Answer::Yes)
            expected.push_back({kGroup, refused});
        EXPECT_EQ(sends, expected);
        clock.Advance(2s);
        EXPECT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        EXPECT_EQ(questions.size(), 1u);
    }
}

// A clean line of which nothing is known, and like frames in every pattern: two group writes, two one-block
// tables, an XML write whose blocks are acknowledged alike, a card read; the same again 2 s later, the serial
// port opened anew between. The line waits once in its life, its first look, for as long as the first
// reply's copy may lag (the group's time-out), and asks nothing. A line on which every reply comes 2.9 s
// after its frame, within the time-outs, waits once as well: the second table for the first's copy.
TEST_P(Bounds, ACleanOrSlowLineWaitsOnceInItsLife) {
    const XmlSectionId section{XmlSection::Input, 0};
    Fresh();
    Record();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
        ASSERT_TRUE(WriteShortTable(1).Ok());
        ASSERT_TRUE(WriteShortTable(2).Ok());
        ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
        ASSERT_TRUE(ReadCardIdentity(link, kXmlSlot).Ok());
        clock.Advance(2s);
        link.serialLine.reset();
    }
    EXPECT_EQ(clock.Now() - start, 4s + Odd());
    EXPECT_TRUE(prompter.messages.empty());

    Fresh();
    Record();
    headEnd.Inject(Fault::LateReply).DelayMs(2900).Always();
    const std::size_t tables = TablesOnCard();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        ASSERT_TRUE(WriteShortTable(1).Ok());
        ASSERT_TRUE(WriteShortTable(2).Ok());
    }
    EXPECT_EQ(clock.Now() - start, 9 * 2900ms + Even());
    EXPECT_EQ(sends.size(), 9u);
    EXPECT_EQ(TablesOnCard(), tables + 6);
    EXPECT_TRUE(prompter.messages.empty());
}

// On a line that shows copies, 20 ms or 1.1 s late, a repeat after a busy or not-ready answer keeps its
// count though it listens past the like answer: a card that stays busy (type 104) is sent the group five
// times and then asked about; one not ready three times (type 248) takes the fourth send of the table, with
// no question. Busy: the repeat goes 1 s after the answer, and 20 ms after a copy read meanwhile; with copies
// 1.1 s late every other repeat's own busy answer is heard out until the earlier one's copy at 1.1 s, so the
// sends go at 0, 1000, 2120, 3120, 4240 ms (20 ms late: 0, 1020, 2040, 3060, 4080). Not ready: 1.5 s after
// the answer and 20 ms after the copy read then, at 0, 1520, 3040, 4560 ms.
TEST_P(Bounds, ARepeatOnALineThatCopiesKeepsItsCount) {
    AddCard(kTableSlot, 104);
    for (const int lag : {20, 1100}) {
        SCOPED_TRACE(lag);
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(5s);
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        Record();
        headEnd.Inject(Fault::GroupBusy).On({.command = kGroup}).Always();

        EXPECT_TRUE(SendParameterGroup(link, kTableSlot, 0x10, Bytes{0x01}).IsStatus(2));
        const std::vector<Send> busy =
            lag == 20
                ? std::vector<Send>{{kGroup, 0ms},
                                    {kGroup, 1020ms},
                                    {kGroup, 2040ms},
                                    {kGroup, 3060ms},
                                    {kGroup, 4080ms}}
                : std::vector<Send>{
                      {kGroup, 0ms}, {kGroup, 1000ms}, {kGroup, 2120ms}, {kGroup, 3120ms}, {kGroup, 4240ms}};
        EXPECT_EQ(sends, busy);
        EXPECT_EQ(questions, std::vector{busy.back().at});
    }
    AddCard(kTableSlot, 248);
    for (const int lag : {20, 1100}) {
        SCOPED_TRACE(lag);
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
        ASSERT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        clock.Advance(5s);
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        Record();
        headEnd.Inject(Fault::NotReady).On({.command = kTable}).Times(3);
        const std::size_t tables = TablesOnCard();

        EXPECT_TRUE(WriteShortTable(1).Ok());
        EXPECT_EQ(sends,
                  (std::vector<Send>{{kTable, 0ms}, {kTable, 1520ms}, {kTable, 3040ms}, {kTable, 4560ms}}));
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(TablesOnCard(), tables + 1);
    }
}

// On a line that has shown nothing yet, every reply twice and 20 ms late, the card answering tables 150 ms
// late refuses the table's first block once, 500 ms after it. The block goes again after Yes, but the
// refusal's copy is due: the line's first look holds it until that copy has come and the line is quiet
// (540 ms), so the copy is not taken for its answer and asked about again. One question, and done.
TEST_P(Bounds, ARefusalsQuickCopyOnALineThatHasShownNothingIsWaitedFor) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(500).On({.command = kTable});
    headEnd.Inject(Fault::LateReply).DelayMs(150).On({.command = kTable}).Always();
    prompter.answers = {Answer::Yes, Answer::No};
    const std::size_t tables = TablesOnCard();

    EXPECT_TRUE(WriteShortTable(1).Ok());
    EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, 540ms}}));
    EXPECT_EQ(questions, std::vector{500ms});
    EXPECT_EQ(TablesOnCard(), tables + 1);
}

// Beyond the bound: a line of which nothing is known, every reply twice and 1.5 s late, the card answering
// tables 150 ms late and refusing the first block of the first of four two-block tables, 500 ms after it;
// Yes to every question. The copies pass for answers and the refusal contradicts later; the blocks that go
// again go as whole tables and the table in the middle starts again, so that each of the four ends on the
// card (some twice), and nothing the link keeps of a run outlives it.
TEST_P(Bounds, TablesSentAgainBeyondTheBoundGoWhole) {
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1500).Always();
    Record();
    headEnd.Inject(Fault::Refuse).DelayMs(500).On({.command = kTable});
    headEnd.Inject(Fault::LateReply).DelayMs(150).On({.command = kTable}).Always();
    prompter.answers = std::deque<Answer>(30, Answer::Yes);
    const std::size_t before = TablesOnCard();

    for (int table = 1; table <= 4; ++table)
        EXPECT_TRUE(WriteShortTable(70 + table).Ok());
    const auto& written = headEnd.UnitAt(1).CardAt(kTableSlot.slot).tables.written;
    std::set<std::size_t> sizes;
    for (std::size_t i = before; i < written.size(); ++i)
        sizes.insert(written[i].size());
    // Each table's status record grows by two bytes a PID.
    EXPECT_EQ(sizes, (std::set<std::size_t>{150, 152, 154, 156}));
    EXPECT_FALSE(prompter.messages.empty());
}

// A quiet line. Table 2's acknowledgement (AA 55 08 01 04 00 02 0C 03 0C D6) comes again T + 1250 ms late;
// table 3's request is lost, times out at T and goes again at T + 1200 ms; the old acknowledgement comes 50
// ms into the repeat's wait and is taken (a copy later than T, which the model leaves open), and the card
// refuses the repeat 400 ms after it (AA 55 04 01 04 05 F2). That refusal settles the reply owed to the lost
// send, and is judged all the same: a card read 2 s later asks about it, and Yes sends table 3 again, which
// the card then holds.
TEST_P(Bounds, ARefusalThatSettlesAnOwedReplyIsJudged) {
    Fresh();
    ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    clock.Advance(10s);
    Record();
    const Milliseconds t = Even();
    headEnd.Inject(Fault::DoubledReply)
        .DelayMs(static_cast<int>((t + 1250ms).count()))
        .On({.command = kTable});
    headEnd.Inject(Fault::Silence).On({.command = kTable}).After(1);
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = kTable}).After(1);
    prompter.answers = {Answer::Yes};
    const std::size_t tables = TablesOnCard();

    ASSERT_TRUE(WriteShortTable(2).Ok());
    EXPECT_TRUE(WriteShortTable(3).Ok());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(TablesOnCard(), tables + 1);
    const Milliseconds repeat = t + 1200ms;
    clock.Advance(2s);
    const Milliseconds read = clock.Now() - start + kQuiet;
    EXPECT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
    EXPECT_EQ(questions, std::vector{read});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    EXPECT_EQ(sends, (std::vector<Send>{
                         {kTable, 0ms}, {kTable, 0ms}, {kTable, repeat}, {kTable, read}, {kIdentity, read}}));
    EXPECT_EQ(TablesOnCard(), tables + 2);
}

// On a line that has shown nothing yet, every reply twice, 1200 or 1300 ms late, an XML card refuses block 1
// once, at once (AA 55 04 01 05 05 F1), and answers every later block 150 ms late. Yes sends block 1 again
// once the refusal's copy has come, and each block then waits for the copy of the one before: one question,
// and the card holds the section once.
TEST_P(Bounds, AnXmlCardsOwnRefusalAnsweredYesLeavesTheSectionOnce) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    for (const int lag : {1200, 1300}) {
        SCOPED_TRACE(lag);
        Fresh();
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
        Record();
        // The refused block is the refusal's; every one after it is answered late.
        headEnd.Inject(Fault::Refuse).On({.command = kXml});
        headEnd.Inject(Fault::LateReply).DelayMs(150).On({.command = kXml}).Always();
        prompter.answers = {Answer::Yes};

        EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
        EXPECT_EQ(questions, std::vector{0ms});
        const Milliseconds copy = Milliseconds(lag) + kQuiet;
        EXPECT_EQ(
            sends,
            (std::vector<Send>{
                {kXml, 0ms}, {kXml, copy}, {kXml, copy + 150ms + copy}, {kXml, copy + 2 * (150ms + copy)}}));
        EXPECT_EQ(XmlOnCard().documents.back(), clean);
    }
}

// The same line, copies 1200 ms late, and two XML cards: card A refuses block 1 at once, a refusal that
// carries no slot, and No fails A's section. Card B's block 1 waits for that refusal's copy, so the copy is
// never taken for one of B's answers: B's section is on B once, and nothing more is asked.
TEST_P(Bounds, AnotherXmlCardsRefusalIsNoAnswer) {
    constexpr SlotId kOtherXmlSlot{0, 3};
    AddCard(kOtherXmlSlot, 200);
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kOtherXmlSlot, XmlDirection::Write, section).Ok());
    sim::XmlMemory& other = headEnd.UnitAt(1).CardAt(kOtherXmlSlot.slot).xml;
    const std::string clean = other.documents.back();
    const std::size_t documents = other.documents.size();
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1200).Always();
    Record();
    headEnd.Inject(Fault::Refuse).On({.command = kXml});
    prompter.answers = {Answer::No};

    EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).IsStatus(5));
    EXPECT_TRUE(TransferCardXml(link, kOtherXmlSlot, XmlDirection::Write, section).Ok());
    EXPECT_EQ(questions, std::vector{0ms});
    EXPECT_EQ(sends.at(1), (Send{kXml, 1200ms + kQuiet}));
    EXPECT_EQ(other.documents.size(), documents + 1);
    EXPECT_EQ(other.documents.back(), clean);
}

// A fresh line, copies 1100 ms late. The card in slot 2 refuses its table at once (No); the card in slot 4
// answers its own table 150 ms late, and that table waits for the copy of the refusal, which carries no slot:
// its own acknowledgement is taken, and one question is all. And a two-block table to the type 248 in slot 2
// whose block 2 is answered busy at once (AA 55 04 01 04 02 F5), only the table's replies doubled: the
// chained acknowledgement of the repeat is its answer, and no other frame's answer is contradicted by it.
TEST_P(Bounds, AnotherCardsRefusalOrABusyCopyFailsNoTableThatACardHolds) {
    constexpr SlotId kSlot4{0, 3};
    AddCard(kSlot4, 248);
    const auto tablesOn = [&](SlotId slot) {
        return headEnd.UnitAt(1).CardAt(slot.slot).tables.written.size();
    };
    const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
    live.dataRateLists[0].pids.assign(1, 0x100);
    Fresh();
    headEnd.Inject(Fault::DoubledReply).DelayMs(1100).Always();
    Record();
    headEnd.Inject(Fault::Refuse).On({.command = kTable, .slot = kTableSlot.slot});
    headEnd.Inject(Fault::LateReply).DelayMs(150).On({.command = kTable, .slot = kSlot4.slot}).Always();
    prompter.answers = {Answer::No, Answer::No};
    const std::size_t before = tablesOn(kSlot4);

    EXPECT_TRUE(WriteTable(link, kTableSlot, TableClass::Status, items).IsStatus(5));
    EXPECT_TRUE(WriteTable(link, kSlot4, TableClass::Status, items).Ok());
    EXPECT_EQ(questions, std::vector{0ms});
    EXPECT_EQ(sends, (std::vector<Send>{{kTable, 0ms}, {kTable, 1100ms + kQuiet}}));
    EXPECT_EQ(tablesOn(kSlot4), before + 1);

    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "fresh");
        Fresh();
        if (quiet) {
            // A quiet line, and only the busy answer comes twice: its copy, at 1100 ms, is taken for the
            // answer to the repeat (at 1000 ms), which the card acknowledges 200 ms late. That
            // acknowledgement goes on from block 1's in the chain of CRCs: it is block 2's, and contradicts
            // no success of block 1.
            ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
            clock.Advance(10s);
            headEnd.Inject(Fault::DoubledReply).DelayMs(1100).On({.command = kTable}).After(1);
        } else {
            headEnd.Inject(Fault::DoubledReply).DelayMs(1100).On({.command = kTable}).Always();
        }
        Record();
        headEnd.Inject(Fault::Busy).On({.command = kTable}).After(1);
        if (quiet)
            headEnd.Inject(Fault::LateReply).DelayMs(200).On({.command = kTable}).After(1);
        const std::size_t tables = TablesOnCard();
        EXPECT_TRUE(WriteShortTable(100).Ok());
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(TablesOnCard(), tables + 1);
        clock.Advance(2s);
        EXPECT_TRUE(ReadCardIdentity(link, kTableSlot).Ok());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// A quiet line that starts to double, copies 20 ms late, and an XML section of three blocks whose last the
// card refuses 20 ms after it: block 3 goes at once and takes block 1's copy for its answer, what the model
// leaves open, and the transfer ends in done with the card's text cut short. The refusal came behind that
// copy, in the same read, and the next frame, a card read 4 s later, asks about it and names the section.
// No fails the read; Yes sends the section's document again from its start, and then the read, and the card
// holds the section whole.
TEST_P(Bounds, ARefusalAfterAnXmlTransferHasEndedSendsItsSectionAgain) {
    const XmlSectionId section{XmlSection::Input, 0};
    ASSERT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
    const std::string clean = XmlOnCard().documents.back();
    const int blocks = headEnd.log.Count({.command = kXml});
    ASSERT_EQ(blocks, 3);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Fresh();
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(10s);
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kXml}).After(2);
        prompter.answers = {answer};

        EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, section).Ok());
        EXPECT_TRUE(prompter.messages.empty());
        clock.Advance(4s);
        const CommandResult read = ReadCardIdentity(link, kXmlSlot);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        EXPECT_TRUE(prompter.messages[0].text.contains(
            "Retry sends the XML section \"input 1\" again from its start."));
        EXPECT_EQ(read.Ok(), answer == Answer::Yes);
        EXPECT_EQ(headEnd.log.Count({.command = kXml}), answer == Answer::Yes ? 2 * blocks : blocks);
        if (answer == Answer::Yes) {
            EXPECT_EQ(XmlOnCard().documents.back(), clean);
        }
    }
}

// What a line has shown stays with it. After the stray repeat on the serial line, the second of two like
// group writes waits there for the first's copy until the time-out (5 s), as above; over USB nothing of it is
// remembered, and the same two writes go out at once.
class LineChange : public Fixture {
protected:
    LineChange() {
        AddCard(kGroupSlot, 112);
        headEnd.ScriptGroup(0x10, {0x9F});
    }
};

TEST_F(LineChange, NothingThatALineShowedCarriesOverToAnother) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        clock.Advance(30s);
        link.interfaceName = "COM1";
        link.line.copies = {};
        headEnd.ClearFaults();
        headEnd.Inject(Fault::DoubledReply).On({.command = kIdentity});
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x01}).Ok());
        clock.Advance(30ms);
        if (changed)
            link.interfaceName = DeviceLink::kUsbInterfaceName;
        const Milliseconds start = clock.Now();
        ASSERT_TRUE(SendParameterGroup(link, kGroupSlot, 0x10, Bytes{0x02}).Ok());
        EXPECT_EQ(clock.Now() - start, changed ? 0ms : 5000ms - 30ms);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

INSTANTIATE_OVER_EVERY_TRANSPORT(Lines);
INSTANTIATE_OVER_EVERY_TRANSPORT(Bounds);

}  // namespace
}  // namespace nexo
