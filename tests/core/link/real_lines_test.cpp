// The link over a real pseudo-terminal and a real socket, in real time.
#include "core/exchange/tables/table_transfer.h"
#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "core/link/controller_commands.h"
#include "core/link/kobo4_files.h"
#include "core/link/kobo4_session.h"
#include "core/link/unit_commands.h"
#include "platform/com_ports.h"
#include "platform/system_ports.h"
#include "simulator/servers.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using sim::Fault;
using testing::ElementsAre;

constexpr SlotId kSlot{0, 0};

class RealLines : public Fixture {
protected:
    RealLines() { AddCard(kSlot, 112); }

    void AssignCom1(const std::string& device) { WriteFile("nexo.ini", "[ports]\nCOM1=" + device + "\n"); }
    void LogInAt(const sim::TcpServer& server) {
        prompter.logins.front().ipAddress = server.Address().c_str();
        project.projectData.ipAddress.Clear();
    }
    std::vector<std::string> Frames(const sim::Match& match = {}) {
        const auto lock = headEnd.Lock();
        return headEnd.log.Hex(match);
    }

    sim::SerialEndpoint bus{headEnd};
    SystemClock realClock;
    SystemPorts realPorts{folder};
    DeviceLink realLink{project, live, realClock, prompter, folder, realPorts};
};

TEST_F(RealLines, PortNumbersHaveUsualDevicesAndTheIniFileOverridesThem) {
    AssignCom1("/dev/pts/99999");
    const auto device = [&](int number) { return ComPortDevice(folder, number); };
    EXPECT_THAT(
        (QStringList{device(1), device(10), device(11), device(31), device(50), device(51)}),
        ElementsAre("/dev/pts/99999", "/dev/ttyS9", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyACM19", ""));

    EXPECT_FALSE(IdentifyBaseUnit(realLink, kSlot));
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("COM1 cannot be opened!\n\n/dev/pts/99999: There is no such device."));
}

TEST_F(RealLines, IdentifiesAUnitOverAPtyThroughNoiseAndSplitReplies) {
    headEnd.Inject(Fault::TrailingNoise);
    headEnd.Inject(Fault::SplitReply);
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());

    EXPECT_TRUE(IdentifyBaseUnit(realLink, kSlot));
    EXPECT_THAT(Frames(), ElementsAre("55 AA 03 01 42 BA", "55 AA 03 01 40 BC"));

    // The check of the port must not trip over the link's own open line.
    realLink.portVerified = false;
    EXPECT_TRUE(ReadCardParameters(realLink, kSlot).Ok());
}

TEST_F(RealLines, ASilentUnitGetsThreeSendsAndTheWaitSleeps) {
    std::vector<Milliseconds> sends;
    headEnd.UnitAt(1).powered = false;
    headEnd.Script({}, [&](const sim::Request&) {
        sends.push_back(realClock.Now());
        return std::nullopt;
    });
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());
    realClock.heldKeys.giveUp = true;  // leaves only the pauses to wait for

    const std::clock_t start = std::clock();
    EXPECT_TRUE(ReadBusAddress(realLink, BusDevice::At(1)).Is(CommandResult::NoReply));
    EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC / 4);
    EXPECT_EQ(prompter.Count("does not reply!"), 1);

    realClock.WaitUntil([&] { return Frames().size() == 3; }, 500ms);
    const auto lock = headEnd.Lock();
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_GT(sends[1] - sends[0], 1000ms);
    EXPECT_GT(sends[2] - sends[0], 1500ms);
}

// Owed replies in real time over a pty: unit 1 answers its first read late, 300 ms after
// the time-out, or 2500 ms when the repeat has long been answered. The repeat goes out 1200 ms after the
// time-out; the read of unit 2 follows it at once, at 4200 ms, not once unit 1's late reply has
// come or is overdue. Unit 2 answers in 1500 ms, so that the later of unit 1's replies comes while unit 2's
// is awaited: it is dropped. Times count from the first read's send: the second round's read, the same frame
// as the first round's, may wait the line's first look.
TEST_F(RealLines, AfterALateReplyACommandToAnotherUnitGoesOutAtOnce) {
    AddCard({1, 0}, 112);
    ASSERT_TRUE(ReadCardParameters(link, {1, 0}).Ok());
    const CardRecord unit2 = project.Card({1, 0});
    struct Sent {
        int address;
        Milliseconds at;
    };
    std::vector<Sent> sends;
    headEnd.Script({}, [&](const sim::Request& request) {
        sends.push_back({request.address, realClock.Now()});
        return std::nullopt;
    });
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());

    for (const int lateMs : {300, 2500}) {
        SCOPED_TRACE(lateMs);
        {
            const auto lock = headEnd.Lock();
            headEnd.ClearFaults();
            headEnd.Inject(Fault::LateReply).DelayMs(3000 + lateMs).On({.address = 1});
            headEnd.Inject(Fault::LateReply).DelayMs(1500).On({.address = 2});
            sends.clear();
        }
        project.Card({1, 0}) = {.cardType = 112};
        const Milliseconds start = realClock.Now();
        EXPECT_TRUE(ReadCardParameters(realLink, kSlot).Ok());
        EXPECT_TRUE(ReadCardParameters(realLink, {1, 0}).Ok());
        const Milliseconds end = realClock.Now() - start;
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_TRUE(SameBytes(project.Card({1, 0}), unit2));

        const auto lock = headEnd.Lock();
        ASSERT_EQ(sends.size(), 3u);
        EXPECT_EQ(sends[2].address, 2);
        const Milliseconds repeat = sends[1].at - sends[0].at;
        EXPECT_GE(repeat, 4200ms);
        EXPECT_LT(repeat, 4900ms);
        EXPECT_LT(sends[2].at - sends[1].at, 300ms);
        EXPECT_LT(start + end - sends[1].at, 1500ms + 400ms);
    }
}

// The controller's 20 bytes of settings cut to 6, with a sum to match: the damaged-reply question, and the
// settings stay as they were.
TEST_F(RealLines, AControllerReplyCutShortIsAskedAboutAndStoresNothing) {
    AddController(BusControllerType::Kobo3);
    headEnd.Inject(Fault::CutReply).Length(10).On({.command = 0x00, .address = 242});
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());
    ControllerSettings settings{};
    settings.answerAfterCode = 7;
    settings.temperatureLimit = 60;
    const ControllerSettings before = settings;

    EXPECT_TRUE(ReadControllerSettings(realLink, settings).Failed());
    EXPECT_THAT(prompter.Shown(), ElementsAre("Checksum Error!\n\nRetry?"));
    EXPECT_TRUE(SameBytes(settings, before));
    EXPECT_TRUE(ReadControllerSettings(realLink, settings).Ok());
}

// Every reply comes twice, 20 ms apart, and the card refuses the last of three table blocks after 400 ms:
// the copies of the replies before come first, and the refusal is asked about.
TEST_F(RealLines, ADoubledLineWithARefusedLastTableBlockEndsInTheQuestion) {
    constexpr SlotId kTableSlot{0, 1};
    sim::Card& card = AddCard(kTableSlot, 248);
    live.dataRateLists[0].pids.assign(150, 0x100);
    const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
    headEnd.Inject(Fault::DoubledReply).Always();
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = sim::command::kTableBlock}).After(2);
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());

    EXPECT_TRUE(WriteTable(realLink, kTableSlot, TableClass::Status, items).IsStatus(5));
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_EQ(Frames({.command = sim::command::kTableBlock}).size(), 3u);
    const auto lock = headEnd.Lock();
    EXPECT_TRUE(card.tables.written.empty());
}

// The same with two tables of one block each, whose acknowledgements are alike in every byte, on a line that
// has sent no copy yet: the second table's block waits for the copy of the first's acknowledgement.
TEST_F(RealLines, ADoubledLineWithARefusedOneBlockTableEndsInTheQuestionFromTheFirstCopy) {
    constexpr SlotId kTableSlot{0, 1};
    sim::Card& card = AddCard(kTableSlot, 248);
    const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
    headEnd.Inject(Fault::DoubledReply).Always();
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = sim::command::kTableBlock}).After(1);
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());

    live.dataRateLists[0].pids.assign(1, 0x100);
    EXPECT_TRUE(WriteTable(realLink, kTableSlot, TableClass::Status, items).Ok());
    live.dataRateLists[0].pids.assign(2, 0x100);
    EXPECT_TRUE(WriteTable(realLink, kTableSlot, TableClass::Status, items).IsStatus(5));
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    const auto lock = headEnd.Lock();
    EXPECT_EQ(card.tables.written.size(), 1u);
}

TEST_F(RealLines, AnUnpluggedAdapterEndsInThePortQuestion) {
    headEnd.Inject(Fault::Disconnect);
    const sim::PtyServer server(bus);
    AssignCom1(server.Path());
    realClock.heldKeys.skipWait = true;

    EXPECT_TRUE(ReadCardParameters(realLink, kSlot).Failed());
    EXPECT_EQ(prompter.Count("Retry?"), 1);
    EXPECT_FALSE(realLink.serialLine);
}

TEST_F(RealLines, AFileOfSeveralBlocksComesBackUnchangedThroughSplitReplies) {
    AddNetworkController();
    headEnd.Inject(Fault::SplitReply).DelayMs(2).Always();
    const sim::TcpServer server(headEnd);
    LogInAt(server);
    std::string contents(3500, 0);
    std::ranges::generate(contents, [i = 0]() mutable { return static_cast<char>(i++ % 251); });
    WriteFile("Satelliten/Sat.dat", contents);

    ASSERT_TRUE(TransferKobo4File(realLink, {Kobo4TransferKind::SatelliteFolder, "Sat.dat"}).Ok());
    ASSERT_TRUE(TransferKobo4File(realLink, {Kobo4Import::Folder::Satellites, "Sat.dat"}).Ok());
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Sat.dat"), contents);
    EXPECT_TRUE(ReadCardParameters(realLink, kSlot).Ok());
}

TEST_F(RealLines, AfterAWrongPasswordNoDeviceFrameGoesOut) {
    AddNetworkController().network.password = "other";
    const sim::TcpServer server(headEnd);
    LogInAt(server);

    EXPECT_TRUE(WriteCardParameters(realLink, kSlot).Is(CommandResult::LoginRefused));
    EXPECT_TRUE(WriteCardParameters(realLink, kSlot).Is(CommandResult::LoginCancelled));
    EXPECT_THAT(Frames({.address = 1}), testing::IsEmpty());
}

TEST_F(RealLines, AControllerThatHangsUpEndsTheSessionAndRefusesTheNext) {
    AddNetworkController();
    {
        const sim::TcpServer server(headEnd);
        LogInAt(server);
        prompter.logins.push_back(prompter.logins.front());
        ASSERT_TRUE(LoginToKobo4(realLink).Ok());
    }
    EXPECT_TRUE(realClock.WaitUntil(
        [&] {
            CarryOutPendingLogout(realLink);
            return !realLink.Kobo4SessionOpen();
        },
        5s));
    EXPECT_TRUE(LoginToKobo4(realLink).Is(CommandResult::NoConnection));
}

}  // namespace
}  // namespace nexo
