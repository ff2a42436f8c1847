/*
 * Sends raw frames to a simulated head end through its serial, USB and network endpoints and
 * checks the frames that come back. The fixture holds one unit at address 1 with a card of type
 * 112, and a serial line bound to that head end. What a request changes, such as a login, a line
 * speed or a used-up fault, lasts for the rest of the test, so the steps of each test build on one
 * another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/endpoint.h"

namespace nexo::sim {
namespace {

using testing::ElementsAre;

// Joins the chunks of the reply, so the way it was cut up is lost; silence gives an empty string.
std::string Send(Endpoint& endpoint, const Bytes& request) {
    Packer reply;
    for (const Chunk& chunk : endpoint.Write(request))
        reply.Add(chunk.bytes);
    return Hex(reply.Done());
}

class SimulatedHeadEnd : public testing::Test {
protected:
    SimulatedHeadEnd() { headEnd.AddUnit(1, UnitKind::Lisse).Insert(0, 112, {0x12, 0x34}); }

    // The length 03 counts the address, the command and the checksum. The checksum brings the sum
    // from the length on to 0 modulo 256: 03 + 01 + 40 is 44, and BC completes it to 100.
    const Bytes identify = FromHex("55 AA 03 01 40 BC");
    const std::string identity = "AA 55 06 01 40 00 60 05 54";
    // Must stay in front of the line, which refers to it: members are built in this order and
    // destroyed in reverse.
    HeadEnd headEnd;
    SerialEndpoint line{headEnd};
};

TEST_F(SimulatedHeadEnd, AnswersOnlyIntactFramesToItsDevicesHoweverTheyAreCut) {
    // A stray byte and a doubled 55 come before the real header, and the frame breaks off after
    // its length. The endpoint has to keep the beginning until the next write.
    EXPECT_EQ(Send(line, FromHex("00 55 55 AA 03")), "");
    EXPECT_EQ(Send(line, FromHex("01 40 BC")), identity);
    EXPECT_EQ(Send(line, FromHex("55 AA 03 01 40 BD")), "");
    EXPECT_EQ(Send(line, FromHex("55 AA 03 02 40 BB")), "");
    EXPECT_EQ(Send(line, FromHex("55 AA 05 01 E6 14 01 FF")), "AA 55 0A 01 E6 00 01 70 12 34 41 00 17");
    // The second 0x40 is the frame with the wrong checksum BD: it is logged although it got no
    // answer.
    EXPECT_THAT(headEnd.log.Commands({.address = 1}), ElementsAre(0x40, 0x40, 0xE6));
    EXPECT_EQ(headEnd.log.Count({.slot = 0}), 1);
}

// The reply keeps address 0 in its head and gives the real address, 01, as data. With a second
// device present nobody answers.
TEST_F(SimulatedHeadEnd, AddressZeroReachesASingleDeviceOnly) {
    const Bytes readAddress = FromHex("55 AA 03 00 10 ED");
    EXPECT_EQ(Send(line, readAddress), "AA 55 05 00 10 00 01 EA");
    headEnd.AddSplitter(31);
    EXPECT_EQ(Send(line, readAddress), "");
}

TEST_F(SimulatedHeadEnd, AFaultHitsOnlyTheRequestsItsRuleNames) {
    headEnd.Inject(Fault::Busy).On({.command = command::kIdentify}).After(1).Times(2);
    const std::string busy = "AA 55 04 01 40 02 B9";
    // The rule names another command, so this request does not use up the one that After(1) lets
    // pass.
    Send(line, Request::Make(1, command::kReadVersion).bytes);
    for (const std::string& expected : {identity, busy, busy, identity})
        EXPECT_EQ(Send(line, identify), expected);
}

TEST_F(SimulatedHeadEnd, AUnitSwitchedToAnotherSpeedIsDeafAtTheOldOne) {
    line.baudRate = 19200;
    // The request itself still arrives at 19200; from then on the unit hears 115200 only.
    Send(line, Request::Make(1, command::kWriteSettings, {6, 0}).bytes);
    EXPECT_EQ(Send(line, identify), "");
    line.baudRate = 115200;
    EXPECT_EQ(Send(line, identify), identity);
}

TEST_F(SimulatedHeadEnd, ALongReplyComesInWholeReports) {
    HidEndpoint usb(headEnd);
    // The length 0x20 plus the three bytes up to it makes a frame of 35 bytes. The three that do
    // not fit into the first report still take a full second one.
    const Chunks reports = usb.Write(Slice(Request::Make(1, command::kReadParameters, {1}).bytes, 0, 32));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Hex(Slice(reports[0].bytes, 0, 8)), "AA 55 20 01 00 00 01 70");
    EXPECT_EQ(reports[1].bytes.size(), 32u);
}

TEST_F(SimulatedHeadEnd, AKobo4ServesDevicesAndFilesOnlyAfterTheLogin) {
    const NetworkService& service = headEnd.AddController(4).network;
    NetworkEndpoint socket(headEnd);
    const auto ask = [&](int code, const Packer& data) {
        return FromHex(Send(socket, Request::Make(kControllerAddress, code, data.Done()).bytes));
    };
    ask(command::kLogin, Packer().Field("admin", 15).Field("wrong", 38));
    EXPECT_EQ(Send(socket, identify), "");
    ask(command::kLogin, Packer().Field("admin", 15).Field("secret", 38));
    EXPECT_EQ(Send(socket, identify), identity);

    // The announced size, 1019, is one block of 1017 bytes and two more. Of the second block the
    // service therefore keeps just "ok" and drops the rest of the text.
    ask(command::kOpenFile, Packer().Byte(1).Number(1019, 3).CountedText("a.txt"));
    ask(command::kExportBlock, Packer().Number(0, 3).Field("first", 1017));
    // An exported block is acknowledged with the status alone.
    EXPECT_EQ(Hex(ask(command::kExportBlock, Packer().Number(1017, 3).Field("ok, and what was left", 1017))),
              "AA 55 04 F2 DB 00 2F");
    EXPECT_EQ(service.files.at("a.txt"), Packer().Field("first", 1017).Text("ok").Done());

    const Bytes block = ask(command::kImportBlock, Packer().Number(1017, 3));
    // Six bytes up to the status, three of offset, 1017 of data and the checksum. The offset comes
    // back as 00 03 F9, and the data after "ok" is filled with zeros.
    EXPECT_EQ(block.size(), 1027u);
    EXPECT_EQ(Hex(Slice(block, 0, 12)), "AA 55 F8 F2 DA 00 00 03 F9 6F 6B 00");
}

}  // namespace
}  // namespace nexo::sim
