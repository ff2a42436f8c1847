/*
 * Checks the binary configuration tables: a head with class and length, then records of tag,
 * length and value. Tests build records from a slot and compare them byte by byte, parse tables
 * and look at what was stored, or do both in turn. A build may itself settle fields of the
 * project's records, and a parse has to check a whole table before it stores anything, which
 * several tests rely on. Numbers are big-endian in the table and little-endian in the records, and
 * inputs and outputs count from 1 in the table but from 0 in the code.
 */
#include "core/exchange/tables/config_table.h"

#include "core/byte_writer.h"
#include "core/project/card_stream_record.h"
#include "support/fixture.h"
#include "support/mutation.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr SlotId kSlot{1, 2};

// Writes the four bytes of the head: class 3, then the length of the records in three bytes. Six
// bytes of records give 03 000006.
Bytes Table(ByteView records) {
    return ByteWriter().U8(3).Be24(records.size()).Append(records).Take();
}

// For values that may exceed 127 bytes, where one length byte is no longer enough. A value of 2004
// bytes gets the length 82 07 D4.
Bytes LongRecord(TableTag tag, const ByteWriter& value) {
    return ByteWriter().U8(Byte(tag)).Append(EncodeBerLength(value.Size())).Append(value.View()).Take();
}

// Wraps building and parsing for one slot, so that the tests see only records without the table's
// head.
class ConfigTable : public Fixture {
protected:
    // Builds the table for one item and checks the size in its head. One item can still give
    // several records, for example a service filter for each of the four inputs of an output.
    Bytes Records(TableItem item) {
        const Bytes table = BuildConfigTable(project, live, kSlot, TableClass::Configuration, {&item, 1});
        EXPECT_EQ(ConfigTableSize(table), table.size());
        return {table.begin() + kTableHeadSize, table.end()};
    }
    // An empty result means that the table was refused. The scope limits what is stored of the
    // outputs; by default that is everything.
    std::optional<ParsedTable> Parse(ByteView records, OutputScope scope = OutputScope::Everything) {
        return ParseConfigTable(project, live, kSlot, Table(records), scope);
    }

    // Offsets and bytes, so that these tests don't depend on the field names that the codecs use.
    static void Poke(auto& record, std::size_t offset, const char* hex) {
        // Nothing checks the range here: the offset and the bytes have to stay inside the record.
        std::ranges::copy(Hex(hex), WritableBytesOf(record).begin() + offset);
    }

    CardRecord& card = project.Card(kSlot);
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(ConfigTable, LengthsAndRequests) {
    // Up to 127 the length is a single byte. Above that the first byte is 0x80 plus the number of
    // length bytes that follow, so 300, or 0x012C, becomes 82 01 2C.
    EXPECT_EQ(EncodeBerLength(127), Hex("7F"));
    EXPECT_EQ(EncodeBerLength(128), Hex("81 80"));
    EXPECT_EQ(EncodeBerLength(300), Hex("82 01 2C"));
    EXPECT_EQ(EncodeBerLength(70000), Hex("83 01 11 70"));

    // A request is a table of class 2 with one record that names what is wanted. Input 2 goes out
    // as 03, and an item without input or output has an empty value.
    const auto request = [&](TableItem item) { return BuildTableRequest(live, TableClass::Status, item); };
    EXPECT_EQ(request({TableTag::CardStatus}), Hex("02 000002 02 00"));
    EXPECT_EQ(request(OfInput(TableTag::SignalQuality, 2)), Hex("02 000003 43 01 03"));
    EXPECT_EQ(request(OfOutput(TableTag::Encoder, 0)), Hex("02 000003 50 01 01"));
    EXPECT_EQ(request(OfOutput(TableTag::PidRemapsInForce, 1)), Hex("02 000004 8A 02 02 00"));
    EXPECT_EQ(request(OfInput(TableTag::ServiceInfo, 1)), Hex("02 000004 41 02 02 C0"));
    // The longer form of the service information is asked for by the last byte alone, F0 in place
    // of C0.
    live.extendedServiceInfo = true;
    EXPECT_EQ(request(OfInput(TableTag::ServiceInfo, 1)), Hex("02 000004 41 02 02 F0"));
}

TEST_F(ConfigTable, RecordsHaveTheirBytesInBothDirections) {
    // Bytes to put into a record at an offset before the build.
    struct Patch {
        std::size_t offset;
        const char* hex;
    };
    // Each row has the record's contents and the bytes they must become. In the second, the stored
    // 3704 is sent as 0437, the digits 4047 mean 4740 and become 474000 (0x73B90), and 0069 means
    // 6900 (0x1AF4). Where a row lists several records, the item covers all four inputs.
    const struct {
        CardTypeCode type;
        TableItem item;
        std::vector<Patch> inCard;
        std::vector<Patch> inStream;
        const char* record;
    } cases[] = {
        {150, {TableTag::InputSources}, {}, {{0x6C, "01"}, {0xC0, "10"}}, "10 04 01 00 00 10"},
        {156,
         {TableTag::RfOutput, 2},
         {{835, "60"}, {845, "50 00 69 40 47"}, {397, "19"}, {401, "FB"}},
         {{0x2C, "01000000 3704 0100"}},
         "45 0F 02 0437 0001 FB 0B 00073B90 1AF4 05 19"},
        {193,
         {TableTag::RfOutput, 2},
         {{835, "10"}, {401, "19"}},
         {},
         "45 0F 02 0000 0000 00 04 00000000 0000 00 19"},
        {192,
         {TableTag::RfOutput, 4},
         {},
         {{0xE0, "05"}, {0x4A8E2, "8085 1161 30 0A"}},
         "45 0F 04 0000 0000 00 05 000D1790 17DF 03 0A"},
        {251,
         {TableTag::CofdmOutput, 1},
         {{29, "40"}, {36, "4047"}, {43, "12 00 34"}, {396, "07"}},
         {},
         "4D 10 01 0000 0000 00 01 00073B90 01 02 44 03 07"},
        {196,
         {TableTag::AsiOutput, 3},
         {},
         {{0x34, "01000000 0500 0600"}, {0xD8, "0B40 0000 70940000"}},
         "46 0B 03 0005 0006 400B 00009470"},
        {200,
         {TableTag::TranscoderOutput, 3},
         {},
         {{0xD8, "01"}, {0x74500, "1247 01 02 16 00 3412"}},
         "4F 0C 03 00 01 000730A0 01 02 16 1234"},
        {150,
         {TableTag::SatelliteInput, 0, 2},
         {{833, "3612"}, {842, "5027 34"}, {1050, "4D04 0100"}},
         {{0x50, "0B01"}},
         "48 0C 02 044D 0001 010B 04D4 6B6C 34"},
        {150,
         {TableTag::SatelliteInput, 0, 3},
         {},
         {{0xA6, "0200 0300"}, {0x4A8C4, "5009 0022 56"}},
         "48 0C 03 0002 0003 0000 03B6 55F0 56"},
        {154,
         {TableTag::CableInput, 0, 1},
         {{27, "6034"}, {40, "0069 03"}},
         {},
         "49 0C 01 0000 0000 0000 0D84 1AF4 30"},
        {154,
         {TableTag::TerrestrialInput, 0, 1},
         {{27, "4047"}, {41, "18"}},
         {{0x4E, "0307"}},
         "4A 0B 01 0000 0000 0703 1284 18 00"},
        {156, {TableTag::AsiInput, 0, 1}, {}, {{0x4E, "03"}, {0x6E, "0102 0304"}}, "4B 07 01 0201 0403 0003"},
        {192,
         {TableTag::ExtensionNames, 3},
         {},
         {{0x4AA6C, "4B203231 00 41"}},
         "4E 0F 03 4B20323100 09 01 41 00 00 00 00 00 00 00 00"},
        {110,
         {TableTag::Encoder, 1},
         {},
         {{0x74B40, "53"}, {0x74B61, "5050"}, {0x74B82, "02 F0 6000 8813 8000 0101 0201 0301 0401 0001"}},
         "50 18 01 0060 02 F0 1388 0080 0101 0102 0103 0104 0100 02 5050 01 53"},
        {192,
         {TableTag::ServiceFilter, 1},
         {},
         {{0x1F8, "03 00 0500 0600 01 00 CA6D 81 00 0400 01"}},
         "81 0D 01 01 03 0005 0006 01 6DCA 81 04 01  81 08 01 02 00 0000 0000 00"
         "81 08 01 03 00 0000 0000 00  81 08 01 04 00 0000 0000 00"},
        {248,
         {TableTag::PidFilter, 2},
         {},
         {{0x42A78, "01 01 6480"}},
         "82 06 02 01 01 01 8064  82 02 02 02  82 02 02 03  82 02 02 04"},
        {248,
         {TableTag::PidRemap, 2},
         {},
         {{0x45270, "01 00 0001 0002"}},
         "83 07 02 01 01 0100 0200  83 02 02 02  83 02 02 03  83 02 02 04"},
        {248,
         {TableTag::CaSystemIds, 1},
         {},
         {{0x4A278, "00 01 050D"}, {0x4A29A, "01"}},
         "85 06 01 01 00 01 0D05  85 04 01 02 01 00  85 04 01 03 00 00  85 04 01 04 00 00"},
        {250,
         OfCam(TableTag::CamRouting, 1),
         {},
         {{0x57BAC, "80 00 0500 0600 01"}, {0x57CB8, "CA6D 01 00 0400 6600 01 64657503"}},
         "87 13 02 02 80 0005 0006 01 6DCA 01 04 0066 01 64657503"},
        {193,
         {TableTag::DataRateLimit, 2},
         {},
         {{0x7517C, "0900 0000 01000000 6400 0200 0300"}},
         "89 0A 02 0009 01 0064 0002 0003"},
    };
    for (const auto& [type, item, inCard, inStream, record] : cases) {
        SCOPED_TRACE(record);
        // Leaves only the type, which the layout depends on, and the TableParsed flag. As the flag
        // is set before the build and before the parse, it can't make the two results differ.
        const auto clear = [this, type = type] {
            card = {.cardType = type};
            Zero(stream);
            stream.flags.Set(StreamRecordFlag::TableParsed);
        };
        clear();
        for (const auto& [offset, hex] : inCard)
            Poke(card, offset, hex);
        for (const auto& [offset, hex] : inStream)
            Poke(stream, offset, hex);
        EXPECT_EQ(Records(item), Hex(record));

        // The copies are taken after the build, because building may change the records, as it
        // does with the Drop flag of service filters. Copies from before would then differ from
        // what was sent.
        const CardRecord sentCard = card;
        const auto sentStream = std::make_unique<CardStreamRecord>(stream);
        // Without this the parse would find its values already in place, and a field it forgot
        // would go unnoticed.
        clear();
        EXPECT_TRUE(Parse(Hex(record)));
        // Whole records are compared, so a parse that writes outside its own fields fails as well.
        EXPECT_TRUE(SameBytes(card, sentCard) && SameBytes(stream, *sentStream));
    }
}

TEST_F(ConfigTable, NetworkRecordListsTheOutputsOnlyForAStaticNit) {
    project.projectData.nitFlags.SetRaw(0x05);
    project.projectData.networkId = 0xF001;
    project.projectData.networkName.Set("AB");
    card.cardType = 150;
    card.programNameA.Set("One");
    card.outputFrequencyA = Bcd4::FromInt(4740);
    // For type 150 the record ends after the name and the byte that marks the NIT as static,
    // although the NIT is the same as below.
    EXPECT_EQ(Records({TableTag::Network}), Hex("20 07 02 F001 02 4142 01"));
    card.cardType = 192;
    // The list adds 19 bytes, which takes the length from 0x07 to 0x1A. It holds a DVB cable
    // delivery descriptor (0x44) of 11 bytes, in which the frequency 4740 stands as 04740000.
    EXPECT_EQ(Records({TableTag::Network}),
              Hex("20 1A 02 F001 02 4142 01 0000 0000 F00D 440B 04740000 FFF2 00 0000000F"));
    // With a dynamic NIT the last byte is 0 and the list is gone, for the same card.
    project.projectData.nitFlags.Set(NitFlag::Dynamic);
    EXPECT_EQ(Records({TableTag::Network}), Hex("20 07 02 F001 02 4142 00"));

    // The first byte of the value lands in bits 1 and 2 of the flags. There 0x05 held the 2 that
    // was sent above, and 0x0B holds the 1 of this record.
    ASSERT_TRUE(Parse(Hex("20 06 01 1234 01 58 00")));
    EXPECT_EQ(project.projectData.nitFlags.Raw(), 0x0B);
    EXPECT_EQ(project.projectData.networkName.View(), "X");
}

TEST_F(ConfigTable, SiConfigurationFollowsTheProjectsNit) {
    project.projectData.nitPid = 0x20;
    project.projectData.nitTransponder.card = 0x81;
    // Without a cable NIT the NIT switches are cleared for types 110, 149 to 156, 192, 195 and 249 to 252
    // alone, not for 196 of the service filters' family, nor for 111 of the AV encoders'.
    for (const auto& [type, nitFlags, switches, source, pid] : {std::tuple{248, 0x00, 0x05, 3, 7},
                                                                {192, 0x00, 0x01, 3, 7},
                                                                {110, 0x00, 0x01, 3, 7},
                                                                {111, 0x00, 0x05, 3, 7},
                                                                {149, 0x00, 0x01, 3, 7},
                                                                {195, 0x00, 0x01, 3, 7},
                                                                {196, 0x00, 0x05, 3, 7},
                                                                {249, 0x00, 0x01, 3, 7},
                                                                {252, 0x00, 0x01, 3, 7},
                                                                {196, 0x01, 0x45, 16, 16},
                                                                {248, 0x01, 0x45, 16, 16},
                                                                {248, 0x09, 0x45, 8, 16},
                                                                {248, 0x19, 0x45, 10, 0x20}}) {
        card.cardType = type;
        project.projectData.nitFlags.SetRaw(nitFlags);
        // The stored source 0x1B is 16 + 8 + 3. Without a NIT only the 3 goes out; with one, the
        // project's flags decide the value, whatever is stored.
        Poke(stream.siConfig[1], 0, "0500 0000 0000 0000 0000 1B00 0700");
        // The value has 45 bytes (0x2D): the output number, then 2 + 8 + 2 + 2 + 30 for the
        // switches, the source, the PID and the zeros around them.
        const Bytes expected = ByteWriter()
                                   .Append(Hex("4C 2D 02"))
                                   .Be16(switches)
                                   .Zeros(8)
                                   .Be16(source)
                                   .Be16(pid)
                                   .Zeros(30)
                                   .Take();
        EXPECT_EQ(Records(OfOutput(TableTag::SiConfig, 1)), expected) << type << ' ' << nitFlags;
    }
    // Without an output the item gives a single record with all four, 4 * 45 = 180 bytes. As 180
    // is above 127 the length needs two bytes, which makes 3 with the tag.
    EXPECT_EQ(Records({TableTag::SiConfig}).size(), 3u + 4 * 45);
}

TEST_F(ConfigTable, BuildingSettlesWhatTheCardMustNotGet) {
    card.cardType = 193;
    // For type 193 the first byte goes out as stored, while the second loses its upper half: 34
    // becomes 04.
    Poke(stream, 0x48, "35 34");
    EXPECT_EQ(Records({TableTag::ModeBlock}), Hex("04 06 35 04 00 00 00 00"));

    // The count is the sixth byte, after tag, length, output, input and one more. A count of 20 is
    // sent as 0 instead of announcing entries that don't follow.
    stream.caSystemIds[0][0].count = 20;
    EXPECT_EQ(Records(OfOutput(TableTag::CaSystemIds, 0)).at(5), 0);

    // The override decides what the build does to the filters. Output A has one and its filter
    // stays as it is; output B has none and its filter is made a Drop-Filter.
    stream.idOverride[0].on = 1;
    // These two calls are made for what they change in the project's records; the bytes are not
    // needed.
    Records(OfOutput(TableTag::ServiceFilter, 0));
    Records(OfOutput(TableTag::ServiceFilter, 1));
    EXPECT_FALSE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));
    EXPECT_TRUE(stream.serviceFilter[1][1].flags.Has(FilterFlag::Drop));

    // An override that was read as on can be switched off again.
    ASSERT_TRUE(Parse(Hex("46 0B 03 0005 0006 0009 00000000")));
    // The state of the override travels as bit 3 of the word after the IDs: 0009 was read with it
    // on, and 0001 is sent once it is off.
    stream.idOverride[2].on = 0;
    EXPECT_EQ(Records(OfOutput(TableTag::AsiOutput, 2)), Hex("46 0B 03 0005 0006 0001 00000000"));
}

// A component's kind travels as one byte, so an ECM (0x102) would go out as 02, MPEG-2 video: ECMs stay in
// the project and out of the card's table.
TEST_F(ConfigTable, ServiceFiltersNameNoEcmsToTheCard) {
    card.cardType = 248;
    stream.idOverride[0].on = 1;  // so that no filter of output A is made a Drop-Filter
    // Output A, input A: Pass-Filter, TS-ID 0x044D, ON-ID 1, four entries of 132 bytes.
    Poke(stream, 0x1F8, "00 00 4D04 0100 04 00");
    // The byte after the service ID has the PCR in bit 7 and the number of components below it, so
    // 84 is the PCR and four. Without the ECM it must be sent as 83.
    Poke(stream, 0x200 + 0 * 132,
         "1000 84 00 0200 00 00 0400 00 00 0201 00 00 F100 00 00");  // PCR, four components
    // Without its ECM this entry would have the byte 00, which stands for the whole service, as in
    // the last entry. It therefore has to be left out, or the filter would pass far more than was
    // chosen.
    Poke(stream, 0x200 + 1 * 132, "1100 01 00 0201 00 00");          // an ECM alone
    // Here the PCR remains when the ECM is gone, so the service is still sent, with 80.
    Poke(stream, 0x200 + 2 * 132, "1200 81 00 0201 01 00");          // PCR and ECM
    Poke(stream, 0x200 + 3 * 132, "1300 00 00");                     // whole
    const auto before = std::make_unique<ServiceFilterRecord>(stream.serviceFilter[0][0]);

    // Three services: 0x0010 with its PCR and video, audio and teletext; 0x0012 with its PCR alone; 0x0013
    // whole. The service that named only its ECM is not among them.
    const Bytes sent = Hex("81 17 01 01 00 044D 0001 03  0010 83 02 00 04 00 F1 00  0012 80  0013 00");
    const Bytes records = Records(OfOutput(TableTag::ServiceFilter, 0));
    // The records of the other three inputs follow, so only the front is compared.
    EXPECT_EQ(Bytes(records.begin(), records.begin() + sent.size()), sent);
    // Leaving out the ECMs must happen on the way to the table and not in the record, which is
    // where the project keeps them.
    EXPECT_TRUE(SameBytes(stream.serviceFilter[0][0], *before));

    // What comes back has three entries. In the first, the kind 0xF1 has moved up to the place
    // after the audio, since the table has no gap where the ECM was.
    ASSERT_TRUE(Parse(sent));
    const ServiceFilterRecord& read = stream.serviceFilter[0][0];
    ASSERT_EQ(read.count, 3);
    EXPECT_EQ(read.entry[0].selection.Raw(), 0x83);
    EXPECT_EQ(read.entry[0].component[2].kind, 0xF1);
}

TEST_F(ConfigTable, SkipsWhatItDoesNotNeedAndClearsEmptyRecords) {
    // Set so that the empty mode record (04 00) further down has something to clear; the same goes
    // for the count on the next line.
    stream.mode.options.Set(HardwareOption::CiHardware);
    stream.pidRemap[1][2].count = 5;
    ByteWriter records;
    // An unknown tag with a length in two bytes, 81 90 for 144. The records behind it are found
    // only if that length is read correctly.
    records.Append(Hex("F0 81 90")).Zeros(144).Append(Hex("08 06 000100020003  09 02 0101  45 01 01"));
    const std::optional<ParsedTable> skipped = Parse(records.View());
    ASSERT_TRUE(skipped);
    EXPECT_THAT(skipped->outputLevels, testing::IsEmpty());  // an output record of length 1 holds no level
    // An empty mode record, a remap record that ends after output 2 and input 3, a list of CA
    // systems with a count of 20, and a complete RF output. The first two clear what they name,
    // and the excessive count ends as 0 without the table being refused.
    records.Append(
        Hex("04 00  83 02 02 03  85 06 01 01 00 14 0001  45 0F 01 0437 0001 00 01 00073B90 1AF4 05 19"));
    const std::optional<ParsedTable> parsed = Parse(records.View(), OutputScope::LevelOnly);
    ASSERT_TRUE(parsed);
    // The parse tells whose level it stored, but marks nothing in the card record: a file's table is parsed
    // here too.
    EXPECT_THAT(parsed->outputLevels, testing::ElementsAre(OfOutput(TableTag::RfOutput, 0)));

    EXPECT_EQ(stream.mode.options.Raw(), 0);
    EXPECT_EQ(stream.pidRemap[1][2].count, 0);
    EXPECT_EQ(stream.caSystemIds[0][0].count, 0);
    // With LevelOnly the level 0x19 is all that the output record may leave behind: its frequency,
    // symbol rate and TS-ID are not stored.
    EXPECT_TRUE(SameBytes(card, CardRecord{.levels = {0x19}}));
    EXPECT_EQ(stream.idOverride[0].tsId, 0);
}

TEST_F(ConfigTable, AMalformedTableChangesNothing) {
    // Ends the given bytes with the count and adds 2000 zeros, so the record has plenty of data
    // and is refused for its count rather than for being too short.
    const auto withCount = [](TableTag tag, const char* upToCount) {
        return LongRecord(tag, ByteWriter().Append(Hex(upToCount)).Zeros(2000));
    };
    const Bytes malformed[] = {
        Hex("4B 07 05 0000 0000 0000"),               // input 5
        Hex("4B 07 00 0000 0000 0000"),               // input 0
        Hex("49 0C 03 0000 0000 0000 0000 0000 00"),  // no third cable tuner
        Hex("4B 05 01 0000 0000"),                    // too short for its fields
        Hex("4B 08 01 0000 0000 0000"),               // longer than the table
        Hex("F0 89 01 0000000000000000"),             // a length that wraps around
        Hex("83 07 01 01 02 0100 0200"),              // one of two pairs
        withCount(TableTag::ServiceFilter, "01 01 00 0000 0000 81"),
        withCount(TableTag::ServiceFilter, "01 01 00 0000 0000 01 0001 21"),
        withCount(TableTag::ServiceRemap, "01 01 81"),
        withCount(TableTag::CamRouting, "01 01 00 0000 0000 21"),
        withCount(TableTag::DataRateLimit, "01 0000 11"),
        withCount(TableTag::Network, "00 0000 33"),
        withCount(TableTag::ExtensionNames, "03 0000000000 0A"),
    };
    // From here a single stored value would mark the project as modified, which the last check
    // looks for.
    project.MarkSaved();
    for (const Bytes& record : malformed) {
        // The record in front is valid and would change the input sources. A parser that stored
        // records as it went along would have done so before it met the malformed one.
        EXPECT_FALSE(Parse(ByteWriter().Append(Hex("10 04 01020304")).Append(record).View()))
            << testing::PrintToString(record);
    }
    // The head announces 7 bytes, but only 6 follow.
    EXPECT_FALSE(ParseConfigTable(project, live, kSlot, Hex("03 000007 10 04 01020304")));
    EXPECT_FALSE(project.IsModified());
}

// Cut to its field, each would be another real value: 1234.5 MHz the channel at 234.5 MHz, modulation 0x12
// 16 QAM. The rest of the record is taken.
TEST_F(ConfigTable, AValueThatItsFieldCantHoldIsNotTaken) {
    // Each row has values that don't fit next to ones that do. In the last, 0x2710 is 10000 and
    // needs five digits, so the frequency keeps its 6034, while 0xFFFF is stored in tens as 6553
    // and leaves 0x53 at byte 40.
    const struct {
        CardTypeCode type;
        const char* record;
        std::vector<std::pair<std::size_t, const char*>> kept;  // card record offsets and bytes
        std::size_t taken;                                      // the offset of a byte from the record
        Byte value;
    } cases[] = {
        {156,
         "45 0F 01 0000 0000 00 00 0012D644 3039 12 19",
         {{36, "4047"}, {44, "0069"}, {43, "30"}},
         396,
         0x19},
        {251,
         "4D 10 01 0000 0000 00 00 0012D644 80 04 0C 04 07",
         {{36, "4047"}, {43, "12"}, {45, "24"}},
         396,
         0x07},
        {251, "4D 10 01 0000 0000 00 00 00073B90 07 03 77 03 07", {{45, "37"}}, 43, 0x73},
        {150, "48 0C 01 0000 0000 0000 2710 FFFF 34", {{27, "6034"}}, 40, 0x53},
    };
    for (const auto& [type, record, kept, taken, value] : cases) {
        SCOPED_TRACE(record);
        card = {.cardType = type};
        Zero(stream);
        // The values that have to survive. They are real settings and not zeros, so a refused
        // value can't be confused with a cleared field.
        Poke(card, 27, "6034");
        Poke(card, 36, "4047");
        // From byte 43 on the contents depend on the type: 251 is checked there for its COFDM
        // parameters, the others for a modulation and a symbol rate.
        Poke(card, 43, type == 251 ? "12 00 24" : "30 0069");
        ASSERT_TRUE(Parse(Hex(record)));
        for (const auto& [offset, hex] : kept) {
            const Bytes bytes = Hex(hex);
            EXPECT_TRUE(std::ranges::equal(BytesOf(card).subspan(offset, bytes.size()), bytes)) << offset;
        }
        EXPECT_EQ(BytesOf(card)[taken], value);
    }
    // The four sources are judged one by one: 0x20 is refused and the second keeps its 5, but the
    // first still takes its 1.
    stream.tuning[1].source.SetRaw(0x0005);
    ASSERT_TRUE(Parse(Hex("10 04 01 20 03 04")));
    EXPECT_EQ(stream.tuning[0].source.Raw(), 0x0001);
    EXPECT_EQ(stream.tuning[1].source.Raw(), 0x0005);
}

// Each record has a correct tag and length, so the noise gets past the framing and into the code
// of the single tags. The project is not reset between rounds, so later records meet whatever
// earlier ones have stored.
TEST_F(ConfigTable, SurvivesRandomRecordsOfEveryTag) {
    Mutator mutator;
    int refused = 0;
    for (int round = 0; round < Mutator::Rounds(1100); ++round)
        refused +=
            !Parse(LongRecord(TableTag(round % 140), ByteWriter().Append(mutator.Noise(mutator.Below(200)))));
    // Shows that the noise does reach the checks; otherwise a parser that accepted everything
    // would pass.
    EXPECT_GT(refused, 0);
}

TEST_F(ConfigTable, StatusAndSignalQuality) {
    SlotStatus& status = project.Status(kSlot);
    // The report is merged with these values and not copied over them. Bit 0 stays as it was on
    // all four inputs, and bit 2 stays on the third, which is active, but goes on the second,
    // which is not.
    status.channelStatus = {0x01, 0x07, 0x06, 0x00};
    status.errorInfo = {9, 9};
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[2].Set(InputFlag::Active);
    // Twelve bytes carry no error information, so the 9s must stay. Only the longer record below
    // has the last four bytes.
    ASSERT_TRUE(Parse(Hex("02 0C 81800000 01020304 05060708")));
    EXPECT_THAT(status.channelStatus, ElementsAre(0x03, 0x01, 0x04, 0x00));
    EXPECT_THAT(status.tsOutputState, ElementsAre(5, 6, 7, 8));
    EXPECT_THAT(status.errorInfo, ElementsAre(9, 9));
    ASSERT_TRUE(Parse(Hex("02 10 00000000 00000000 00000000 0A0B0C0D")));
    EXPECT_THAT(status.errorInfoExtra, ElementsAre(0x0C, 0x0D));

    // Two records, one for the signal and one for the reception, both fill the same quality
    // record. The first also marks input 4 in the slot's status.
    ASSERT_TRUE(Parse(Hex("43 08 04 00 02 44 007C 0F09  51 10 01 00 01 1AF4 30 0005 003C 000000000000")));
    const SignalQualityRecord& q = live.signalQuality;
    EXPECT_EQ(status.channelStatus[3], kNoInputSignal);
    EXPECT_EQ(std::tuple(q.level, q.carrierToNoise, q.berCode), std::tuple(68, 124, 0x0F09));
    EXPECT_EQ(std::tuple(q.symbolRate, q.modulationByte.Raw(), q.packetErrors, q.perSeconds),
              std::tuple(6900, 0x30, 5u, 60u));
}

TEST_F(ConfigTable, ServiceInformationGoesToEveryPage) {
    // The first bytes are input 2 and the pages. A value can carry more than itself: in 8067 the
    // top bit means scrambled and the rest is PID 103, and in the name the control bytes 86 and 87
    // are dropped, which leaves AB.
    ASSERT_TRUE(Parse(
        LongRecord(TableTag::ServiceInfo,
                   ByteWriter().Append(Hex("02 F1 044D 0001  01 0D05 00C0  01  6DCA 01 04 86414287 0064 0000"
                                           "02 04 0066 64657500 04 8067 656E6700  01 0D05 1770")))));
    const LiveServiceInfoRecord& info = live.liveServiceInfo[3][1];
    EXPECT_EQ(stream.receivedIds[1].tsId, 1101);
    EXPECT_EQ(info.emms.at(0).pid, 0xC0);
    // Refers to an element of the list, so it is valid only until the next record for this input
    // empties the list.
    const LiveServiceEntry& service = info.services.at(0);
    EXPECT_EQ(std::tuple(service.serviceId, service.name, service.scrambled), std::tuple(28106, "AB", true));
    std::vector<std::tuple<int, int, int, bool>> components;
    for (const LivePidEntry& entry : service.pids)
        components.emplace_back(entry.kind, entry.ordinal, entry.pid, entry.scrambled);
    // The PCR comes first and the ECM last, with kinds above one byte. The second number counts
    // within a kind, so the two audios are 0 and 1.
    EXPECT_EQ(components,
              (decltype(components){
                  {0x100, 0, 100, false}, {4, 0, 102, false}, {4, 1, 103, true}, {0x102, 0, 6000, false}}));

    // A record that ends after its second byte brings no services, and the list from before must
    // not outlive it.
    ASSERT_TRUE(Parse(Hex("41 02 02 03")));
    EXPECT_FALSE(info.IsFilled());
    EXPECT_TRUE(info.services.empty());
}

TEST_F(ConfigTable, LiveListsKeepWhatFits) {
    ByteWriter services;
    // Announces 20 EMMs and 130 services. The entries use the short form, in which a component
    // takes 3 bytes and has no language.
    services.Append(Hex("01 C1 0000 0000 14")).Zeros(20 * 4).U8(130);
    for (int id = 1; id <= 130; ++id)
        services.Be16(id).U8(90).Text(std::string(90, 'x')).Zeros(4).U8(70).Zeros(70 * 3).U8(2).Zeros(8);
    ByteWriter cam;
    cam.Append(Hex("02 02 60 0000 0000 28"));
    for (int id = 1; id <= 40; ++id)
        cam.Be16(id).U8(40).Zeros(40 * 8);

    ByteWriter records;
    // All lists are in one table, so surplus entries have to be read past to their end and not
    // just dropped; otherwise the records behind them would be misread.
    records.Append(LongRecord(TableTag::ServiceInfo, services))
        .Append(LongRecord(TableTag::CamServices, cam));
    records.Append(LongRecord(TableTag::PidInfo, ByteWriter().U8(1).U8(1).Zeros(1200)));
    records.Append(LongRecord(TableTag::DataRates, ByteWriter().U8(4).Zeros(1200)));
    records.Append(LongRecord(TableTag::Logbook, ByteWriter().Append(Hex("01020304 05060708")).Zeros(9000)));
    ASSERT_TRUE(Parse(records.View()));

    const LiveServiceInfoRecord& info = live.liveServiceInfo[0][0];
    // The last service kept is number 128 of 130: the first ones stay and the rest is cut off.
    // Within it the name is cut from 90 to 67 characters and the components from 70 to 64.
    const LiveServiceEntry& last = info.services.back();
    EXPECT_TRUE(info.tooManyServices);
    EXPECT_EQ(std::tuple(info.emms.size(), last.serviceId, last.name.size(), last.pids.size()),
              std::tuple(16u, 128, 67u, 64u));
    // The 40 services of the CAM are cut to 32, and so are the 40 components of each. The stored
    // number has to be cut as well, or it would count entries that aren't there.
    EXPECT_EQ(live.liveCamServices[1].InUse().back().serviceId, 32);
    EXPECT_EQ(live.liveCamServices[1].entry[0].selection.Raw(), 32);
    EXPECT_TRUE(live.livePidInfo[2][0].tooManyPids);
    EXPECT_EQ(live.livePidInfo[2][0].pids.size(), 512u);
    EXPECT_EQ(live.dataRateLists[3].rates.size(), 512u);
    // With 8 bytes for each entry the 9008 bytes make 1126, of which 1024 are kept. The first is
    // not lost, as the next check shows.
    ASSERT_EQ(live.logbook.size(), 1024u);
    EXPECT_EQ(std::tuple(live.logbook[0].timeLow, live.logbook[0].event), std::tuple(0x0304, 5));
}

}  // namespace
}  // namespace nexo
