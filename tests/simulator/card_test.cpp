/*
 * Sends requests to a simulated card and compares its replies byte by byte. The helpers put the
 * slot byte and the data into a request and return what follows the slot byte of the reply: groups
 * travel behind a length byte, table blocks and XML text in front of a CRC. The card keeps what
 * earlier requests wrote, so the order of the calls within a test matters. Table blocks also
 * depend on each other through their chained CRC, which is kept apart for requests and replies.
 */
#include "simulator/card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nexo::sim {
namespace {

using testing::HasSubstr;

// The reply's data after the slot byte.
Bytes Ask(Card& card, int code, const Bytes& data) {
    return From(card.Answer(Request::Make(1, code, Packer().Byte(1).Add(data).Done())).data, 1);
}

// The reply is built like the request, with its length first: "02 20 07" is two bytes, the code 20
// and the value 07.
std::string Group(Card& card, std::string_view codeAndData) {
    const Bytes group = FromHex(codeAndData);
    return Hex(Ask(card, command::kParameterGroup, Packer().Byte(group.size()).Add(group).Done()));
}

// Control bit 0x80 marks a first block and starts the CRC at 0. Otherwise the CRC runs on from
// chain, which is updated here, so blocks must be built in the order in which they are sent. The
// CRC also covers a length byte that the returned block lacks: 128 data bytes count as 131, with
// the control byte and the CRC itself.
Bytes TableBlock(int control, const Bytes& data, std::uint16_t& chain) {
    chain =
        TableCrc(Packer().Byte(data.size() + 3).Byte(control).Add(data).Done(), control & 0x80 ? 0 : chain);
    return Packer().Byte(control).Add(data).Word(chain).Done();
}

// The last four bytes of the reply are its CRC and are cut off unchecked, so the reply must have
// at least four.
std::string Xml(Card& card, const Bytes& text) {
    const Bytes reply = Ask(card, command::kXmlBlock, Packer().Add(text).Long(XmlCrc(text)).Done());
    return {reply.begin(), reply.end() - 4};
}

TEST(SimulatedCard, CrcsGiveTheirCheckValues) {
    EXPECT_EQ(TableCrc(BytesOf("123456789")), 0xD52E);
    // The second argument is the CRC so far, which is what lets a table be checked across its
    // blocks.
    EXPECT_EQ(TableCrc(BytesOf("c"), TableCrc(BytesOf("ab"))), 0xE326);
    EXPECT_EQ(XmlCrc(BytesOf("123456789")), 0xCBF43926);
}

TEST(SimulatedCard, GivesGroupsBackInTheLayoutOfTheReply) {
    struct Case {
        int type;
        std::vector<const char*> writes;
        const char* read;
        const char* reply;
    };
    // A group never written reads as zeros (36) or as its bare code and index (6A 80). In the last
    // case the eleven bytes come back spread out: eight, a gap of eight zeros, the other three and
    // two zeros, which with the code makes 22 or 0x16.
    const Case cases[] = {
        {112, {}, "36", "05 36 00 00 00 00"},
        {211, {"21 07"}, "20", "02 20 07"},
        {131, {"23 01 0A 0B", "23 02 0C 0D"}, "22 01", "04 22 01 0A 0B"},
        {118, {"6B 00 01 00 64", "6B 80 01 00 65"}, "6A 00", "05 6A 00 01 00 64"},
        {118, {"6B 00 01 00 64"}, "6A 80", "03 6A 80 00"},
        {211,
         {"91 01 02 03 04 05 06 07 08 09 0A 0B"},
         "92",
         "16 92 01 02 03 04 05 06 07 08 00 00 00 00 00 00 00 00 09 0A 0B 00 00"},
    };
    for (const Case& each : cases) {
        Card card(each.type, kCurrentCardFirmware, 0);
        for (const char* write : each.writes)
            Group(card, write);
        EXPECT_EQ(Group(card, each.read), each.reply);
    }
}

TEST(SimulatedCard, ReportsServicesAndLogbookInPages) {
    Card card(118, kCurrentCardFirmware, 0);
    for (int id = 1; id <= 9; ++id)
        card.inputs[0].services.push_back(Service::Radio(id, "FM", id * 0x100));
    card.logbook = {{0, 1}, {0, 2}, {1246382666, 5, {1, 2, 3}}};

    EXPECT_EQ(Group(card, "60 01"), "05 60 01 09 00 09");
    EXPECT_EQ(Group(card, "62 00 00 09"), "06 62 00 00 09 46 4D");
    EXPECT_EQ(Group(card, "64 00 00 02"), "0E 64 00 00 02 03 00 02 00 00 02 01 04 02 01");
    // Page 1 starts at the third entry, since this card gives two entries of eight bytes a page;
    // the absent fourth is filled with zeros. In the time, 8B 0D is 17:24:26 as five bits of
    // hours, six of minutes and five of seconds halved.
    EXPECT_EQ(Group(card, "70 00 01"), "13 70 00 01 D6 E4 8B 0D 05 01 02 03 00 00 00 00 00 00 00 00");
    card.inputs[0].ready = false;
    EXPECT_EQ(Group(card, "60 00"), "02 FF 00");
}

TEST(SimulatedCard, KeepsATableOfSeveralBlocksAlthoughBlocksComeTwice) {
    Card card(193, kCurrentCardFirmware, 0);
    // Four bytes and 140 make 144 or 0x90, the length after 82 81; three more make the 0x93 of the
    // header. The whole table is 151 bytes, so it needs a block of 128 and one of 23.
    const Bytes pids = Packer().Add(FromHex("02 03 00 46")).Add(Bytes(140, 0x11)).Done();
    const Bytes table = Packer().Add(FromHex("03 00 00 93 82 81 90")).Add(pids).Done();
    std::uint16_t chain = 0;
    const auto send = [&](const Bytes& block) { return Ask(card, command::kTableBlock, block); };

    send(TableBlock(0x83, From(table, 0, 128), chain));
    const Bytes second = TableBlock(0x03, From(table, 128), chain);
    // The same bytes go out twice, as after a lost reply. The card must answer alike and must not
    // store the table a second time.
    EXPECT_EQ(send(second), send(second));
    EXPECT_EQ(card.tables.written, std::vector<Bytes>{table});
    EXPECT_EQ(send(FromHex("03 01 00 00")), Bytes{}) << "a block with a wrong CRC is refused";

    std::uint16_t replyChain = 0;
    // Replies have a chain of their own, starting anew with their first block.
    const Bytes first = send(TableBlock(0x81, FromHex("03 00 00 04 82 02 02 03"), chain));
    EXPECT_EQ(first, TableBlock(0x83, From(table, 0, 128), replyChain));
    const Bytes rest = TableBlock(0x03, From(table, 128), replyChain);
    // A reply block is one control byte, 128 data bytes and the CRC, so offset 129 picks out the
    // CRC. Returning it acknowledges the block and fetches the next.
    EXPECT_EQ(send(TableBlock(0x0C, From(first, 129), chain)), rest);
    // With zeros in place of that CRC the card gives its last block once more instead of moving
    // on.
    EXPECT_EQ(send(TableBlock(0x04, {0, 0}, chain)), rest);
}

TEST(SimulatedCard, KeepsXmlBySectionAndNumber) {
    Card card(200, kCurrentCardFirmware, 0);
    // Long enough to push both the written document and the answer past one block of 128 bytes.
    const std::string name(100, 'n');
    const Bytes document =
        BytesOf("<?xml?>\n<write>\n<input num=\"2\">\n<tp_name>" + name + "</tp_name>\n</input>\n</write>\n");
    Xml(card, From(document, 0, 128));
    EXPECT_EQ(Xml(card, From(document, 128)), std::string(1, '\0'));

    std::string answer = Xml(card, BytesOf("<?xml?>\n<read>\n<input num=\"2\">\n</input>\n</read>\n"));
    const std::string rest = Xml(card, {0});
    // A single byte 0 asks for the next block, a 1 for the last one again.
    EXPECT_EQ(Xml(card, {1}), rest);
    EXPECT_THAT(answer + rest,
                HasSubstr("<read>\n<input num=\"2\">\n<tp_name>" + name + "</tp_name>\n</input>\n</read>"));
    EXPECT_FALSE(card.xml.sections.contains({"input", 1}));
}

}  // namespace
}  // namespace nexo::sim
