/*
 * Tests the commands for the bus controller: texts, call numbers, switching patterns, address
 * lists and the NIT tables. Most tests fill the project's record through the reference `planned`,
 * send it and look at the frame or at what the simulated controller stored; round trips then read
 * into a second record or over cleared fields. Replies that name an index are tested apart,
 * because the index in the reply decides where the data goes and has to be checked against the
 * table.
 */
#include "core/link/controller_commands.h"

#include "core/link/nit_commands.h"
#include "support/fixture.h"

namespace nexo {
namespace {

class ControllerCommands : public Fixture {
protected:
    // LEN counts all that follows it: address, command, HCHK, data and CHK, hence the 4 in the
    // sums below.
    int LastLength() const { return headEnd.log.Last().bytes[2]; }

    sim::Controller& device = AddController(BusControllerType::Kobo3);
    // A reference into the project, so a command that stores into it changes the project itself.
    BusControllerRecord& planned = project.busController;
};

TEST_F(ControllerCommands, FramesHaveTheLengthsThatTheControllerExpects) {
    BusControllerRecord read{};
    // The argument is evaluated first, so the log already ends with this command's frame. A failed
    // command gives -1, or the length of an older frame could pass for its own.
    const auto lengthOf = [&](CommandResult result) { return result.Ok() ? LastLength() : -1; };
    planned.smsNumber[0].Set("+49171");
    planned.smsNumber[1].Set("0171/123");
    planned.emailAddress[2].Set("a*b.de");

    EXPECT_EQ(lengthOf(ReadInfoText(link, read)), 3);
    EXPECT_EQ(lengthOf(ReadEmailServiceNumber(link, read)), 4);
    EXPECT_EQ(lengthOf(ReadControllerStatus(link)), 4);
    EXPECT_EQ(lengthOf(WriteInfoText(link, planned)), 4 + 1);
    // The second text is empty here and still goes as its whole field of 31 bytes, unlike the
    // first one, which stops at its NUL.
    EXPECT_EQ(lengthOf(WriteInfoTextPart(link, 1, planned)), 35);
    EXPECT_EQ(lengthOf(WriteSmsNumber(link, 0, planned)), 5 + 20);
    // Besides the index only four bytes go out, as many as there are digits before the slash; the
    // number with the plus sign above takes 20.
    EXPECT_EQ(lengthOf(WriteSmsNumber(link, 1, planned)), 5 + 4);
    EXPECT_EQ(lengthOf(WriteEmailAddress(link, 2, planned)), 5 + 7);
    EXPECT_EQ(lengthOf(WriteExternalQamList(link, 0)), 95);
    EXPECT_EQ(lengthOf(WriteNetworkName(link, 1, Hex("40 01 20"))), 21);
    EXPECT_EQ(lengthOf(WriteControllerSettings(link, {})), 24);
    // The controller type decides the size of the settings: 20 bytes for a Kobo3, 10 for a Kobo1.
    planned.controllerType = BusControllerType::Kobo1;
    EXPECT_EQ(lengthOf(WriteControllerSettings(link, {})), 14);
}

TEST_F(ControllerCommands, TextsAndPatternsComeBackWholeAndReplaceLongerOnes) {
    planned.emailServiceNumber.Set("+1234567890123456789");
    planned.emailAddress[1].Set(QString(32, 'e'));
    planned.smsNumber[2].Set("0171");
    planned.infoText1.Set("Short");
    planned.infoText2.Set(QString(30, 'i'));
    planned.switchingPattern[9][5] = {3, {}, 1439};
    ASSERT_TRUE(WriteEmailServiceNumber(link, planned).Ok() && WriteEmailAddress(link, 1, planned).Ok() &&
                WriteSmsNumber(link, 2, planned).Ok() && WriteInfoText(link, planned).Ok() &&
                WriteInfoTextPart(link, 1, planned).Ok() && WriteSwitchingPattern(link, 9, planned).Ok());
    // An entry takes four bytes, so entry 5 starts at byte 20. Its last two bytes hold 1439 with
    // the high byte first: 05 9F.
    EXPECT_EQ(sim::From(device.patterns[9], 20), Hex("03 00 05 9F"));

    // SameBytes covers the whole record, so the controller type has to agree as well.
    BusControllerRecord read{.controllerType = planned.controllerType};
    // Longer texts are left in the target on purpose: the comparison includes the bytes behind the
    // NUL, so remains of them would show.
    read.infoText1.Set("A much longer text");
    read.smsNumber[2].Set("0171999999");
    ASSERT_TRUE(ReadEmailServiceNumber(link, read).Ok() && ReadEmailAddress(link, 1, read).Ok() &&
                ReadSmsNumber(link, 2, read).Ok() && ReadInfoText(link, read).Ok() &&
                ReadInfoTextPart(link, 1, read).Ok() && ReadSwitchingPattern(link, 9, read).Ok());
    EXPECT_TRUE(SameBytes(read, planned));
}

// The SMS info text and an e-mail address go up to and with their NUL, the whole field where there is none,
// so that a shorter text ends the longer one that the controller held: 55 AA LEN F2 CMD HCHK data CHK.
TEST_F(ControllerCommands, TextsGoWithTheirNul) {
    const auto frame = [&](CommandResult result) {
        return result.Ok() ? headEnd.log.Hex().back() : std::string("failed");
    };
    // " 69 69 ...": one byte, so many times.
    const auto repeated = [](const char* byte, int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += std::string(" ") + byte;
        return bytes;
    };
    // In "Hotel", LEN 0A is 4 plus five letters and the NUL. HCHK makes the header sum to zero in
    // its low byte, 0A + F2 + E5 + 1F = 200, and CHK does the same for the data, 1FC + 04 = 200.
    const struct {
        const char* info;
        std::string frame;
    } infoTexts[] = {
        {"Hotel", "55 AA 0A F2 E5 1F 48 6F 74 65 6C 00 04"},
        {"", "55 AA 05 F2 E5 24 00 00"},
        {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "55 AA 23 F2 E5 06" + repeated("69", 30) + " 00 B2"},
    };
    for (const auto& [info, expected] : infoTexts) {
        planned.infoText1.Set(info);
        EXPECT_EQ(frame(WriteInfoText(link, planned)), expected) << info;
    }
    // A field of 31 bytes without a NUL, as an old file may hold it, goes whole and no further.
    std::ranges::fill(WritableBytesOf(planned.infoText1), Byte{'x'});
    // LEN is 23, as for the 30 letters with their NUL above: 4 + 31 either way.
    EXPECT_EQ(frame(WriteInfoText(link, planned)), "55 AA 23 F2 E5 06" + repeated("78", 31) + " 78");

    planned.emailAddress[1].Set("a@b.c");
    EXPECT_EQ(frame(WriteEmailAddress(link, 1, planned)), "55 AA 0B F2 EF 14 01 61 40 62 2E 63 00 6B");
    EXPECT_EQ(frame(WriteEmailAddress(link, 0, planned)), "55 AA 06 F2 EF 19 00 00 00");
    planned.emailAddress[2].Set(QString(32, 'e'));
    // LEN 26 is 38: 4, the index, 32 letters and the NUL.
    EXPECT_EQ(frame(WriteEmailAddress(link, 2, planned)),
              "55 AA 26 F2 EF F9 02" + repeated("65", 32) + " 00 5E");
}

// The controller writes a text over the start of its field: what comes back is the shorter text alone.
TEST_F(ControllerCommands, AShorterTextReplacesALongerOneOnTheController) {
    planned.infoText1.Set("A much longer text");
    planned.emailAddress[1].Set("someone.else@example.org");
    ASSERT_TRUE(WriteInfoText(link, planned).Ok() && WriteEmailAddress(link, 1, planned).Ok());
    planned.infoText1.Set("Hotel");
    planned.emailAddress[1].Set("a@b.c");
    ASSERT_TRUE(WriteInfoText(link, planned).Ok() && WriteEmailAddress(link, 1, planned).Ok());

    BusControllerRecord read{};
    ASSERT_TRUE(ReadInfoText(link, read).Ok() && ReadEmailAddress(link, 1, read).Ok());
    // "Hotel" and its NUL cover just "A much"; without the NUL the old text would go on behind the
    // new one.
    EXPECT_EQ(read.infoText1, "Hotel");
    EXPECT_EQ(read.emailAddress[1], "a@b.c");
}

// A call number goes where the reply says, as a switching pattern does.
TEST_F(ControllerCommands, ACallNumberIsStoredUnderTheIndexThatTheReplyNames) {
    headEnd.Script({.command = sim::command::kReadSmsNumber}, sim::Reply::Data(Hex("01 2B 34 39 31 37 31")));
    ASSERT_TRUE(ReadSmsNumber(link, 0, planned).Ok());
    // Number 0 was asked for, but the reply begins with 01, so the text belongs to number 1 and
    // number 0 stays empty.
    EXPECT_TRUE(planned.smsNumber[0].IsEmpty());
    EXPECT_EQ(planned.smsNumber[1], "+49171");
}

TEST_F(ControllerCommands, TheListsLeaveOutWhatTheProjectDoesNotUse) {
    AddUnit(BaseUnitType::Duett);
    AddUnit();
    AddUnit();
    AddSplitter();
    project.baseUnits[1].unitType = BaseUnitType::External;
    // All the card records get a type, also those beyond the slots of a Duett, so the list must go
    // by the unit type and not by the records.
    for (CardRecord& card : project.baseUnits[0].card)
        card.cardType = 112;

    ASSERT_TRUE(WriteUnitBusAddresses(link).Ok() && WriteSplitterBusAddresses(link).Ok() &&
                WriteUnitCardTypes(link, 0).Ok());
    // The place is the unit's index and the value its bus address, index + 1. The external unit
    // leaves FF in its place, and the third unit keeps address 3 and does not move up.
    EXPECT_EQ(device.unitAddresses, Hex("01 FF 03 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
    EXPECT_EQ(sim::From(device.splitterAddresses, 0, 2), Hex("1F FF"));
    EXPECT_EQ(device.cardTypes[0], Hex("70 70 00 00 00 00 00 00"));
}

TEST_F(ControllerCommands, IndicesOutsideTheTablesStoreNothingAndFail) {
    project.MarkSaved();
    // Pattern 10 of 0 to 9, with its six entries of four bytes.
    headEnd.Script({.command = sim::command::kReadPattern},
                   sim::Reply::Data(Hex("0A 01020304 00000000 00000000 00000000 00000000 00000000")));
    headEnd.Script({.command = sim::command::kReadSmsNumber}, sim::Reply::Data(Hex("03 30 31 37 31")));
    // Byte 1 of the header is the number of static entries. Blocks 0 to 13 with eight entries each
    // make 112, so 113 is one too many.
    device.nitHeader[1] = 113;

    EXPECT_TRUE(ReadSwitchingPattern(link, 0, planned).Failed());
    EXPECT_TRUE(ReadSmsNumber(link, 2, planned).Failed());
    EXPECT_TRUE(ReadNitHeader(link).Failed());
    EXPECT_TRUE(ReadNitStaticEntries(link, 14).Failed());
    EXPECT_FALSE(project.IsModified());
    // One message for each of the four refused reads.
    EXPECT_EQ(prompter.Count("invalid data"), 4);
    // A block index is no slot: the retry rules must not look for a card there.
    EXPECT_TRUE(ReadNitStaticEntries(link, 13).Ok());
}

TEST_F(ControllerCommands, TheNitTravelsInItsByteOrdersAndAnOldHeaderKeepsTheMode) {
    ProjectDataRecord& data = project.projectData;
    data.nitFlags.SetRaw(0x81);
    data.staticNitCount = 9;
    // Entry 8 is the first of block 1, as a block holds eight; likewise LCN entry 10 below opens
    // block 1 of ten entries.
    data.staticNit[8] = 0x474;
    data.nitTransponder = {3, 4};
    data.nitPid = 0x0010;
    data.networkId = 0xA1B2;
    project.lcnMode = 1;
    project.lcnTable.resize(11);
    project.lcnTable[10] = {.type = 2, .onId = 1, .tsId = 0x0453, .serviceId = 0x2B66, .lcn = 5};
    ASSERT_TRUE(WriteNitHeader(link).Ok() && WriteNitStaticEntries(link, 1).Ok() &&
                WriteNitLcnEntries(link, 1).Ok());
    // PID and network ID go high byte first; 0B is the number of LCN entries, and the 01 after it
    // is the mode.
    EXPECT_EQ(device.nitHeader, Hex("81 09 03 04 0010 A1B2 0B 01 00"));
    EXPECT_EQ(sim::From(device.staticNit[1], 0, 4), Hex("0474 0000"));
    // LCN entries go low byte first, unlike the other two tables: 0x0453 becomes 53 04. LCN 5 and
    // type 2 share the fourth word, 05 80, and the last two bytes already belong to the next
    // entry.
    EXPECT_EQ(sim::From(device.lcn[1], 0, 10), Hex("0100 5304 662B 0580 0000"));

    const ProjectDataRecord written = data;
    data.networkId = 0;
    data.staticNit[8] = 0;
    project.lcnTable.clear();
    // Nine bytes still include the number of LCN entries but not the mode, so the read must leave
    // the project's mode at 1.
    device.nitHeader.resize(9);
    ASSERT_TRUE(ReadNitHeader(link).Ok() && ReadNitStaticEntries(link, 1).Ok() &&
                ReadNitLcnEntries(link, 1).Ok());
    EXPECT_TRUE(SameBytes(data, written));
    EXPECT_EQ(project.lcnMode, 1);
    ASSERT_EQ(project.lcnTable.size(), 11u);
    EXPECT_EQ(project.lcnTable[10].serviceId, 0x2B66);
}

}  // namespace
}  // namespace nexo
