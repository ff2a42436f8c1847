/*
 * Runs XML transfers against a simulated head end and checks both the project data and the logged
 * requests. A transfer raises the bus speed, exchanges blocks that each carry a CRC, and lowers
 * the speed again. Scripted replies and injected faults break chosen blocks, while the prompter
 * supplies the user's answers and records the messages shown. Reads must either store a complete
 * table or leave the project as it was.
 */
#include "core/exchange/xml/xml_transfer.h"

#include "core/byte_writer.h"
#include "core/exchange/bus_speed.h"
#include "core/project/card_stream_record.h"
#include "platform/crc32.h"
#include "support/fixture.h"
#include "support/transcoder_sample.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum XmlDirection;

// Its slot number is 3, the 03 that leads the block data expected below.
constexpr SlotId kSlot{0, 2};
constexpr XmlSectionId kFirstInput{XmlSection::Input, 0};
const sim::Match kXmlBlocks{.command = sim::command::kXmlBlock};
const sim::Match kSpeedSwitches{.command = 0xF1};
const QString kInvalid = "The received configuration table is invalid?";

// The CRC-32 covers the text alone, without the slot number before it, and goes out high byte
// first.
Bytes ReplyData(std::string_view text) {
    return ByteWriter().U8(kSlot.SlotNumber()).Text(text).Be32(Crc32(AsBytes(text))).Take();
}

class XmlTransfer : public Fixture {
protected:
    sim::Card& card = AddCard(kSlot, 200);
};

TEST_F(XmlTransfer, EveryTypeReadsBackWhatWasProgrammed) {
    for (CardTypeCode type = 198; type <= 206; ++type) {
        // Spreads the nine types over two buses without sharing a slot: 198 gets {1, 0}, 199 gets
        // {2, 0} and 206 gets {1, 4}.
        const SlotId slot{1 + type % 2, (type - 198) / 2};
        AddCard(slot, type);
        FillTranscoder(project, slot, type);
        const ProjectData programmed = project;
        ASSERT_TRUE(WriteXmlCardConfiguration(link, slot, progress).Ok());

        // Everything but the card type is wiped, so the comparison below can only succeed with
        // data that came back from the card.
        project.Card(slot) = {.cardType = type};
        project.cardStreams.Clear(slot);
        ASSERT_TRUE(ReadXmlCardConfiguration(link, slot, progress).Ok());
        EXPECT_TRUE(SameBytes(project.Card(slot), programmed.Card(slot))) << int{type};
        EXPECT_TRUE(SameBytes(project.Stream(slot), programmed.Stream(slot))) << int{type};
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(XmlTransfer, TheBarStepsOnceForEachSectionBothWays) {
    const SlotId slot{1, 0};
    AddCard(slot, 202);
    FillTranscoder(project, slot, 202);
    for (const auto transfer : {&WriteXmlCardConfiguration, &ReadXmlCardConfiguration}) {
        progress.Start(100, 10);
        // Both directions share one progress object; without this the second pass would still hold
        // the positions of the first.
        progress.positions.clear();
        ASSERT_TRUE(transfer(link, slot, progress).Ok());
        EXPECT_THAT(progress.positions, ElementsAre(10, 20, 30, 40, 50, 60, 70, 80)) << "2 inputs, 2 "
                                                                                        "modulators, 2 "
                                                                                        "decoders, 2 CAMs";
    }
}

TEST_F(XmlTransfer, TheBusIsFastOnlyForTheTransferEvenWhenThatFails) {
    headEnd.Inject(sim::Fault::BadCrc).On(kXmlBlocks);
    EXPECT_TRUE(WriteXmlCardConfiguration(link, kSlot, progress).Failed());
    // The second 0xF1 is the switch back. It must follow the failed block 0x05, or the bus would
    // stay fast after the error.
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(0xE6, 0xF1, 0x05, 0xF1));
    EXPECT_EQ(headEnd.log.Find(kSpeedSwitches).front().data, Hex("06 00"));
    EXPECT_EQ(headEnd.log.Last(kSpeedSwitches).data, Hex("00 00"));
    EXPECT_EQ(link.baudRate, 19200);
}

TEST_F(XmlTransfer, ANetworkControllerSwitchesOnlyFromItsVersion24On) {
    sim::Controller& controller = AddNetworkController();
    // One step below the limit: the call still succeeds but sends nothing, so link.baudRate is
    // what tells whether the bus became fast.
    controller.firmware = {0x01, 0x23};
    EXPECT_TRUE(SetBusBaudRate(link, 0, BusSpeed::Fast).Ok());
    EXPECT_EQ(headEnd.log.Count(kSpeedSwitches), 0);
    EXPECT_EQ(link.baudRate, 19200);

    controller.firmware = {0x01, 0x24};
    EXPECT_TRUE(SetBusBaudRate(link, 0, BusSpeed::Fast).Ok());
    EXPECT_EQ(headEnd.log.Last({.command = 0xF1, .address = kControllerAddress}).data, Hex("02 00"));
    EXPECT_EQ(link.baudRate, 115200);
}

TEST_F(XmlTransfer, TestFilesGoUnchangedInBlocksOf128) {
    EXPECT_TRUE(SendXmlTestFile(link, kSlot).Is(CommandResult::Cancelled));

    // The first file has 137 bytes and makes two blocks, 128 spaces and then the nine digits. The
    // second is one byte over the size limit.
    prompter.files = {WriteFile("a.xml", std::string(128, ' ') + "123456789"),
                      WriteFile("large.xml", std::string(kMaxXmlSize + 1, ' '))};
    EXPECT_TRUE(SendXmlTestFile(link, kSlot).Ok());
    // The digits are followed by CB F4 39 26, the CRC-32 of "123456789" alone: each block has its
    // own checksum, not one running over the file.
    EXPECT_THAT(headEnd.log.Hex(kXmlBlocks).at(1),
                testing::StartsWith("55 AA 12 01 05 E8 03 31 32 33 34 35 36 37 38 39 CB F4 39 26"));

    EXPECT_TRUE(SendXmlTestFile(link, kSlot).Is(CommandResult::Failure));
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("a.xml"));
    // Still the two blocks of the first file, so the oversized one was refused before anything was
    // sent.
    EXPECT_EQ(headEnd.log.Count(kXmlBlocks), 2);
}

TEST_F(XmlTransfer, ARefusedBlockIsRepeatedAndADamagedReplyRestartsTheDocument) {
    // The second block is refused once with code 1, then the reply to its repetition is damaged.
    // Both questions are answered with Yes.
    headEnd.Script(kXmlBlocks, sim::Reply{.data = ReplyData("\x01")}).After(1).Times(1);
    headEnd.Inject(sim::Fault::BadCrc).On(kXmlBlocks).After(2);
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(TransferCardXml(link, kSlot, Write, kFirstInput).Ok());

    const std::vector<std::string> sent = headEnd.log.Hex(kXmlBlocks);
    // A refusal repeats just that block, whereas a damaged reply starts again from the first one.
    EXPECT_EQ(sent.at(2), sent.at(1));
    EXPECT_EQ(sent.at(3), sent.at(0));
    EXPECT_EQ(prompter.messages.at(0).caption, "Card answer != 0x00");
    EXPECT_EQ(prompter.messages.at(1).caption, "CRC-Error!");
}

TEST_F(XmlTransfer, ADamagedPieceOfTheAnswerIsAskedForAgain) {
    // The card counts its sections from 1, so index 0 of kFirstInput is input 1 here.
    card.xml.sections[{"input", 1}] = std::string(300, ' ') + "<freq>1500</freq>";
    headEnd.Inject(sim::Fault::BadCrc).On(kXmlBlocks).After(1);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(TransferCardXml(link, kSlot, Read, kFirstInput).Ok());
    EXPECT_EQ(project.Card(kSlot).inputFrequencyA.ToInt(), 1500);

    const std::vector<sim::Request> sent = headEnd.log.Find(kXmlBlocks);
    // A poll is the slot number, one code byte and the CRC-32 of that byte. Code 00 asks for the
    // next piece, 01 for the damaged one again; then polling goes on with 00.
    EXPECT_EQ(sent.at(1).data, Hex("03 00 D2 02 EF 8D"));
    EXPECT_EQ(sent.at(2).data, Hex("03 01 A5 05 DF 1B"));
    EXPECT_EQ(sent.at(3).data, sent.at(1).data);
}

// The poll carries no offset: sent again after its reply was lost, it makes the card skip a piece, so the
// answer lacks one. A lost middle piece would leave a text that still ends right; a lost last one leaves
// only the card's acknowledgement that nothing is left.
TEST_F(XmlTransfer, AReadWhosePollReplyWasLostFailsAndSaysSo) {
    for (const int lostPoll : {1, 2}) {
        SCOPED_TRACE(lostPoll);
        prompter.messages.clear();
        card.xml.sections[{"input", 1}] = std::string(200, ' ') + "<freq>1500</freq>";
        // A value unlike the card's 1500, to show that the incomplete answer is not stored.
        project.Card(kSlot).inputFrequencyA = Bcd4::FromInt(700);
        headEnd.Inject(sim::Fault::LostReply).On(kXmlBlocks).After(lostPoll).Times(1);
        EXPECT_TRUE(TransferCardXml(link, kSlot, Read, kFirstInput).Is(CommandResult::Failure));
        EXPECT_THAT(prompter.Shown(), ElementsAre("A reply of the card was lost on the line: the received "
                                                  "configuration table is incomplete!"));
        EXPECT_EQ(project.Card(kSlot).inputFrequencyA.ToInt(), 700);
    }
}

TEST_F(XmlTransfer, UselessAnswersFailAndStoreNothing) {
    // The zero byte is built as a std::string because a "\0" literal would turn into an empty
    // string_view, the same as the "empty for ever" case. The last two replies carry a valid CRC
    // but never end the answer, so the read has to give up by itself.
    const std::pair<const char*, Bytes> cases[] = {
        {"only an acknowledgement", ReplyData(std::string(1, '\0'))},
        {"no declaration", ReplyData("<read><input num=1></input></read>")},
        {"shorter than a CRC", Hex("03 01 02")},
        {"empty for ever", ReplyData("")},
        {"without an end", ReplyData(std::string(128, 'x'))},
    };
    // A marker that has to survive all five cases.
    project.Card(kSlot).tsIdA = 7;
    for (const auto& [name, data] : cases) {
        prompter.messages.clear();
        headEnd.Script(kXmlBlocks, sim::Reply{.data = data});
        EXPECT_TRUE(TransferCardXml(link, kSlot, Read, kFirstInput).Is(CommandResult::Failure)) << name;
        EXPECT_THAT(prompter.Shown(), ElementsAre(kInvalid)) << name;
    }
    EXPECT_EQ(project.Card(kSlot).tsIdA, 7);
}

}  // namespace
}  // namespace nexo
