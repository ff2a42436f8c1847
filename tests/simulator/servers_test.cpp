/*
 * Runs the simulator behind real transports: a modem dialogue in memory, a TCP server, and the
 * separate program that serves a pseudo terminal. One identify frame and its known answer serve as
 * the probe for whether a path carries frames. Every wait has a limit, so a dead path fails the
 * test instead of hanging it.
 */
#include "simulator/servers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>

#include <csignal>

#include "simulator/modem.h"

namespace nexo::sim {
namespace {

using testing::ElementsAre;

// Limits each single wait, not a test as a whole.
constexpr int kPatienceMs = 5000;
const Bytes kIdentify = FromHex("55 AA 03 01 40 BC");
const Bytes kIdentity = FromHex("AA 55 06 01 40 00 60 05 54");

// Reads on until all nine bytes are there, so a reply that comes in pieces is put together. If the
// peer disconnects or the wait runs out, it returns what has arrived, perhaps nothing.
Bytes Identify(QIODevice& line) {
    line.write(reinterpret_cast<const char*>(kIdentify.data()), kIdentify.size());
    while (line.bytesAvailable() < std::ssize(kIdentity) && line.waitForReadyRead(kPatienceMs)) {
    }
    return BytesOf(line.readAll().toStdString());
}

TEST(SimulatedModem, CarriesFramesOnlyBetweenIdentificationAndEscape) {
    HeadEnd headEnd;
    headEnd.AddUnit(1);
    headEnd.AddController(2).SetIdentCode("4711");
    ModemEndpoint modem(headEnd);
    const auto send = [&](const Bytes& bytes) {
        Packer answer;
        for (const Chunk& chunk : modem.Write(bytes))
            answer.Add(chunk.bytes);
        return answer.Done();
    };
    const auto statusForCode = [&](std::string_view code) {
        const Bytes data = Packer().Field(code, 8).Done();
        // Offset 5 is the status, behind the two header bytes, the length, the address and the
        // command.
        return At(send(Request::Make(kControllerAddress, command::kIdentifyCaller, data).bytes), 5);
    };

    EXPECT_EQ(TextOf(send(BytesOf("atdt0815\r\n"))), "atdt0815\r\n\r\nCONNECT 19200\r\n");
    // The beginning of the right code is not enough, and until the full code has come the modem
    // passes no frame on to the unit.
    EXPECT_EQ(statusForCode("471"), 224);
    EXPECT_EQ(send(kIdentify), Bytes{});
    EXPECT_EQ(statusForCode("4711"), 0);
    EXPECT_EQ(send(kIdentify), kIdentity);
    // The escape is not echoed and leaves the connection up; it takes "ath" to end it.
    EXPECT_EQ(TextOf(send(BytesOf("+++"))), "\r\nOK\r\n");
    EXPECT_TRUE(modem.Connected());
    EXPECT_EQ(TextOf(send(BytesOf("ath\r\n"))), "ath\r\n\r\nOK\r\n");
    EXPECT_FALSE(modem.Connected());
    EXPECT_THAT(modem.commands, ElementsAre("atdt0815", "+++", "ath"));
}

TEST(SimulatorServers, TcpDeliversSplitRepliesAndTakesANewConnectionAfterADisconnect) {
    HeadEnd headEnd;
    headEnd.AddUnit(1);
    // The faults are used up in the order of injection, one for each request: the first connection
    // is dropped without an answer, the second gets its reply in pieces.
    headEnd.Inject(Fault::Disconnect);
    headEnd.Inject(Fault::SplitReply);
    const TcpServer server(headEnd);
    for (const Bytes& expected : {Bytes{}, kIdentity}) {
        QTcpSocket socket;
        socket.connectToHost(QString::fromStdString(server.Address()), TcpServer::kPort);
        ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
        EXPECT_EQ(Identify(socket), expected);
    }
    EXPECT_EQ(server.ConnectionsAccepted(), 2);
}

TEST(SimulatorServers, TheProgramServesThePtyItNamesAndEndsOnASignal) {
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/../bin/nexo-sim", {});
    ASSERT_TRUE(program.waitForReadyRead(kPatienceMs));
    // Trimming takes off the line end, which would otherwise become part of the device path.
    const QString firstLine = program.readLine().trimmed();
    ASSERT_TRUE(firstLine.startsWith("pty: "));

    // The port closes at the end of each turn, so the second turn shows that the program outlives
    // a client that leaves.
    for (int opening = 0; opening < 2; ++opening) {
        QSerialPort port(firstLine.mid(5));
        ASSERT_TRUE(port.open(QIODevice::ReadWrite));
        EXPECT_EQ(Identify(port), kIdentity);
    }
    kill(program.processId(), SIGINT);
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    // Without a handler of its own the signal would kill the program, which QProcess reports as a
    // crash and not as a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace nexo::sim
