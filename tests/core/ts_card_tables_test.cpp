/*
 * Checks the settings of stream cards on their ways out of the project and back: programmed into a
 * simulated card and read again, or packed into a saved table and parsed. A sequence of tags,
 * chosen by card type, mode and purpose, decides which records a table holds and in which order.
 * Before programming a card whose levels the project doesn't know, the levels set on the card are
 * read first, so that they aren't overwritten. The mark for known levels is the card's
 * parametersRead, and several tests turn on it.
 */
#include "core/exchange/tables/ts_card_tables.h"

#include "core/exchange/tables/config_table.h"
#include "core/exchange/tables/stored_table.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/files/project_file.h"
#include "core/project/stream_channels.h"
#include "support/fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 1};

// Something different in every input, output and list.
void Fill(CardRecord& card, CardStreamRecord& stream) {
    // Marks the levels as known. Otherwise programming would first fetch them from the card and
    // replace the ones set below.
    card.parametersRead = 1;
    stream.mode.options.Set(HardwareOption::CiHardware);
    stream.encoder.serviceName.Set("Lobby");
    stream.encoder.systemBitRate = 5000;
    for (std::uint16_t i = 0; i < 4; ++i) {
        // Counted from 1, so that the first input or output doesn't get a 0, which would look the
        // same as a cleared field.
        const std::uint16_t n = i + 1;
        const StreamInputFields input = StreamInput(card, stream, i);
        input.frequency = Bcd4::FromInt(1236 + i);
        input.symbolRate = Bcd4::FromInt(2750 - i);
        input.tsId = 1100 + i;
        const StreamOutputFields output = StreamOutput(card, stream, i);
        output.frequency = Bcd4::FromInt(4740 + 80 * i);
        output.symbolRate = Bcd4::FromInt(1111 * n);
        output.level = 10 + i;
        stream.inputFlags[i].SetRaw(0x0100 * i + 1);
        stream.tuning[i].source.SetRaw(n);
        stream.idOverride[i] = {1, n, 9};
        stream.output[i].dataRate = 38000 + i;
        stream.repetitionRates[i].eitOtherSchedule = 5000 + i;
        stream.siConfig[i].bat.pid = n;
        stream.dataRateLimit[i] = {.count = 1, .entry = {DataRateLimitEntry{n, {}}}};
        stream.transcoder.outputs[i].pictureCarrier = Bcd4::FromInt(4712 + 80 * i);
        // The text is exactly as long as it says, 20 characters, so a field cut shorter on the way
        // shows. The last tests of the round trip look at this very name.
        stream.extensionNames[i].streamNames[8].Set("Twenty characters...");
        stream.camRouting[i][i].entry[0].serviceId = n;
        stream.camRouting[i][i].count = 1;
        for (std::uint16_t from = 0; from < 4; ++from) {
            // Differs for each pair of output and input: output 0 with input 0 gives 16, output 3
            // with input 3 gives 67. Lists that are mixed up on the way are thereby noticed.
            const std::uint16_t id = 16 * n + from;
            // Only the last entry is set, and the count covers all 128. A list cut short anywhere
            // loses it.
            stream.serviceFilter[i][from].entry[127].serviceId = id;
            stream.serviceFilter[i][from].count = 128;
            stream.pidFilter[i][from] = {.count = 1, .entry = {id}};
            stream.pidRemap[i][from] = {.count = 255, .entry = {RemapPair{id, n}}};
            stream.serviceRemap[i][from] = {.count = 1, .entry = {RemapPair{n, id}}};
            stream.caSystemIds[i][from] = {.count = 16, .entry = {id}};
            stream.operatorIds[i][from] = {.count = 1, .entry = {OperatorIdPair{id, id}}};
        }
    }
}

// E.g. "4 72/1 69.2": the tag, with the output after a point and the input after a slash.
std::string Describe(const std::vector<TableItem>& items) {
    QStringList words;
    // Output and input are counted from 1 here; 0 means that the record belongs to none and is
    // left out of the text.
    for (const auto& [tag, part, value] : items) {
        words << QString::number(Byte(tag)) + (part ? '.' + QString::number(part) : "") +
                     (value ? '/' + QString::number(value) : "");
    }
    return words.join(' ').toStdString();
}

class TsCardTables : public Fixture {
protected:
    void ClearSlot() {
        // Everything but the type falls back to its initial value. Both records are changed in
        // place, so the references held by the fixture stay good.
        card = {.cardType = card.cardType};
        Zero(stream);
    }

    // The table that programming would send, used as a fingerprint of the slot: two equal results
    // mean that all settings this type can be programmed with agree. It doesn't show fields the
    // type has no record for.
    Bytes ProgrammedSettings() {
        return BuildConfigTable(project, live, kSlot, TableClass::Configuration,
                                ConfigurationSequence(card.cardType, stream.mode, TableUse::Write));
    }

    CardRecord& card = project.Card(kSlot);
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(TsCardTables, EveryTypeGivesBackWhatItWasProgrammedOrSavedWith) {
    for (int type = 0; type < 256; ++type) {
        if (!IsStreamCard(type))
            continue;
        SCOPED_TRACE(type);
        AddCard(kSlot, type);
        // Clears what the type before left behind, as the loop uses one slot throughout.
        ClearSlot();
        Fill(card, stream);
        // Both tables are taken before anything is sent, so they hold the filled settings and not
        // what came back.
        const Bytes saved = AssembleTsCardTable(project, kSlot);
        const Bytes programmed = ProgrammedSettings();
        ASSERT_TRUE(WriteTsCardTables(link, kSlot, progress).Ok());

        ClearSlot();
        // Makes sure the clearing had an effect; without it the comparison after the read could
        // succeed although nothing had been read.
        ASSERT_NE(ProgrammedSettings(), programmed);
        ASSERT_TRUE(ReadTsCardTables(link, kSlot, progress).Ok());
        EXPECT_TRUE(project.Status(kSlot).statusRead[0]);
        // The transcoders report their outputs as XML.
        EXPECT_TRUE(IsQuadTcCard(type) || ProgrammedSettings() == programmed);

        // The second way starts from an empty slot too, so that nothing from the card can stand in
        // for a setting missing in the saved table.
        ClearSlot();
        std::vector<std::string> leftOut;
        StoredTableParser().Parse(project, kSlot, saved, leftOut);
        // The parser lists here what it could not take over.
        EXPECT_THAT(leftOut, testing::IsEmpty());
        EXPECT_TRUE(ProgrammedSettings() == programmed);
        // The name of an extension stream comes back only for types with extension outputs and for
        // the quad transcoders; for the others it must stay empty.
        EXPECT_EQ(stream.extensionNames[2].streamNames[8].IsEmpty(),
                  !HasExtensionOutputs(type) && !IsQuadTcCard(type));
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(TsCardTables, EachFamilyHasItsOwnOrder) {
    const struct {
        CardTypeCode type;
        const char* mode;
        TableUse use;
        const char* sequence;
    } cases[] = {
        {111, "00", TableUse::Read, "77.1 70.1 76.1 80.1"},
        {110, "00", TableUse::Write, "4 32 76.1 69.1 70.1 80.1"},
        {154, "00 20", TableUse::Read, "73/1 74/2 69.1 69.2 76.1 76.2 131.1 131.2 134.1 134.2 32"},
        {156, "00", TableUse::Save, "4 75/1 75/2 69.1 69.2 76.1 76.2 131.1 131.2 32 134.1 134.2"},
        {149, "00", TableUse::Save,
         "4 16 72/1 72/2 72/3 72/4 69.1 69.2 69.3 69.4 76.1 76.2 76.3 76.4 131.1 131.2 131.3 131.4 32 78.3 "
         "78.4 "
         "134.1 134.2 134.3 134.4"},
        {193, "05", TableUse::Read,
         "16 72/1 72/2 72/3 72/4 71.1 71.2 71.3 71.4 69.1 69.2 76 129 130 131 132 137.1 137.2 133 134 32"},
        {251, "15 00 80", TableUse::Read,
         "135.1/1 135.2/2 74/1 73/2 75/3 75/4 71.1 71.2 71.3 71.4 77.1 77.2 76 129 130 131 132 133 134 32"},
        {248, "04 00 80", TableUse::Write,
         "4 75/1 75/2 75/3 75/4 71.1 71.2 71.3 71.4 69.1 69.2 70.3 70.4 76 129.1 129.2 129.3 129.4 130.1 "
         "130.2 "
         "130.3 130.4 131.1 131.2 131.3 131.4 132.1 132.2 132.3 132.4 133.1 133.2 133.3 133.4 8 32 134.1 "
         "134.2 "
         "134.3 134.4 9"},
        {200, "00", TableUse::Write, "79.1 79.2 79.3 79.4"},
        {202, "00", TableUse::Save, "79.1 79.2 78.3 78.4 79.3 79.4"},
    };
    for (const auto& [type, modeBytes, use, sequence] : cases) {
        // Mode bytes not given stay 0, so "00" is a mode block of zeros.
        ModeBlock mode{};
        CopyInto(mode, Hex(modeBytes));
        EXPECT_EQ(Describe(ConfigurationSequence(type, mode, use)), sequence) << int{type};
    }
}

TEST_F(TsCardTables, TheFirstProgrammingKeepsTheLevelsSetOnSite) {
    sim::Card& device = AddCard(kSlot, 152);
    // Output 2 as it stands on the card: 0x73B90 is 474000 kHz, and the last byte, 0x2A, is the
    // level to be kept.
    device.tables.Put(69, Hex("02 0000 0000 00 01 00073B90 1AF4 03 2A"));
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    card.programNameB.Set("Two");
    // The project plans another frequency and leaves the level at 0. Because parametersRead isn't
    // set either, that 0 must not be taken for a wanted level.
    card.outputFrequencyB = Bcd4::FromInt(3060);

    // A level read that breaks off halfway doesn't count.
    headEnd.Inject(sim::Fault::Refuse).On({.command = 4}).From(2);
    EXPECT_TRUE(WriteTsCardTables(link, kSlot, progress).Failed());
    EXPECT_TRUE(device.tables.written.empty());

    // The second attempt starts without faults and with an empty log, so the count at the end
    // covers it alone.
    headEnd.ClearFaults();
    headEnd.log.Clear();
    ASSERT_TRUE(WriteTsCardTables(link, kSlot, progress).Ok());
    // The frequency is now the planned one, 0x4AB50 or 306000 kHz, and symbol rate and modulation
    // are the project's zeros. Of the old record only the level 0x2A is left.
    EXPECT_EQ(device.tables.Record(69, {2}), Hex("02 0000 0000 00 05 0004AB50 0000 00 2A"));
    EXPECT_EQ(device.tables.written.size(), 12u);
    EXPECT_EQ(headEnd.log.Count({.group = 0x37}), 1);
}

// A card planned in the office and never read holds a level set on site in the record of its output 1. The
// project goes through a file before the card is programmed: saved, or saved and opened again. The level
// stays on the card and comes into the project, read from the record in which the card keeps that output.
// A file keeps the mark of levels known as it was saved: a project that had the card's levels writes its own.
enum class Between { Saved, Opened };

struct SiteLevel {
    CardTypeCode type;
    Between between;
    bool known;           // the project had the card's levels when it was saved
    const char* request;  // the level read of output 1: class 3, three bytes, the tag, length 1, output 1
    const char* onSite;   // output 1 as set on site, level 0x2A
    const char* written;  // output 1 as programmed: the project's settings, 474.0 MHz, on and filtered
};

// Output 1, TS-ID 0x0437, ON-ID 1, a byte 0, on and unfiltered, 466.0 MHz in kHz, then a QAM output's
// symbol rate and modulation code, or a COFDM output's modulation, code rates and guard interval; last the
// level.
constexpr const char* kQamRead = "03 000003 45 01 01";
// 15 bytes, one less than the COFDM record below. The test tells the two kinds apart by that
// length and picks tag 69 or 77 accordingly, so neither may change its size unnoticed.
constexpr const char* kQamOnSite = "01 0437 0001 00 01 00071C50 1AF4 03 2A";
constexpr const char* kCofdmRead = "03 000003 4D 01 01";
constexpr const char* kCofdmOnSite = "01 0437 0001 00 01 00071C50 02 01 22 10 2A";

// The fixture already derives from a test class, so only the parameter interface is added.
class SiteLevels : public TsCardTables, public testing::WithParamInterface<SiteLevel> {};

TEST_P(SiteLevels, SurviveAFileBetweenPlanningAndProgramming) {
    const SiteLevel& c = GetParam();
    sim::Card& device = AddCard(kSlot, c.type);
    const Bytes onSite = Hex(c.onSite);
    device.tables.Put(onSite.size() == 15 ? 69 : 77, onSite);
    card.outputFrequencyA = Bcd4::FromInt(4740);
    card.parametersRead = c.known;
    // Differs from the 0x2A on the card, so the level found at the end tells whose value won.
    StreamOutput(card, stream, 0).level = 0x20;

    const QString path = folder.Path("site.ksx");
    ASSERT_TRUE(WriteProjectFile(link, path, false));
    // In the other case the project in memory goes on being used, which shows that saving alone
    // doesn't change the mark either.
    if (c.between == Between::Opened) {
        ASSERT_TRUE(ReadProjectFile(project, path, prompter));
    }
    EXPECT_EQ(project.Card(kSlot).parametersRead, c.known);
    // Leaves only the requests of the programming itself to be counted.
    headEnd.log.Clear();
    ASSERT_TRUE(WriteTsCardTables(link, kSlot, progress).Ok());

    std::vector<Bytes> reads;
    for (const sim::Request& request : headEnd.log.Find({.command = 4})) {
        // 0x81 is the control byte that starts a read. Two bytes in front and two behind enclose
        // the table request and are cut off; the length check keeps that range valid for short
        // requests.
        if (request.data.size() > 4 && request.data[1] == 0x81)
            reads.emplace_back(request.data.begin() + 2, request.data.end() - 2);
    }
    // Both kinds of request are counted, so that a read under the wrong tag is noticed as well:
    // there must be one in total, and it must be the one expected.
    const auto readsOfOutput1 =
        std::ranges::count(reads, Hex(kQamRead)) + std::ranges::count(reads, Hex(kCofdmRead));
    EXPECT_EQ(readsOfOutput1, c.known ? 0 : 1);
    EXPECT_EQ(std::ranges::count(reads, Hex(c.request)), c.known ? 0 : 1);
    EXPECT_EQ(device.tables.Record(onSite.size() == 15 ? 69 : 77, {1}), Hex(c.written));
    // The records are fetched from the project again, because opening the file may have replaced
    // the ones the fixture refers to.
    EXPECT_EQ(StreamOutput(project.Card(kSlot), project.Stream(kSlot), 0).level, c.known ? 0x20 : 0x2A);
    // After programming, the levels count as known in each case, so the next programming need not
    // ask the card for them.
    EXPECT_EQ(project.Card(kSlot).parametersRead, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

// 0x73B90 is 474000 kHz, the planned 4740. The zeros are the project's empty settings, which
// replace the card's identifiers, symbol rate and modulation; only the level comes from the card.
constexpr const char* kQamWritten = "01 0000 0000 00 05 00073B90 0000 00 2A";
constexpr const char* kCofdmWritten = "01 0000 0000 00 05 00073B90 00 00 00 00 2A";

// Types 149 and 248 keep output 1 in a QAM record, and 111, 251 and 252 in a COFDM one. In the
// last two cases the project already knew its levels, so its own 0x20 is written.
INSTANTIATE_TEST_SUITE_P(
    TsCardTables, SiteLevels,
    testing::Values(SiteLevel{149, Between::Saved, false, kQamRead, kQamOnSite, kQamWritten},
                    SiteLevel{149, Between::Opened, false, kQamRead, kQamOnSite, kQamWritten},
                    SiteLevel{248, Between::Saved, false, kQamRead, kQamOnSite, kQamWritten},
                    SiteLevel{248, Between::Opened, false, kQamRead, kQamOnSite, kQamWritten},
                    SiteLevel{111, Between::Saved, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{111, Between::Opened, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{251, Between::Saved, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{251, Between::Opened, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{252, Between::Saved, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{252, Between::Opened, false, kCofdmRead, kCofdmOnSite, kCofdmWritten},
                    SiteLevel{149, Between::Opened, true, kQamRead, kQamOnSite,
                              "01 0000 0000 00 05 00073B90 0000 00 20"},
                    SiteLevel{251, Between::Opened, true, kCofdmRead, kCofdmOnSite,
                              "01 0000 0000 00 05 00073B90 00 00 00 00 20"}),
    [](const testing::TestParamInfo<SiteLevel>& info) {
        const SiteLevel& c = info.param;
        // Gives names such as 149Opened or 251OpenedWithLevelsKnown. GoogleTest needs them to be
        // unique and made of letters, digits and underscores.
        return std::to_string(c.type) + (c.between == Between::Saved ? "Saved" : "Opened") +
               (c.known ? "WithLevelsKnown" : "");
    });

TEST_F(TsCardTables, TooManyFiltersStopProgrammingButNotSaving) {
    const sim::Card& device = AddCard(kSlot, 249);
    AddCard({0, 0}, 192);
    for (const SlotId slot : {SlotId{0, 0}, kSlot}) {
        for (auto& filters : project.Stream(slot).serviceFilter) {
            for (ServiceFilterRecord& filter : filters) {
                filter.flags.Set(FilterFlag::Drop);
                filter.count = 128;
                // Half of the 128 entries get 32 components each. Over 16 filters that makes 32768
                // components for one card.
                for (ServiceFilterEntry& entry : std::span(filter.entry).last(64))
                    entry.selection.SetRaw(32);
            }
        }
    }
    // Saving must succeed without a message, however many filters there are, since the user would
    // otherwise lose the work.
    const Bytes saved = AssembleTsCardTable(project, kSlot);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(WriteTsCardTables(link, kSlot, progress).Failed());
    EXPECT_EQ(prompter.Count("Please delete Service-Filters!"), 1);
    // The refusal comes before the first table, so the card keeps its old settings as a whole.
    EXPECT_TRUE(device.tables.written.empty());

    ClearSlot();
    std::vector<std::string> leftOut;
    StoredTableParser().Parse(project, kSlot, saved, leftOut);
    EXPECT_THAT(leftOut, testing::IsEmpty());
    // The last entry of the last filter still has its 32 components, so the saved table was not
    // cut short.
    EXPECT_EQ(stream.serviceFilter[3][3].entry[127].InUse().size(), 32u);
}

TEST_F(TsCardTables, ASavedTranscoderListsItsDecodersServices) {
    card.cardType = 200;
    stream.transcoder.decoders[1].serviceName.Set("Second");
    stream.transcoder.decoders[1].flags.SetField(TcDecoderFlag::InputSelection, 2);
    stream.transcoder.decoders[3].flags.SetField(TcDecoderFlag::InputSelection, 4);
    const Bytes saved = AssembleTsCardTable(project, kSlot);
    // A name is stored behind its length, here 6.
    EXPECT_THAT(std::string(AsChars(saved)), testing::HasSubstr("\6Second"));
    // An octal escape takes at most three digits, so this is a length of 4 followed by the text
    // 0200.
    EXPECT_THAT(std::string(AsChars(saved)), testing::HasSubstr("\0040200"));
}

}  // namespace
}  // namespace nexo
