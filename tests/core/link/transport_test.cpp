// Faults on the wire, over every transport, and the rules by which a command is repeated.
#include "core/exchange/sequences/whole_card.h"
#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "core/link/controller_commands.h"
#include "core/link/frame.h"
#include "core/link/kobo4_command.h"
#include "core/link/kobo4_session.h"
#include "core/link/trace.h"
#include "support/every_transport.h"

namespace nexo {
namespace {

using sim::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using enum CommandResult::Code;

// The first member picks the unit and the second the slot, as kSlot2 {0, 1} is matched as slot 1
// further down. The unit at index 0 answers at bus address 1, so baseUnitInfo[0] and
// headEnd.UnitAt(1) concern the same device.
constexpr SlotId kSlot{0, 0};
constexpr CardTypeCode kTwinQam = 112;

// Fixture with one card in kSlot. Tests either pick a transport with Use() or keep the one that
// the base starts with. All times are read from the simulated clock, so they can be compared
// exactly instead of within a tolerance.
class Link : public OnTransport {
protected:
    Link() { AddCard(kSlot, kTwinQam); }

    // Hides the base's Use(). The log is cleared after the base call, so that frame counts in a
    // test leave out whatever choosing the transport put there.
    void Use(Transport transport) {
        OnTransport::Use(transport);
        headEnd.log.Clear();
    }

    // The result is flattened to an int so that the link's own codes (NoReply, Failure) and a
    // status byte from the card, such as 2 or 0x81, can be compared in one expression.
    int Read() { return ReadCardParameters(link, kSlot).Number(); }
    // Needs at least one message shown before it, because last() of an empty list has no element
    // to give.
    std::string LastShown() const { return prompter.Shown().last().toStdString(); }

    Milliseconds TimeOf(const std::function<void()>& action) {
        const Milliseconds start = clock.Now();
        action();
        return clock.Now() - start;
    }
};

// One row of the fault table. The name becomes part of a test name, so it must be unique and hold
// only letters, digits or underscores.
struct FaultCase {
    const char* name;
    Fault fault;
    // Indexed by the numeric value of Transport, so the columns must keep the enum's order. The
    // elements are ints because the Refuse row holds a card status, not one of the link's codes.
    std::array<int, 4> result;  // by Transport
};

constexpr int kRefused = sim::status::kRefused;
// The columns are Serial, Usb, Modem, Tcp. Reading one row: a ShortReply is Fragmentary on three
// of them, but Failure in the second column, where padding fills the report up to its full size.
constexpr FaultCase kFaults[] = {
    {"Silence", Fault::Silence, {NoReply, NoReply, NoReply, NoReply}},
    // Over USB a report that doesn't begin AA 55 is a damaged reply, an echo too.
    {"Noise", Fault::Noise, {Success, Failure, Success, Success}},
    {"TrailingNoise", Fault::TrailingNoise, {Success, Success, Success, Success}},
    {"SplitReply", Fault::SplitReply, {Success, Success, Success, Success}},
    {"ShortReply",
     Fault::ShortReply,
     {Fragmentary, Failure, Fragmentary, Fragmentary}},  // reports are padded
    {"BadSum", Fault::BadSum, {Failure, Failure, Failure, Failure}},
    {"OversizeLength", Fault::OversizeLength, {Failure, Failure, Failure, Failure}},
    {"Refuse", Fault::Refuse, {kRefused, kRefused, kRefused, kRefused}},
    {"Echo", Fault::Echo, {NoReply, Failure, NoReply, Echoed}},
    {"Disconnect", Fault::Disconnect, {NoReply, NoReply, NoReply, LoginCancelled}},
    {"StrayReply", Fault::StrayReply, {Success, Success, Success, Success}},
    {"ForeignReply", Fault::ForeignReply, {Success, Success, Success, Success}},
};

// Combine pairs each of the 4 transports with each of the 12 faults, which gives 48 tests.
class FaultOnLink : public Link, public testing::WithParamInterface<std::tuple<Transport, FaultCase>> {};

TEST_P(FaultOnLink, GivesItsResultAndOnlyASuccessChangesTheProject) {
    const auto& [transport, injected] = GetParam();
    Use(transport);
    // Always() makes the fault hit the repeats too. A fault that struck just once would be cured
    // by the second send, and the failure rows would end in Success.
    headEnd.Inject(injected.fault).Always();
    // Adding the card may itself count as a change, so the flag is reset here and IsModified()
    // below tells about the read alone.
    project.MarkSaved();

    const int expected = injected.result[static_cast<int>(transport)];
    EXPECT_EQ(Read(), expected);
    EXPECT_EQ(project.IsModified(), expected == Success);
    // 4740 is what the simulated card holds; 0 is the untouched field. A failed read must not
    // leave part of a reply in the record.
    EXPECT_EQ(project.Card(kSlot).outputFrequencyA.ToInt(), expected == Success ? 4740 : 0);
    // The bool is compared as 0 or 1, so a failure must ask exactly once. A cancelled login, which
    // Disconnect gives over TCP, ends without the question.
    EXPECT_EQ(prompter.Count("Retry?"), expected != Success && expected != LoginCancelled);
}

INSTANTIATE_TEST_SUITE_P(EveryTransport, FaultOnLink,
                         testing::Combine(testing::Values(Transport::Serial, Transport::Usb, Transport::Modem,
                                                          Transport::Tcp),
                                          testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(TransportName(std::get<0>(info.param))) +
                                    std::get<1>(info.param).name;
                         });

class AnyTransport : public Link, public testing::WithParamInterface<Transport> {};

TEST_P(AnyTransport, ALateReplyIsNotTakenForTheNextCommands) {
    Use(GetParam());
    // The first send is answered at 8 s, but the read times out at 3 s and repeats at 4.2 s (3.1 s
    // and 4.3 s over TCP). The repeat is answered at once, hence two frames in the log.
    headEnd.Inject(Fault::LateReply).DelayMs(8000);
    ASSERT_EQ(Read(), Success);
    EXPECT_EQ(headEnd.log.Count(), 2);

    // Takes the clock past 8 s, so the reply to the first read is already due when the
    // identification goes out and could be mistaken for its answer.
    clock.Advance(10s);
    EXPECT_EQ(IdentifyDevice(link, BusDevice::Unit(project, 0)).value, DeviceIdCode::Lisse);
}

TEST_P(AnyTransport, AReplyAfterTheTimeOutIsDroppedAndTheNextCommandWaitsForItsOwn) {
    Use(GetParam());
    // Each reply to a read comes when the next send has begun; the last one while the next command waits.
    headEnd.Inject(Fault::LateReply).DelayMs(3200).On({.command = sim::command::kReadParameters}).Always();
    // The third read goes at about 7.7 s and is given up at about 10.7 s, while its reply is due
    // at about 10.9 s. The delay of 1 s here keeps the identification waiting at that moment, so
    // it really meets the foreign reply.
    headEnd.Inject(Fault::LateReply).DelayMs(1000).On({.command = sim::command::kIdentify});
    project.MarkSaved();

    EXPECT_EQ(Read(), NoReply);
    EXPECT_THAT(LastShown(), HasSubstr("Device with bus address 1 does not reply!"));
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(IdentifyDevice(link, BusDevice::Unit(project, 0)).value, DeviceIdCode::Lisse);
    // The one question belongs to the read; the identification got its own answer without asking.
    EXPECT_EQ(prompter.Count("Retry?"), 1);
}

// The reply time of a read, by Transport.
constexpr std::array kReadReplyTime = {3000ms, 3000ms, 3000ms, 3100ms};

// Derives from AnyTransport for its parameter only. Suites are instantiated by fixture name, so
// the tests of AnyTransport don't run again under this one, and it needs its own instantiation.
class LateReplies : public AnyTransport {
protected:
    Milliseconds ReplyTime() const { return kReadReplyTime[static_cast<int>(GetParam())]; }
};

// Slot 1 and slot 2 ask with the same address and command, but their replies carry the slot. Slot 1's reads
// are answered late, after the time-out or while the repeat waits; slot 2 answers slowly, in time. Slot 2's
// read goes out at once, and whatever of slot 1's comes while it waits is dropped: slot 2's own bytes.
TEST_P(LateReplies, OfOneSlotAreNotTakenForTheNextSlots) {
    Use(GetParam());
    constexpr SlotId kSlot2{0, 1};
    AddCard(kSlot2, kTwinQam);
    ASSERT_EQ(Read(), Success);
    ASSERT_EQ(ReadCardParameters(link, kSlot2).Number(), Success);
    const CardRecord card2 = project.Card(kSlot2);
    // The two cards must differ, or the byte comparison in the loop couldn't tell slot 1's reply
    // from slot 2's.
    ASSERT_FALSE(SameBytes(card2, project.Card(kSlot)));

    const Milliseconds t = ReplyTime();
    const sim::Match slot1{.command = sim::command::kReadParameters, .slot = 0};
    const sim::Match slot2{.command = sim::command::kReadParameters, .slot = 1};
    // With t = 3 s the replies take 3.3, 4.5 and 5.9 s, and the repeat waits from 4.2 to 7.2 s. At
    // 3.3 s a reply falls between time-out and repeat, and so does the next one, so the read
    // fails. At 4.5 and 5.9 s the first reply arrives while the repeat waits and is taken for its
    // answer.
    for (const Milliseconds late : {300ms, 1500ms, t - 100ms}) {
        SCOPED_TRACE(late.count());
        // Longer than the longest delay, so that no reply of the round before is still to come.
        clock.Advance(30s);
        headEnd.ClearFaults();
        headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>((t + late).count())).On(slot1).Always();
        headEnd.Inject(Fault::LateReply).DelayMs(static_cast<int>((t - 100ms).count())).On(slot2).Always();
        prompter.answers = {Answer::No};
        // Emptied so that equal bytes at the end can only come from this round's read; just the
        // type is put back.
        project.Card(kSlot2) = {};
        project.Card(kSlot2).cardType = kTwinQam;

        EXPECT_EQ(Read(), late == 300ms ? NoReply : Success);
        // Exactly the delay of slot 2's own reply: the read neither waited for slot 1's replies
        // before sending nor needed a repeat.
        EXPECT_EQ(TimeOf([&] { EXPECT_EQ(ReadCardParameters(link, kSlot2).Number(), Success); }), t - 100ms);
        EXPECT_TRUE(SameBytes(project.Card(kSlot2), card2));
    }
}

// A card answers a group that was asked before, then the one asked now.
TEST_P(LateReplies, OfAnotherGroupAreDropped) {
    Use(GetParam());
    headEnd.ScriptGroup(0x10, {0x9F, 0xFF});
    headEnd.Inject(Fault::OtherGroup).On({.group = 0x10});

    const Received<GroupReply> group = SendParameterGroup(link, kSlot, 0x10);
    ASSERT_TRUE(group.Ok());
    EXPECT_EQ(group.value.code, 0x10);
    EXPECT_THAT(group.value.data, ElementsAre(0x9F, 0xFF));
    // One frame means that the right reply was picked up within the first wait, after the other
    // group's had been dropped, and not fetched by a repeat.
    EXPECT_EQ(headEnd.log.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Each, LateReplies,
                         testing::Values(Transport::Serial, Transport::Usb, Transport::Modem, Transport::Tcp),
                         NameOf);

// The bus controller's own replies are taken without a sum test, so a device's late reply would pass for one.
TEST_F(Link, ALateDeviceReplyIsNotTakenForTheBusControllersOwn) {
    Use(Transport::Tcp);
    // Taken while nothing is late, as the reference for the status asked for below.
    const Reply quiet = SendKobo4Command(link, Kobo4Command::Status);
    ASSERT_TRUE(quiet.Ok());
    // Over TCP a read waits 3.1 s, so with 3.4 s each reply misses its wait, and the last one is
    // still on its way when the read is given up and the controller is asked.
    headEnd.Inject(Fault::LateReply).DelayMs(3400).Always();
    ASSERT_EQ(Read(), NoReply);

    const Reply status = SendKobo4Command(link, Kobo4Command::Status);
    EXPECT_TRUE(status.Ok());
    EXPECT_EQ(status.data, quiet.data);
}

TEST_P(AnyTransport, CarriesTheLongestFramesBothWays) {
    Use(GetParam());
    Bytes block(141);
    // Gives 0x40 to 0xCC without wrapping round, so all 141 bytes differ and a lost, doubled or
    // swapped one shows in the comparison.
    std::iota(block.begin(), block.end(), 0x40);
    // The reply hands back the request's data, so one comparison covers the long frame in both
    // directions.
    headEnd.Script({}, [](const sim::Request& request) { return sim::Reply::Data(request.data); });
    EXPECT_EQ(SendXmlBlock(link, kSlot, block).value, block);
}

INSTANTIATE_TEST_SUITE_P(Each, AnyTransport,
                         testing::Values(Transport::Serial, Transport::Usb, Transport::Modem,
                                         Transport::Tcp));

// Over USB every reply comes later than the time-out. One that the interface passes on while a later request
// waits is taken only by a request of the same address and command: here that is the same request sent again,
// so the read either asks or has the card's own bytes.
TEST_F(Link, WithLateRepliesOverUsbAReadAsksOrHasTheCardsOwnBytes) {
    link.interfaceName = DeviceLink::kUsbInterfaceName;
    // A read without faults gives the bytes that the late reads are measured against.
    ASSERT_EQ(ReadWholeCard(link, kSlot, progress, settings), CardReadResult::Done);
    const CardRecord card = project.Card(kSlot);
    for (const int delayMs : {3300, 3550, 4050, 7300}) {
        SCOPED_TRACE(delayMs);
        headEnd.ClearFaults();
        headEnd.Inject(Fault::LateReply).DelayMs(delayMs).Always();
        prompter.messages.clear();
        project.Card(kSlot) = {};
        project.Card(kSlot).cardType = kTwinQam;

        const CardReadResult result = ReadWholeCard(link, kSlot, progress, settings);
        if (result == CardReadResult::Done) {
            EXPECT_TRUE(SameBytes(project.Card(kSlot), card));
            // Done is accepted only without a message; a read that went wrong must have asked, and
            // just once.
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            EXPECT_EQ(prompter.Count("does not reply!"), 1);
        }
        // Lets the replies still owed, up to 7.3 s late, come due before the next round.
        clock.Advance(20s);
    }
}

// Whole-card reads on a line where replies come late, and the user answers Yes twice to "does not reply!":
// each ends either in Done with every byte the card's, or in that question answered No. Printed are the
// counts.
class LateReplyMatrix : public Link, public testing::WithParamInterface<Transport> {
protected:
    // Each late read adds one to exactly one of these counts, so they sum to 25 for a call of
    // ReadEachLate: five card types by five delays.
    struct Outcomes {
        int done = 0;
        int doneWithOtherBytes = 0;
        int doesNotReply = 0;
        int other = 0;
    };

    // The fault is passed in as a function because it has to be set anew for each delay, after
    // ClearFaults() has removed the one before.
    Outcomes ReadEachLate(const std::function<void(int delayMs)>& injectLate) {
        Outcomes outcomes;
        for (const CardTypeCode type : {112, 128, 118, 209, 149}) {
            // The reads below begin with an empty record, and so does the one that they are compared with.
            project.Card(kSlot) = {};
            AddCard(kSlot, type);
            headEnd.ClearFaults();
            EXPECT_EQ(ReadWholeCard(link, kSlot, progress, settings), CardReadResult::Done);
            const CardRecord card = project.Card(kSlot);
            for (const int delayMs : {3300, 3550, 4050, 4550, 5050}) {
                SCOPED_TRACE(testing::Message() << "type " << int{type} << ", " << delayMs << " ms");
                clock.Advance(30s);
                headEnd.ClearFaults();
                injectLate(delayMs);
                prompter.messages.clear();
                // Two Yes answers let the question appear a third time, where it ends the read.
                // The count of 3 below rests on this: with another number of answers here, reads
                // that were given up would land in `other`.
                prompter.answers = {Answer::Yes, Answer::Yes};
                project.Card(kSlot) = {};
                project.Card(kSlot).cardType = type;

                const CardReadResult result = ReadWholeCard(link, kSlot, progress, settings);
                const bool same = SameBytes(project.Card(kSlot), card);
                if (result == CardReadResult::Done)
                    ++(same ? outcomes.done : outcomes.doneWithOtherBytes);
                else if (prompter.Count("does not reply!") == 3)
                    ++outcomes.doesNotReply;
                else
                    ++outcomes.other;
            }
        }
        return outcomes;
    }

    static void Print(const char* what, const Outcomes& outcomes) {
        std::cout << what << ": " << outcomes.done << " Done with the card's bytes, "
                  << outcomes.doneWithOtherBytes << " Done with other bytes, " << outcomes.doesNotReply
                  << " \"does not reply\", " << outcomes.other << " other\n";
    }
};

TEST_P(LateReplyMatrix, EndsInDoneOnlyWithTheCardsBytes) {
    Use(GetParam());
    const Outcomes everyReply =
        ReadEachLate([&](int delayMs) { headEnd.Inject(Fault::LateReply).DelayMs(delayMs).Always(); });
    // Here the other commands of the read are answered on time. Where a group waits 5 s, as in
    // RepeatsOfAFrameKeepTheirPauses, just the 5050 ms delay comes after the time-out.
    const Outcomes groupReplies = ReadEachLate([&](int delayMs) {
        headEnd.Inject(Fault::LateReply)
            .DelayMs(delayMs)
            .On({.command = sim::command::kParameterGroup})
            .Always();
    });
    Print("every reply late", everyReply);
    Print("group replies late", groupReplies);
    // How many reads end in Done or in the question isn't tested, since both are allowed; only
    // wrong bytes and any other ending fail.
    for (const Outcomes& outcomes : {everyReply, groupReplies}) {
        EXPECT_EQ(outcomes.doneWithOtherBytes, 0);
        EXPECT_EQ(outcomes.other, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LateReplyMatrix,
                         testing::Values(Transport::Serial, Transport::Usb, Transport::Modem, Transport::Tcp),
                         NameOf);

TEST_F(Link, OnlyAReplyOfTheRequestsAddressCommandAndGroupAnswersIt) {
    // `stray` is true where the reply must be dropped and the wait go on; false means that it is
    // taken as the answer, even if a later test finds it bad.
    struct Case {
        const char* request;
        const char* reply;
        bool stray;
    };
    // After the two header bytes come length, address and command, and the last byte makes
    // everything from the length on add up to 0 modulo 256: 05+01+00+00+01+F9 = 100 hex. The third
    // reply, for command 40, sums up and is stray; the fourth is the same with 00 instead of B9,
    // so its command byte can't be relied on and it isn't dropped as stray.
    for (const Case& each : {
             Case{"55 AA 05 01 00 FA 01 FF", "AA 55 05 01 00 00 01 F9", false},
             Case{"55 AA 05 01 00 FA 01 FF", "AA 55 05 02 00 00 01 F8", true},
             Case{"55 AA 05 01 00 FA 01 FF", "AA 55 05 01 40 00 01 B9", true},
             Case{"55 AA 05 01 00 FA 01 FF", "AA 55 05 01 40 00 01 00", false},  // the sum question decides
             Case{"55 AA 03 00 10 ED", "AA 55 05 07 10 00 07 DD",
                  false},  // the only device, at its own address
             Case{"55 AA 03 00 10 ED", "AA 55 05 07 11 00 07 DC", true},
             // Groups: the same code, another, the FF of a busy card and of one with nothing to tell yet, and
             // a reply too short to carry a code.
             Case{"55 AA 07 01 E7 11 01 01 10 EE", "AA 55 09 01 E7 00 01 03 10 AB CD 83", false},
             Case{"55 AA 07 01 E7 11 01 01 10 EE", "AA 55 09 01 E7 00 01 03 11 AB CD 82", true},
             Case{"55 AA 07 01 E7 11 01 01 10 EE", "AA 55 07 01 E7 00 01 01 FF 10", false},
             Case{"55 AA 07 01 E7 11 01 01 10 EE", "AA 55 08 01 E7 00 01 02 FF 00 0E", false},
             Case{"55 AA 07 01 E7 11 01 01 10 EE", "AA 55 05 01 E7 00 01 12", false},
             // A new bus address 7 for the device at 3: from the old address or the new one, but no other.
             Case{"55 AA 05 03 11 E7 07 F9", "AA 55 04 03 11 00 E8", false},
             Case{"55 AA 05 03 11 E7 07 F9", "AA 55 04 07 11 00 E4", false},
             Case{"55 AA 05 03 11 E7 07 F9", "AA 55 04 05 11 00 E6", true},
             Case{"55 AA 03 03 10 EA", "AA 55 05 07 10 00 07 DD", true},
         }) {
        SCOPED_TRACE(each.reply);
        // The reply is the first argument and the request the second, the reverse of the order in
        // Case. Both are byte ranges, so a swap would compile.
        EXPECT_EQ(frame::IsStrayReply(Hex(each.reply), Hex(each.request)), each.stray);
    }
}

// Repeats of one frame keep their pauses of 1200 ms and 500 ms after the time-out, whatever a late reply
// may still be owed: it would answer the same request. The question comes at the third time-out.
TEST_F(Link, RepeatsOfAFrameKeepTheirPauses) {
    std::vector<Milliseconds> sends;
    Milliseconds start{};
    // The predicate is used as a probe: it notes the time of each frame and returns false, so the
    // Silence itself never strikes and the frames pass untouched.
    const auto recordSends = [&] {
        headEnd.ClearFaults();
        headEnd.log.Clear();
        sends.clear();
        start = clock.Now();
        headEnd.Inject(Fault::Silence)
            .On({.where =
                     [&](const sim::Request&) {
                         sends.push_back(clock.Now() - start);
                         return false;
                     }})
            .Always();
    };
    // `sends` holds the times at which frames must go out, `end` the moment the command returns,
    // both counted from `start`.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> command;
        std::vector<Milliseconds> sends;
        Milliseconds end;
    };
    const auto identify = [&] { std::ignore = IdentifyBaseUnit(link, kSlot); };
    const auto readGroup = [&] { EXPECT_TRUE(SendParameterGroup(link, kSlot, 0x10).Ok()); };
    // A time-out is 3 s here, so a silent unit gets frames at 0, 3000+1200 = 4200 and
    // 4200+3000+500 = 7700 ms, and the end is at 10700. With known firmware the first wait is only
    // 800 ms, giving 2000, 5500 and 8500. A group waits 5 s, hence 5000+1200 = 6200.
    const Case cases[] = {
        {"silent unit", [&] { headEnd.UnitAt(1).powered = false; }, identify, {0ms, 4200ms, 7700ms}, 10700ms},
        {"silent unit of a known firmware",
         [&] {
             headEnd.UnitAt(1).powered = false;
             project.baseUnitInfo[0].version.firmware = 0x21;
         },
         identify,
         {0ms, 2000ms, 5500ms},
         8500ms},
        {"a read answered 300 ms late",
         [&] { headEnd.Inject(Fault::LateReply).DelayMs(3300); },
         [&] { EXPECT_EQ(Read(), Success); },
         {0ms, 4200ms},
         4200ms},
        {"a group answered 300 ms late",
         [&] { headEnd.Inject(Fault::LateReply).DelayMs(5300); },
         readGroup,
         {0ms, 6200ms},
         6200ms},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        clock.Advance(30s);
        // Undoes what the setUp of an earlier case changed: the unit's power and the known
        // firmware, where 0 stands for not known.
        headEnd.UnitAt(1).powered = true;
        project.baseUnitInfo[0].version.firmware = 0;
        // Must run before setUp(), because it clears the faults and would take away those that the
        // case injects. It also sets the zero point of the times.
        recordSends();
        each.setUp();
        prompter.messages.clear();

        each.command();
        EXPECT_EQ(sends, each.sends);
        EXPECT_EQ(clock.Now() - start, each.end);
        // A third send goes unanswered in these cases, so three sends mean one question and fewer
        // mean none.
        EXPECT_EQ(prompter.Count("does not reply!"), each.sends.size() == 3);
    }
}

// Each Yes to the question sends once more, at once.
TEST_F(Link, ASilentDeviceGetsThreeSendsThenOneForEachYes) {
    std::vector<Milliseconds> sends;
    const Milliseconds start = clock.Now();
    headEnd.UnitAt(1).powered = false;
    // Serves to note the time of each send; it supplies no reply of its own, and the unit is
    // switched off.
    headEnd.Script({}, [&](const sim::Request&) {
        sends.push_back(clock.Now() - start);
        return std::nullopt;
    });
    prompter.answers = {Answer::Yes, Answer::No};

    EXPECT_EQ(Read(), NoReply);
    // The first three are the usual repeats. The question comes at 7700+3000 = 10700 ms, and the
    // Yes sends in that same instant; the next time-out asks again and gets No.
    EXPECT_THAT(sends, ElementsAre(0ms, 4200ms, 7700ms, 10700ms));
    EXPECT_EQ(prompter.Count("Device with bus address 1 does not reply!"), 2);
}

TEST_F(Link, ACardThatRecoversSlowlyGetsFourSendsForAYes) {
    AddCard(kSlot, 118);
    headEnd.Inject(Fault::Silence).Always();
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(Read(), NoReply);
    // Three sends up to the question, then four for the single Yes, where the card type of the
    // test before gets one.
    EXPECT_EQ(headEnd.log.Count(), 3 + 4);
}

TEST_F(Link, WaitsForABusyCardAccordingToItsType) {
    struct Case {
        CardTypeCode type;
        int status;
        int sends;
        Milliseconds time;
        int questions;
    };
    // Which status means busy depends on the type: 4 makes type 193 wait, but not type 118. The
    // times work out at 3 s between sends for 118 (4 pauses, 12 s), 1 s for 209 (4 pauses) and 1.5
    // s for 193 (9 pauses, 13.5 s). One send means that the status is final at once; 0x81 also
    // raises no question.
    for (const Case& each : {Case{118, 2, 5, 12s, 1}, Case{209, 3, 5, 4s, 1}, Case{220, 2, 1, 0s, 1},
                             Case{193, 4, 10, 13500ms, 1}, Case{118, 4, 1, 0s, 1}, Case{193, 5, 1, 0s, 1},
                             Case{193, 0x81, 1, 0s, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << int{each.type} << ", status " << each.status);
        AddCard(kSlot, each.type);
        headEnd.log.Clear();
        headEnd.ClearFaults();
        prompter.messages.clear();
        headEnd.Inject(Fault::Refuse).Status(each.status).Always();

        EXPECT_EQ(TimeOf([&] { EXPECT_EQ(Read(), each.status); }), each.time);
        EXPECT_EQ(headEnd.log.Count(), each.sends);
        EXPECT_EQ(std::ssize(prompter.messages), each.questions);
    }
}

TEST_F(Link, ABusyGroupReplyIsAStatusThatTheCallerCanHandleItself) {
    AddCard(kSlot, 118);
    // Without this flag a status 2 from type 118 leads to pauses, repeats and a question, as in
    // the test before.
    link.noStatusPrompt = true;
    // Strikes once, without Always(): a repeat would get a proper answer, so status 2 coming back
    // shows that the link didn't send again by itself.
    headEnd.Inject(Fault::GroupBusy);
    EXPECT_TRUE(SendParameterGroup(link, kSlot, 0x48).IsStatus(2));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Link, ScansAndKnownUnitsWaitBrieflyAndKeysCutWaitsShort) {
    headEnd.Inject(Fault::Silence).Always();
    link.busScanMode = true;
    // Scan mode cuts each of the three waits to 500 ms but keeps the pauses of 1200 and 500 ms,
    // which make up the 1700 ms.
    EXPECT_EQ(TimeOf([&] { Read(); }), 3 * 500ms + 1700ms);
    EXPECT_TRUE(prompter.messages.empty());

    // A frame of another command goes out at once, whatever is owed to the one before.
    link.busScanMode = false;
    project.baseUnitInfo[0].version.firmware = 0x21;
    EXPECT_EQ(TimeOf([&] { EXPECT_FALSE(IdentifyBaseUnit(link, kSlot)); }),
              800ms + (1200ms + 3000ms) + (500ms + 3000ms));
    // The short first wait for known firmware doesn't extend to writes: the first of these waits
    // the full 5 s, like its repeats.
    EXPECT_EQ(TimeOf([&] { std::ignore = WriteCardParameters(link, kSlot); }),
              5000ms + (1200ms + 5000ms) + (500ms + 5000ms));

    // With both keys held, neither the waits nor the pauses take any time, and the read still ends
    // in NoReply.
    clock.heldKeys = {.skipWait = true, .giveUp = true};
    EXPECT_EQ(TimeOf([&] { EXPECT_EQ(Read(), NoReply); }), 0ms);
}

TEST_F(Link, AFrameThatEndsBeforeItsStatusIsNoSuccess) {
    // Answers each write to the port with a header and a length of 0, so there is no address,
    // command or status to judge. Were that taken for Success, a write would seem done that the
    // card never confirmed.
    struct EmptyFrames : sim::Endpoint {
        sim::Chunks Write(sim::ByteSpan) override { return {{0, Hex("AA 55 00")}}; }
    };
    // Replaces the simulated device behind COM1; it is a factory, so each opening of the port gets
    // a fresh endpoint.
    ports.serialDevices["COM1"] = [] { return std::make_unique<EmptyFrames>(); };
    EXPECT_TRUE(WriteCardParameters(link, kSlot).Is(Fragmentary));
}

TEST_F(Link, AnUnusableInterfaceIsReportedAndNothingIsSent) {
    ports.serialPresent = false;
    EXPECT_EQ(Read(), Failure);
    EXPECT_EQ(LastShown(), "COM1 cannot be opened!\n\nThere is no such device.");

    // The port is missing as before, but with portVerified set the result is PortError instead of
    // Failure.
    link.portVerified = true;
    EXPECT_EQ(Read(), PortError);
    EXPECT_THAT(LastShown(), HasSubstr("There is no such device."));

    link.portVerified = false;
    link.interfaceName = DeviceLink::kUsbInterfaceName;
    ports.usbPresent = false;
    EXPECT_EQ(Read(), Failure);
    EXPECT_EQ(LastShown(), "No compatible USB device is connected!");

    // The USB device is still absent, yet the result is NoReply and not Failure: this flag
    // outweighs the state of the interface.
    link.modemRemoteActive = true;
    EXPECT_EQ(Read(), NoReply);
    // The log isn't cleared in between, so the zero covers all four reads.
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(Link, AnIdleSerialPortIsReleasedAndOpenedAgain) {
    const auto tick = [&](int count) {
        while (count-- > 0)
            link.CountSerialIdleTick();
    };
    ASSERT_EQ(Read(), Success);
    // Ten idle ticks are the most that the port stays open for. The read that follows starts the
    // count again, or the ten ticks after it would already release the line.
    tick(10);
    ASSERT_EQ(Read(), Success);
    // A new rate alone doesn't drop the open line, as serialLine still holds after the ten ticks.
    // The eleventh releases it, and the last read has to open the port again.
    link.baudRate = 115200;
    tick(10);
    EXPECT_TRUE(link.serialLine);
    tick(1);
    EXPECT_FALSE(link.serialLine);
    EXPECT_EQ(Read(), Success);
}

TEST_F(Link, SingleStepModeSendsOnlyWhatTheUserConfirms) {
    link.singleStepMode = true;
    project.MarkSaved();
    // No skips the frame but counts as Success, so a caller can't tell from the result that
    // nothing was read; Cancel gives Cancelled.
    prompter.answers = {Answer::No, Answer::Cancel};
    EXPECT_EQ(Read(), Success);
    EXPECT_EQ(Read(), Cancelled);
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(headEnd.log.Count(), 0);

    prompter.messages.clear();
    // The first Yes sends the frame. The second answers the message about the missing reply and
    // sends it again without asking beforehand; the No after the real reply accepts it instead of
    // repeating.
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::No};
    headEnd.Inject(Fault::Silence);
    EXPECT_EQ(ReadBusAddress(link, BusDevice::At(kOnlyDeviceAddress)).value, 1);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("--> 55-AA-03-00-10-ED", "--> 55-AA-03-00-10-ED\n\n<-- Keine Antwort vom Gerät!",
                            "--> 55-AA-03-00-10-ED\n\n<-- AA-55-05-00-10-00-01-EA"));
}

TEST_F(Link, TheTraceKeepsTenExchangesAndRestartsALargeFile) {
    link.traceLogEnabled = true;
    WriteFile("debug.txt", std::string(60001, 'x'));
    headEnd.Inject(Fault::Silence);
    // The first call meets the Silence and sends twice, so nine calls make ten exchanges and the
    // unanswered one is still the oldest in the list.
    for (int i = 0; i < 9; ++i)
        std::ignore = ReadBusAddress(link, BusDevice::At(0));
    EXPECT_EQ(link.traceReceived.first(), kNoAnswerTraceLine);
    // The eleventh exchange pushes the unanswered one out, so the list now begins with a real
    // reply.
    std::ignore = ReadBusAddress(link, BusDevice::At(0));

    EXPECT_EQ(link.traceSent.size(), 10);
    EXPECT_EQ(link.traceReceived.first(), "<- AA-55-05-00-10-00-01-EA");
    // The 60001 old bytes are gone, and the file, unlike the list, still has the unanswered
    // exchange that came first.
    EXPECT_THAT(ReadFile("debug.txt"),
                testing::StartsWith("-> 55-AA-03-00-10-ED\r\n<- No answer from device!\r\n\r\n-> 55"));
}

TEST_F(Link, NeitherTraceNorSingleStepShowsCodeOrPin) {
    AddController(BusControllerType::Kobo3);
    link.traceLogEnabled = link.singleStepMode = true;
    // One pair for each of the three commands: Yes to send, No to accept the reply.
    prompter.answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::No, Answer::Yes, Answer::No};
    ControllerSettings settings{};
    // The digit 7 is the byte 0x37, so a secret that got through would appear as "37" in the file
    // or in a message.
    settings.identCode.fill('7');
    settings.simPin.fill('7');
    ASSERT_TRUE(WriteControllerSettings(link, settings).Ok());
    ASSERT_TRUE(ReadControllerSettings(link, settings).Ok());
    ASSERT_TRUE(ModemIdentify(link, "77777777").Ok());

    // The length 0C is twelve bytes: F2, E0, 22, the eight digits and the sum. The sum is masked
    // with the digits, hence nine pairs of asterisks.
    EXPECT_EQ(link.traceSent.last(), "-> 55-AA-0C-F2-E0-22-**-**-**-**-**-**-**-**-**");
    EXPECT_THAT(ReadFile("debug.txt"), testing::Not(HasSubstr("37")));
    EXPECT_EQ(prompter.Count("37"), 0);
}

}  // namespace
}  // namespace nexo
