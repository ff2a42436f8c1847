#include "core/exchange/groups/parameter_groups.h"

#include "core/exchange/card_steps.h"
#include "core/exchange/groups/fm_groups.h"
#include "core/exchange/groups/level_groups.h"
#include "core/exchange/groups/network_groups.h"
#include "group_fixture.h"

namespace nexo {
namespace {

using enum ParameterGroup;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class ParameterGroups : public GroupFixture {
protected:
    bool Exchange(ParameterGroup group, Channel channel = Channel::A) {
        return ExchangeParameterGroup(link, kSlot, group, channel);
    }
};

TEST_F(ParameterGroups, GroupsTravelInTheirLayoutAndReadBack) {
    struct Field {
        std::size_t offset;
        const char* bytes;
    };
    const struct {
        CardTypeCode type;
        ParameterGroup write, read;
        Channel channel;
        std::vector<Field> fields;
        const char* sent;
    } cases[] = {
        {112,
         WriteProgramFilter,
         ReadProgramFilter,
         Channel::B,
         {{1042, "34 12 00 00 FF 1F 00 00"}, {1562, "01 02 03 04"}, {1574, "05 06 07 08"}},
         "22 92 34 1F FF 9F FF 1F FF 02 01 04 03 00 00 00 00 00 00 00 00 06 05 08 07"},
        {117,
         WritePidFilter,
         ReadPidFilter,
         Channel::B,
         {{1062, "10 80"}, {1080, "34 92"}},
         "13 80 80 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 92 34"},
        {115,
         WriteCaDescriptor,
         ReadCaDescriptor,
         Channel::A,
         {{261, "81 01 02 03 04"}},
         "43 81 02 01 04 03"},
        {121,
         WriteCaDescriptor,
         ReadCaDescriptor,
         Channel::A,
         {{261, "A2 01 02 03 04"}, {1058, "05 06 07 08"}},
         "43 A2 02 01 04 03 06 05 08 07"},
        {85,
         WriteAnalogOptions,
         ReadAnalogOptions,
         Channel::A,
         {{254, "01 02 03 04 05 06 07"}},
         "A1 01 03 02 05 04 06 07"},
        {212, WriteChannelSetting, ReadChannelSetting, Channel::B, {{847, "5A"}}, "A1 5A"},
        {212,
         WriteServiceSelection,
         ReadServiceSelection,
         Channel::A,
         {{406, "01 02 03 04 05 06 07 08"}},
         "11 01 02 03 04 05 06 07 08"},
        {211,
         WriteServiceSelection,
         ReadServiceSelection,
         Channel::B,
         {{1132, "01 02 03 04 05 06 07 08"}, {1213, "09 0A 0B"}},
         "91 01 02 03 04 05 06 07 08 09 0A 0B"},
        {106,
         WritePalOptions,
         ReadPalOptions,
         Channel::A,
         {{1082, "01"}, {1093, "0C"}},
         "23 01 00 00 00 00 00 00 00 00 00 00 0C"},
        {211,
         WriteSoundStandard,
         ReadSoundStandard,
         Channel::A,
         {{1140, "01"}, {1154, "0F"}},
         "AB 01 00 00 00 00 00 00 00 00 00 00 00 00 00 0F"},
        {81,
         WriteRds,
         ReadRds,
         Channel::B,
         {{1062, "01 02 03 04"}, {936, "41 42"}},
         "B3 04 03 02 01 41 42 00 00 00 00 00 00"},
        {218,
         WriteRds,
         ReadRds,
         Channel::B,
         {{1062, "01 02 03 04"}, {1020, "41 42"}},
         "A7 07 00 41 42 00 00 00 00 00 00 04 03 02 01"},
        {219,
         WriteRds,
         ReadRds,
         Channel::A,
         {{266, "01 02"}},
         "27 03 00 00 00 00 00 00 00 00 00 00 00 02 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        card = {};
        Become(c.type);
        const CardRecord blank = card;
        for (const Field& field : c.fields)
            Put(field.offset, field.bytes);
        const CardRecord written = card;

        ASSERT_TRUE(Exchange(c.write, c.channel));
        EXPECT_THAT(TakeSent(), ElementsAre(c.sent));
        card = blank;
        ASSERT_TRUE(Exchange(c.read, c.channel));
        EXPECT_TRUE(SameBytes(card, written));
    }
}

TEST_F(ParameterGroups, AGroupThatTheCardLacksIsSkipped) {
    const struct {
        CardTypeCode type;
        Byte major, minor;
        ParameterGroup group;
        std::size_t frames;
    } cases[] = {
        {118, 0x40, 0x16, WriteCaDescriptor, 0},     {118, 0x40, 0x17, WriteCaDescriptor, 1},
        {112, 0x40, 0x40, ReadCaDescriptor, 0},      {81, 0x39, 0x40, WriteRds, 0},
        {104, 0x40, 0x40, ReadServiceSelection, 0},  {218, 0x40, 0x40, WriteSecondPalOptions, 0},
        {106, 0x40, 0x17, WriteSecondPalOptions, 1}, {106, 0x40, 0x17, ReadSecondPalOptions, 1},
        {106, 0x40, 0x16, WriteSecondPalOptions, 0}, {106, 0x40, 0x40, ReadSecondPalOptions, 0},
    };
    for (const auto& c : cases) {
        Become(c.type, c.minor, c.major);
        EXPECT_TRUE(Exchange(c.group));
        EXPECT_THAT(TakeSent(), SizeIs(c.frames)) << "case " << &c - cases;
    }
}

TEST_F(ParameterGroups, TheAudioTwinNeedsAPiCode) {
    Become(81);
    EXPECT_FALSE(Exchange(WriteRds, Channel::B));
    EXPECT_THAT(prompter.Shown(), ElementsAre("PI-Code for RDS-Data of channel B is not valid!"));
    EXPECT_THAT(TakeSent(), IsEmpty());
}

TEST_F(ParameterGroups, ACardThatPassesTheBarkerNitIsNotToldToMakeOne) {
    project.projectData.nitFlags.SetRaw(0x87);
    project.projectData.networkId = 0x1234;
    Put(1364, "01 00 10 00");
    EXPECT_TRUE(ExchangeParameterGroup(link, kSlot, WriteNetworkSettings, 5));
    EXPECT_THAT(TakeSent(), ElementsAre("35 87 05 12 34"));
    Become(118);
    EXPECT_TRUE(ExchangeParameterGroup(link, kSlot, WriteNetworkSettings, 5));
    EXPECT_THAT(TakeSent(), ElementsAre("35 80 05 12 34"));
}

TEST_F(ParameterGroups, OversizeRepliesStayWithinTheirBlocks) {
    Become(211);
    CardRecord expected = card;
    for (const auto& [offset, size] : {std::pair{1082, 24}, {1107, 24}, {396, 10}})
        std::fill_n(WritableBytesOf(expected).begin() + offset, size, 0xEE);
    expected.parametersRead = 1;
    headEnd.Script({.command = 0xE7},
                   [](const auto& request) { return sim::Reply::Group(request, Bytes(60, 0xEE)); });

    EXPECT_TRUE(Exchange(ReadPalOptions) && Exchange(ReadSecondPalOptions) && ReadCardGroupA4(link, kSlot));
    EXPECT_TRUE(SameBytes(card, expected));
}

TEST_F(ParameterGroups, AFailedOrSkippedReadStoresNothing) {
    Put(236, "34 12");
    headEnd.Inject(sim::Fault::Refuse);
    EXPECT_FALSE(Exchange(ReadProgramFilter));
    link.singleStepMode = true;
    prompter.answers = {Answer::No};
    EXPECT_TRUE(Exchange(ReadProgramFilter));
    EXPECT_EQ(At(236, 2), Hex("34 12"));
}

// A reply that holds less than its count byte announces was cut short on the way, though its sum matches:
// it is asked about as a damaged one, and No stores nothing and fails the read. The same bytes under the
// count that they fill are a card's short reply, which is taken, and what it leaves out reads as zero.
TEST_F(ParameterGroups, AReplyCutShortOfItsCountStoresNothing) {
    const struct {
        const char* group;
        CardTypeCode type;
        Byte code;
        const char* cut;    // from the slot number on: count, code, data
        const char* whole;  // the same data under the count that they fill
        std::function<bool()> read;
        std::function<bool()> stored;
    } cases[] = {
        {"PID filter", 112, 0x12, "03 16 12 00 00 20 00 21", "03 06 12 00 00 20 00 21",
         [this] { return ExchangeParameterGroup(link, kSlot, ReadPidFilter, Channel::A); },
         [this] { return At(266, 6) == Hex("20 00 21 00 00 00"); }},
        {"FM program options", 130, 0x22, "03 09 22 01 0A 0B", "03 04 22 01 0A 0B",
         [this] { return ReadProgramGroup22(link, kSlot, progress); },
         [this] { return At(1082, 5) == Hex("0A 0B 00 00 00"); }},
        {"network name", 112, 0x40, "03 12 40 00 40 05 4E 65", "03 06 40 00 40 02 4E 65",
         [this] { return ReadCardGroup40(link, kSlot); },
         [this] { return project.projectData.networkName.Text() == "Ne"; }},
        {"levels", 113, 0xA4, "03 0B A4 01 02 03", "03 04 A4 01 02 03",
         [this] { return ReadCardGroupA4(link, kSlot); },
         [this] { return At(395, 4) == Hex("01 01 02 03"); }},
        {"signal quality", 128, 0x46, "03 08 46 00 12 34 56", "03 05 46 00 12 34 56",
         [this] { return ExchangeParameterGroup(link, kSlot, ReadSignalQuality); },
         [this] {
             const auto& a = live.signalQuality.channel[0];
             return std::tuple(a.word1, a.word2, a.word3) == std::tuple(0x1234, 0x5600, 0);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.group);
        Become(each.type);
        Put(266, "AA AA AA AA AA AA");
        Put(395, "00 EE EE EE EE");
        Put(1082, "BB BB BB BB BB");
        project.projectData.networkName.Set("Kabel");
        live.signalQuality.channel[0] = {{}, 1, 2, 3};
        const CardRecord before = card;
        headEnd.ClearScripts();
        headEnd.Script({.command = 0xE7, .group = each.code}, sim::Reply::Data(Hex(each.cut)));
        prompter.messages.clear();

        EXPECT_FALSE(each.read());
        EXPECT_EQ(prompter.Shown(), QStringList{"Checksum Error!\n\nRetry?"});
        EXPECT_TRUE(SameBytes(card, before));
        EXPECT_EQ(project.projectData.networkName.Text(), "Kabel");
        EXPECT_EQ(live.signalQuality.channel[0].word1, 1);

        headEnd.ClearScripts();
        headEnd.Script({.command = 0xE7, .group = each.code}, sim::Reply::Data(Hex(each.whole)));
        EXPECT_TRUE(each.read());
        EXPECT_TRUE(each.stored());
    }
}

// A reply that ends after the slot (AA 55 05 01 E7 00 03 10), or whose count is 0 and which carries no group
// code (AA 55 06 01 E7 00 03 00 0F), holds no group at all: it is damaged, and No keeps the project's own
// network name instead of taking it for the card's.
TEST_F(ParameterGroups, AReplyWithoutItsCountOrCodeIsDamaged) {
    for (const char* data : {"03", "03 00"}) {
        SCOPED_TRACE(data);
        Become(112);
        project.projectData.networkName.Set("Kabel");
        headEnd.ClearScripts();
        headEnd.Script({.command = 0xE7, .group = 0x40}, sim::Reply::Data(Hex(data)));
        headEnd.log.Clear();
        prompter.messages.clear();

        EXPECT_FALSE(ReadCardGroup40(link, kSlot));
        EXPECT_EQ(prompter.Shown(), QStringList{"Checksum Error!\n\nRetry?"});
        EXPECT_EQ(project.projectData.networkName.Text(), "Kabel");
    }
}

TEST_F(ParameterGroups, SignalQualityGoesIntoTheReadingsAndTheStatus) {
    headEnd.ScriptGroup(0x46, Hex("02 00 01 00 02 00 03  02 04 00 00 01 00 00 00 00 09"));
    SlotStatus& status = project.Status(kSlot);
    status.statusRead[0] = true;
    status.channelStatus[0] = 0x04;

    Become(132);
    ASSERT_TRUE(Exchange(ResetSignalQuality));
    EXPECT_THAT(TakeSent(), ElementsAre("46 01"));
    const SignalQualityRecord& quality = live.signalQuality;
    EXPECT_EQ(quality.channel[0].word3, 3);
    EXPECT_EQ(std::tuple(quality.levelTenths, quality.packetErrors, quality.perSeconds),
              std::tuple(0x204, 256U, 9U));
    EXPECT_EQ(quality.channel[1].word1, 0);

    Become(112);
    ASSERT_TRUE(Exchange(ReadSignalQuality));
    EXPECT_EQ(quality.channel[1].word1, 0x400);
    EXPECT_THAT(status.channelStatus, ElementsAre(0x06, 0, 0, 0));
}

TEST_F(ParameterGroups, FmProgramsFollowTypeAndFirmware) {
    Put(1087, "01 02 03 04 05");
    Put(1165, "06 07");
    Become(130, 0x17);
    EXPECT_TRUE(WriteProgramGroup23(link, kSlot, progress) && WriteFmCardGroup01(link, kSlot) &&
                WriteCardGroupA3(link, kSlot, progress));
    EXPECT_THAT(TakeSent(), ElementsAre("23 01 00 00 00 00 00", "23 02 01 02 03 04 05"));
    Become(131, 0x18);
    EXPECT_TRUE(WriteProgramGroup23(link, kSlot, progress));
    EXPECT_THAT(TakeSent(), ElementsAre(testing::_, "23 02 01 02 03 04 05 06 07", testing::_, testing::_));
    Become(130, 0x17);
    EXPECT_TRUE(ReadProgramGroup22(link, kSlot, progress));
    EXPECT_EQ(At(1165, 2), Hex("00 00"));
}

TEST_F(ParameterGroups, TheFmConverterReadsBackWhatItWasSent) {
    Become(162);
    const CardRecord blank = card;
    const std::pair<int, const char*> fields[] = {
        {67, "41 42"}, {806, "41 42"},       {624, "01 02"}, {1434, "03 04"}, {788, "85"}, {873, "50 53"},
        {888, "58"},   {756, "05 06 07 08"}, {294, "81"},    {317, "99"},     {1162, "22"}};
    for (const auto& [offset, bytes] : fields)
        Put(offset, bytes);
    const CardRecord written = card;

    ASSERT_TRUE(WriteProgramNames(link, kSlot, progress) && WriteProgramGroup27(link, kSlot, progress) &&
                WriteFmCardGroup01(link, kSlot) && WriteCardGroupA3(link, kSlot, progress));
    EXPECT_THAT(TakeSent(), testing::IsSupersetOf(
                                {"03 02 02 01 04 03 00 41 42", "A3 22",
                                 "27 02 85 50 53 00 00 00 00 00 00 00 00 00 00 00 00 00 58 08 07 06 05"}));
    card = blank;
    ASSERT_TRUE(ReadProgramNames(link, kSlot, progress) && ReadProgramGroup26(link, kSlot, progress) &&
                ReadFmCardGroup00(link, kSlot) && ReadCardGroupA2(link, kSlot, progress));
    EXPECT_TRUE(SameBytes(card, written));
}

TEST_F(ParameterGroups, ALongProgramNameIsCut) {
    Become(130);
    headEnd.ScriptGroup(0x04, Bytes(60, 'x'));
    ASSERT_TRUE(ReadProgramNames(link, kSlot, progress));
    EXPECT_EQ(card.streamNamesA[1].Text(), QString(20, 'x'));
    EXPECT_TRUE(card.streamNamesA[2].IsEmpty());
}

TEST_F(ParameterGroups, LevelsDependOnTheCardType) {
    const std::pair<CardTypeCode, std::vector<std::string>> cases[] = {
        {113, {"A5 01 02 03 04 05 06 07 08 09 0A"}},
        {162, {"A5 01 02 03 04 05 06 07 08"}},
        {230, {"A5 01 00 00 04 05 06 00 00 09 0A"}},
        {217, {}},
    };
    for (const auto& [type, sent] : cases) {
        Become(type);
        Put(395, "00 01 02 03 04 05 06 07 08 09 0A");
        EXPECT_TRUE(WriteCardGroupA5(link, kSlot));
        EXPECT_EQ(TakeSent(), sent);
        EXPECT_EQ(card.parametersRead, 1);
    }

    Become(88);
    card.levels = {};
    ASSERT_TRUE(ReadCardGroupA4(link, kSlot));
    EXPECT_EQ(At(396, 10), Hex("01 00 00 00 00 06 00 00 00 00"));

    card.parametersRead = 0;
    headEnd.ScriptGroup(0xA4, {});
    EXPECT_FALSE(ReadLevelsUnlessKnown(link, kSlot));
    Become(192);
    EXPECT_TRUE(ReadCardGroupA4(link, kSlot));
    EXPECT_EQ(card.parametersRead, 0);
}

TEST_F(ParameterGroups, OldFmCardsRefusePositiveLevels) {
    Become(130, 0x40, 0x12);
    card.levels = {60, 0, 61};
    EXPECT_TRUE(CheckRfLevelSupport(link, kSlot));
    card.levels[0] = 61;
    EXPECT_FALSE(WriteCardGroupA5(link, kSlot));
    EXPECT_EQ(prompter.Count("Hardwareversion 13.xx!"), 1);
    EXPECT_THAT(TakeSent(), IsEmpty());

    Become(128, 0x22, 0x13);
    EXPECT_FALSE(ReadCardGroupA4(link, kSlot));
    EXPECT_EQ(prompter.Count("Softwareversion xx.23!"), 1);
    EXPECT_TRUE(
        prompter.messages.back().caption.startsWith("1. Base-unit - 3. Plug-in Card - Version 13.22"));
    Become(128, 0x23, 0x13);
    EXPECT_TRUE(CheckRfLevelSupport(link, kSlot));
}

TEST_F(ParameterGroups, ConverterBlocksAreFetchedBeforeTheyAreEverWritten) {
    Become(211);
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(ProgramSoundStandardBlock(link, kSlot) && ProgramPalOptionBlocks(link, kSlot));
    EXPECT_THAT(headEnd.log.Groups(), ElementsAre(0xAA, 0xAB, 0x22, 0x24, 0xAB, 0x23, 0x25));
}

TEST_F(ParameterGroups, TheCardStateHasTwoOrFourChannels) {
    device.state = {0x01, 0x04, 0x08, 0x10};
    const SlotStatus& status = project.Status(kSlot);
    ASSERT_TRUE(ReadCardState(link, kSlot).Ok());
    EXPECT_THAT(status.statusRead, ElementsAre(true, true, false, false));
    EXPECT_THAT(status.cardStateExtra, ElementsAre(0x08, 0x10, 0, 0));
    Become(162);
    ASSERT_TRUE(ReadCardState(link, kSlot).Ok());
    EXPECT_THAT(status.channelStatus, ElementsAre(0x01, 0x04, 0x08, 0x10));
}

}  // namespace
}  // namespace nexo
