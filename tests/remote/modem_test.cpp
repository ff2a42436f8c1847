/*
 * Drives calls to a head end through a simulated modem: dialling, logging in with the
 * identification code, reading a card over the line and hanging up. StartHeadEndCall begins a call
 * and each Tick carries it on; after four ticks it is online, or has failed and cleaned up. The
 * link opens its line through a port factory that the fixture fills in, so tests can script the
 * modem's answers or silence the head end behind it.
 */
#include "simulator/modem.h"

#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "platform/system_ports.h"
#include "remote/modem/remote_programming_dialog.h"
#include "simulator/servers.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Start = HeadEndCall::Start;

constexpr SlotId kSlot{0, 1};
const CallData kCall{3, "030/123456", "12345678"};

// The modem outlives the lines that lead to it.
class Cable : public sim::Endpoint {
public:
    explicit Cable(sim::Endpoint& device) : device_(device) {}
    sim::Chunks Write(sim::ByteSpan bytes) override { return device_.Write(bytes); }

private:
    sim::Endpoint& device_;
};

// Real lines, without the modem's settling times in full.
class HastyClock : public SystemClock {
public:
    bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) override {
        // A long wait right after one that was met is taken for settling and cut to 100 ms: once a
        // reply has come, a 3 s wait ends after 0.1 s. exchange clears the flag, so a wait that
        // follows a timeout runs its full length, as do waits of up to 2 s.
        const bool settling = std::exchange(arrived_, false) && timeout > 2s;
        arrived_ = SystemClock::WaitUntil(condition, settling && hasty ? 100ms : timeout);
        return arrived_;
    }

    bool hasty = true;

private:
    bool arrived_ = false;
};

class Modem : public UiFixture {
protected:
    Modem() {
        AddController(BusControllerType::Kobo2);
        AddCard(kSlot, 112);
        link.modemPortName = "COM3";
        // A factory, since hanging up drops the line: each opening makes a new Cable to the same
        // modem, which keeps its list of commands.
        ports.serialDevices["COM3"] = [this] { return std::make_unique<Cable>(modem); };
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            call.Tick();
    }
    void Dial(const CallData& data = kCall) {
        ASSERT_EQ(call.StartHeadEndCall(data), Start::Started);
        Ticks(4);
    }
    bool IsHungUp() const {
        return !modem.Connected() && !link.modemLine && !link.modemRemoteActive && !call.IsActive();
    }

    sim::ModemEndpoint modem{headEnd};
    HeadEndCall call{link, busy, progress};
};

TEST_F(Modem, CallsOverAPtyReadsACardAndHangsUp) {
    modem.dialDelayMs = 0;
    const sim::PtyServer server(modem);
    WriteFile("nexo.ini", "[ports]\nCOM3=" + server.Path() + "\n");
    HastyClock realClock;
    SystemPorts realPorts(folder);
    DeviceLink realLink(project, live, realClock, prompter, folder, realPorts);
    HeadEndCall realCall(realLink, busy, progress);

    ASSERT_EQ(realCall.StartHeadEndCall(kCall), Start::Started);
    for (int step = 0; step < 4; ++step)
        realCall.Tick();
    ASSERT_TRUE(realCall.IsOnline());
    // Waits for the card's replies must keep their length, for here a long wait after an arrival
    // is no settling time.
    realClock.hasty = false;
    project.Card(kSlot).cardType = kUnknownCard;
    EXPECT_TRUE(ReadCardParameters(realLink, kSlot).Ok());
    EXPECT_EQ(project.TypeOf(kSlot), 112);
    realClock.hasty = true;
    realCall.TerminateOnlineConnection();

    const auto lock = headEnd.Lock();
    EXPECT_THAT(modem.commands, ElementsAre("ate1", "atq0", "at&d0", "atx3", "atdt030/123456", "+++", "ath"));
    EXPECT_FALSE(modem.Connected() || realLink.modemLine);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(Modem, ACallThatFailsEndsOffline) {
    const auto expectFailure = [&](const char* message, const CallData& data = kCall) {
        prompter.messages.clear();
        Dial(data);
        EXPECT_TRUE(prompter.Shown().value(prompter.Shown().size() - 1).startsWith(message)) << message;
        EXPECT_TRUE(IsHungUp()) << message;
    };
    // The faults pile up, and none strikes at a later step than the one before it: login,
    // dialling, set-up command, power. In the reverse order an earlier fault would hide the later
    // ones.
    expectFailure("The entered identification code is invalid!", {3, "123", "wrong"});
    headEnd.Inject(sim::Fault::Silence).Always();
    expectFailure("The online connection could not established!");
    modem.dialResult = "BUSY";
    expectFailure("The remote subscriber is busy!");
    modem.dialResult = "NO CARRIER";
    expectFailure("The online connection could not established!");
    modem.results["atx3"] = "ERROR";
    expectFailure("(246) Execution Error!");
    modem.powered = false;
    expectFailure("The modem does not answer!");
}

TEST_F(Modem, AHangUpThatFailsLeavesTheLineOnline) {
    Dial();
    ASSERT_TRUE(link.modemRemoteActive);
    // A refused ath keeps the line and the remote flag, so that the hang-up can be tried again.
    // Erasing the entry lets the modem answer as usual.
    modem.results["ath"] = "ERROR";
    EXPECT_FALSE(HangUpModem(link));
    EXPECT_TRUE(link.modemRemoteActive && link.modemLine);
    EXPECT_EQ(prompter.Count("Fehler beim Verbindungsabbau!"), 1);

    modem.results.erase("ath");
    EXPECT_TRUE(HangUpModem(link));
    EXPECT_FALSE(link.modemRemoteActive || link.modemLine);
    EXPECT_EQ(prompter.Count("The Online connection was terminated successful!"), 1);
}

TEST_F(Modem, UnusableCallDataStartNothing) {
    // Sixteen digits are one too many; 15 go through in the window's test below. A semicolon or a
    // carriage return would end the number and have the modem read the rest as commands.
    for (const auto& [data, message] : std::vector<std::pair<CallData, const char*>>{
             {{3, "1234567890123456", "1"}, "The call number is invalid!"},
             {{3, "123;h0&f", "1"}, "The call number is invalid!"},
             {{3, "123\rat&w", "1"}, "The call number is invalid!"},
             {{3, "", "1"}, "Please enter the call number!"},
             {{3, "123", ""}, "Please enter the identification code!"}}) {
        EXPECT_NE(call.StartHeadEndCall(data), Start::Started);
        EXPECT_EQ(prompter.Shown().last(), message);
    }
    ports.serialPresent = false;
    EXPECT_EQ(call.StartHeadEndCall(kCall), Start::Refused);
    EXPECT_FALSE(SendModemCommand(link, ModemCommandCode::EchoOn)) << "though it needs no answer";
    EXPECT_EQ(prompter.Count("COM3 cannot be opened!"), 2);
    EXPECT_THAT(modem.commands, IsEmpty());
}

TEST_F(Modem, HangsUpAfter280SecondsWithoutTraffic) {
    Dial();
    // The identification restarts the count, as 270 + 289 ticks would otherwise be far past the
    // limit. It is the 290th tick after it that hangs up.
    Ticks(270);
    ASSERT_TRUE(IdentifyBaseUnit(link, kSlot));
    Ticks(289);
    EXPECT_TRUE(call.IsOnline());
    Ticks(1);
    EXPECT_TRUE(IsHungUp());
    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("The Online connection was terminated!\n\n(No transmission in the last 5 minutes.)"));
}

TEST_F(Modem, EachCommandHasItsOwnPatience) {
    using enum ModemCommandCode;
    // With the modem off, the clock moves by the full time each command waits. Escape succeeds
    // without an answer, after its 3 s.
    modem.powered = false;
    for (const auto& [code, text, waited, succeeds] :
         std::vector<std::tuple<ModemCommandCode, QString, Milliseconds, bool>>{
             {Escape, "", 3s, true},
             {IgnoreDtr, "", 3s, false},
             {HangUp, "", 5s, false},
             {Dial, "0123456789", 56s, false}}) {
        const Milliseconds start = clock.Now();
        EXPECT_EQ(SendModemCommand(link, code, text).has_value(), succeeds);
        EXPECT_EQ(clock.Now() - start, waited);
    }

    modem.powered = true;
    modem.results = {{"atx3", "ERROR"}, {"at&f", "ok"}};
    // An error is offered for repetition: Yes sends atx3 a second time, No gives up. The
    // lower-case ok to at&f counts as success.
    prompter.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(SendModemCommand(link, DialBlind));
    EXPECT_TRUE(SendModemCommand(link, FactorySettings));
    EXPECT_THAT(modem.commands, ElementsAre("atx3", "atx3", "at&f"));
}

TEST_F(Modem, FindsTheReportOfADial) {
    struct Scripted : sim::Endpoint {
        sim::Chunks Write(sim::ByteSpan) override { return chunks; }
        sim::Chunks chunks;
    } scripted;
    ports.serialDevices["COM3"] = [&] { return std::make_unique<Cable>(scripted); };
    // The report may come behind an echo with differing line ends or without any echo. RINGING is
    // only a stage, so the wait goes on for the CONNECT that follows 15 s later.
    for (const auto& [first, later] :
         std::vector<std::pair<std::string, std::string>>{{"atdt1\r\n\r\nCONNECT 9600\r\n", ""},
                                                          {"ATDT1\r\r\nCONNECT 9600\r\n", ""},
                                                          {"\r\nCONNECT 9600\r\n", ""},
                                                          {"\r\nRINGING\r\n", "\r\nCONNECT 9600\r\n"}}) {
        scripted.chunks = {{10, sim::BytesOf(first)}, {later.empty() ? 0 : 15000, sim::BytesOf(later)}};
        EXPECT_EQ(SendModemCommand(link, ModemCommandCode::Dial, "1"), "CONNECT 9600") << first;
    }
    // link outlives `scripted`, so the line that refers to it goes first.
    link.modemLine.reset();
}

TEST_F(Modem, TheWindowStaysOpenWhileOnline) {
    ProjectDataRecord& data = project.projectData;
    data.modemCallNumber.Set("123456789012345");
    data.identCode.Set("12345678");
    FernprogDlg window(context);
    Choose(window, "port", "COM 3");
    Click(window, "call");
    EXPECT_EQ(data.modemComPort, 3);
    // Carries the call one step further, so the next click on the same button breaks it off. The
    // hang-up sequence is sent though nothing has been dialled.
    window.OnTimer();
    Snapshot(window, "remote_programming");
    Click(window, "call");
    EXPECT_THAT(modem.commands, ElementsAre("ate1", "atq0", "+++", "ath")) << "broken off between two steps";

    Click(window, "call");
    for (int step = 0; step < 4; ++step)
        window.OnTimer();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(TextOf(window, "status"), "*** Online connection! ***");
    window.showNormal();
    // The button and the window's own close are each turned down with the same message until the
    // call has ended.
    Click(window, "close");
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.Count("connection first!"), 2);

    Click(window, "call");
    EXPECT_TRUE(IsHungUp());
    EXPECT_EQ(TextOf(window, "call"), ">>> &Call Head-End! <<<");
    PressEscape(window);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace nexo
