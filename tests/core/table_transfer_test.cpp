/*
 * Checks how a table travels between program and card: it is cut into blocks, each is protected by
 * a checksum, and damaged ones are asked for again. A simulated card answers, and the tests look
 * at its log of requests, at the tables it received, and at what arrived in the live data. The
 * last two tests cover answers that are refused and a table that is too large to be sent at all.
 */
#include "core/exchange/tables/table_transfer.h"

#include "core/project/card_stream_record.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr SlotId kSlot{0, 2};

class TableTransfer : public Fixture {
protected:
    // Returns the control byte of each table request, which is the second byte of its data. The
    // log is emptied afterwards, so each call shows just the requests since the one before.
    std::vector<int> Controls() {
        std::vector<int> controls;
        for (const sim::Request& request : headEnd.log.Find({.command = 4}))
            controls.push_back(request.data.at(1));
        headEnd.log.Clear();
        return controls;
    }

    CommandResult ReadLogbook(int entries) {
        // Fills the logbook in the simulated card, not in the program; the read then has to bring
        // the entries into the live data.
        card.logbook.assign(entries, {.code = 7});
        return ReadTable(link, kSlot, TableClass::Status, {TableTag::Logbook});
    }

    sim::Card& card = AddCard(kSlot, 248);
};

TEST_F(TableTransfer, CrcHasNoAppendedZerosAndChains) {
    EXPECT_EQ(Crc16(AsBytes("abc")), 0xE326);
    // Passing the first result on as the start value gives the checksum of the undivided text
    // 123456789.
    EXPECT_EQ(Crc16(AsBytes("6789"), Crc16(AsBytes("12345"))), 0xD52E);
}

TEST_F(TableTransfer, WritesInBlocksOf128Bytes) {
    ASSERT_TRUE(WriteTable(link, kSlot, TableClass::Command, {TableTag::Restart}).Ok());
    // The class, a length of 2 in three bytes, then the record: its tag and a data length of 0.
    EXPECT_THAT(card.tables.written, ElementsAre(Hex("06 000002 05 00")));
    EXPECT_EQ(card.restarts, 1);
    Controls();

    // With the two-byte record that deletes the logbook, and then with a three-byte one: 128 and 129 bytes.
    live.dataRateLists[0].pids.assign(58, 0x100);
    TableItem items[] = {
        OfInput(TableTag::DataRates, 0), OfInput(TableTag::DataRates, 1), {TableTag::Logbook}};
    ASSERT_TRUE(WriteTable(link, kSlot, TableClass::Status, items).Ok());
    EXPECT_THAT(Controls(), ElementsAre(0x83));
    items[2] = OfInput(TableTag::DataRates, 2);
    ASSERT_TRUE(WriteTable(link, kSlot, TableClass::Status, items).Ok());
    EXPECT_THAT(Controls(), ElementsAre(0x83, 0x03));
    EXPECT_EQ(card.tables.written.back().size(), 129u);
    EXPECT_EQ(card.inputs[0].measuredPids, std::vector(58, 0x100));
}

TEST_F(TableTransfer, ADamagedBlockIsAskedForUpToSixTimes) {
    // The first request succeeds and the next five answers are damaged. 0x0C asks for the next
    // block and 4 for the same one again, so the fifth 4 brings the block and the last 0x0C moves
    // on.
    headEnd.Inject(sim::Fault::BadCrc).On({.command = 4}).After(1).Times(5);
    ASSERT_TRUE(ReadLogbook(40).Ok());
    EXPECT_THAT(Controls(), ElementsAre(0x81, 0x0C, 4, 4, 4, 4, 4, 0x0C));
    EXPECT_EQ(live.logbook.size(), 40u);
    EXPECT_TRUE(prompter.messages.empty());

    // Six failures end the read, with no message beyond those of the exchanges, of which there are none.
    headEnd.Inject(sim::Fault::BadCrc).On({.command = 4}).After(1).Times(6);
    EXPECT_TRUE(ReadLogbook(20).Failed());
    EXPECT_THAT(Controls(), ElementsAre(0x81, 0x0C, 4, 4, 4, 4, 4));
    // The 40 entries of the earlier read stay, since a read that failed must not replace them with
    // part of a table.
    EXPECT_EQ(live.logbook.size(), 40u);
    EXPECT_TRUE(prompter.messages.empty());
}

// Too short to announce a size, too large, or not parsed: said. A table whose next blocks never come right is
// only not read, as with six bad blocks.
TEST_F(TableTransfer, RefusesAnswersThatAreNoTable) {
    // The third announces 0x7CFD, or 31997 bytes, and the last 256 bytes of which none follow.
    // Only that one fails without a message.
    for (const auto& [reply, said] : {std::pair{"03", true},
                                      {"03 83 0200 0000", true},
                                      {"03 83 02 007CFD 0000", true},
                                      {"03 83 02 000003 02 0C 00 0000", true},
                                      {"03 83 02 000100 0000", false}}) {
        prompter.messages.clear();
        headEnd.Script({.command = 4}, sim::Reply::Data(Hex(reply)));
        EXPECT_TRUE(ReadStatusTable(link, kSlot).Failed()) << reply;
        EXPECT_EQ(prompter.Shown(),
                  said ? QStringList{"The received configuration table is invalid?"} : QStringList{})
            << reply;
    }
}

TEST_F(TableTransfer, ATableThatDoesNotFitIsNotSent) {
    for (ServiceFilterRecord& filter : project.Stream(kSlot).serviceFilter[0]) {
        filter.count = 128;
        // Four filters with 128 entries of 32 components each make 16384 components.
        for (ServiceFilterEntry& entry : filter.entry)
            entry.selection.SetRaw(32);
    }
    EXPECT_TRUE(
        WriteTable(link, kSlot, TableClass::Configuration, OfOutput(TableTag::ServiceFilter, 0)).Failed());
    EXPECT_EQ(prompter.Count("too large"), 1);
    // The size is checked before the first block: nothing at all has been sent.
    EXPECT_EQ(headEnd.log.Count(), 0);
}

}  // namespace
}  // namespace nexo
