#include "core/exchange/groups/network_groups.h"

#include "core/exchange/card_steps.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/network_handshake.h"
#include "core/project/card_stream_record.h"
#include "group_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class NetworkGroups : public GroupFixture {
protected:
    NetworkGroups() {
        card.programNameA.Set("One");
        card.programNameB.Set("Two");
        network.networkId = 0x1234;
    }

    // The card answers with TS-IDs 1 to 4 and these states.
    void Report(std::array<Byte, 4> states, int times = INT_MAX) {
        Bytes data;
        for (Byte channel = 0; channel < states.size(); ++channel)
            data.insert(data.end(), {0, LowByte(channel + 1), 0, 9, states[channel]});
        headEnd.ScriptGroup(0x42, data).Times(times);
    }
    int Polls() const { return headEnd.log.Count({.group = 0x42}); }

    ProjectDataRecord& network = project.projectData;
};

TEST_F(NetworkGroups, NameOutputsAndSettingsGoToTheCard) {
    network.nitFlags.SetRaw(0x05);
    network.networkName.Set("ABCDEFGHIJKLMNO");
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    Put(36, "40 47");
    Put(43, "30 00 69");
    Put(244, "4D 04 01 00");
    ASSERT_TRUE(ProgramNetworkInformation(link, kSlot, progress));
    EXPECT_THAT(TakeSent(), ElementsAre("39 00 40 0F 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E",
                                        "39 01 4F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                                        "37 00 04 4D 00 01 F0 0D 44 0B 04 74 00 00 FF F2 03 00 69 00 0F",
                                        "35 05 01 12 34"));
    network.networkName.Clear();
    ASSERT_TRUE(ReadCardGroup40(link, kSlot));
    EXPECT_EQ(network.networkName.Text(), "ABCDEFGHIJKLMNO");

    headEnd.log.Clear();
    network.nitFlags.SetRaw(0x09);
    ASSERT_TRUE(ProgramNetworkInformation(link, kSlot, progress));
    EXPECT_THAT(TakeSent(), ElementsAre("35 09 00 12 34"));
}

TEST_F(NetworkGroups, TheNetworkNameIsCutToItsFieldAndSurvivesAFailure) {
    network.networkName.Set("Kept");
    headEnd.ScriptGroup(0x40, Bytes(17, 'x'));
    headEnd.Inject(sim::Fault::Refuse).After(2);
    EXPECT_FALSE(ReadCardGroup40(link, kSlot));
    EXPECT_EQ(network.networkName.Text(), "Kept");
    EXPECT_TRUE(ReadCardGroup40(link, kSlot));
    EXPECT_EQ(network.networkName.Text(), QString(50, 'x'));
}

TEST_F(NetworkGroups, IdentifiersCountOnlyWithASignal) {
    Report({0x03, 0x01});
    ASSERT_TRUE(ReadStreamIds(link, kSlot));
    EXPECT_EQ(card.tsIdA, 0);
    EXPECT_EQ(card.tsIdB, 2);

    Become(118);
    card.tsIdB = 77;
    ASSERT_TRUE(ReadStreamIds(link, kSlot));
    EXPECT_EQ(card.tsIdB, 77);
}

TEST_F(NetworkGroups, TheWindowHandshakeTunesTheCardAndPollsUntilItKnows) {
    Report({0x01, 0x01});
    Report({0x01, 0x00}, 2);
    ASSERT_TRUE(RunNetworkHandshake(link, kSlot, progress));
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(0xE7, 0x03, 0xE7, 0xE7, 0xE7));
    EXPECT_EQ(TakeSent().front(), "35 80 00 12 34");
    EXPECT_EQ(At(1050, 4), Hex("02 00 09 00"));
    EXPECT_THAT(prompter.messages, IsEmpty());

    headEnd.Inject(sim::Fault::Refuse).On({.group = 0x42});
    EXPECT_FALSE(RunNetworkHandshake(link, kSlot, progress));
}

TEST_F(NetworkGroups, TheWindowHandshakeSaysWhyIdentifiersAreMissing) {
    const struct {
        CardTypeCode type;
        Byte minor;
        std::array<Byte, 4> states;
        int polls;
        const char* caption;
        const char* ending;
    } cases[] = {
        {112, 0x40, {0x02, 0x02}, 1, "Plug-in card / Channel A / Channel B", "No SAT-Signal!\n\n"},
        {112, 0x50, {0x01, 0x02}, 1, "Plug-in card / Channel B", "Special software version!\n\n"},
        {112, 0x40, {0x00, 0x11}, 25, "Plug-in card / Channel A / Channel B", "Special software mode!\n\n"},
        {118, 0x40, {0x02, 0x02}, 25, "plug-in card / Channel A", "No SAT-Signal!\n\n"},
    };
    for (const auto& c : cases) {
        Become(c.type, c.minor);
        Report(c.states);
        prompter.messages.clear();
        EXPECT_TRUE(RunNetworkHandshake(link, kSlot, progress));
        EXPECT_EQ(Polls(), c.polls);
        ASSERT_EQ(prompter.messages.size(), 1U);
        EXPECT_EQ(prompter.messages[0].caption, QString("1. Base-unit / 3. ") + c.caption);
        EXPECT_THAT(prompter.messages[0].text.toStdString(), testing::EndsWith(c.ending));
    }
}

TEST_F(NetworkGroups, TheHeadEndRunReadsFourChannelsAndAsksAboutTheMissingOnes) {
    Become(192);
    CardStreamRecord& stream = project.Stream(kSlot);
    for (const int channel : {2, 3}) {
        stream.tuning[channel].name.Set("Extension");
        stream.output[channel].flags.Set(OutputFlag::Active);
    }
    Report({0x01, 0x11, 0x01, 0x02});
    const NetworkReadResult result = ReadNetworkInformation(link, kSlot, progress);

    EXPECT_FALSE(result.goOn);
    EXPECT_TRUE(result.specialMode);
    EXPECT_EQ(Polls(), 8);
    EXPECT_THAT((std::vector<int>{card.tsIdA, card.tsIdB, stream.tuning[2].tsId, stream.tuning[3].tsId}),
                ElementsAre(1, 0, 3, 0));
    EXPECT_EQ(prompter.messages.at(0).caption, "1. Base-unit / 3. Plug-in card / Chan. B2");
    EXPECT_EQ(prompter.Count("Reason: No Input-Signal!"), 1);
}

// The cards whose firmware can't report yet wait their first round of the poll and send nothing.
TEST_F(NetworkGroups, TheHeadEndRunCountsAnOldCardAsReadAfterOneRound) {
    for (const auto& [type, minor, polls] :
         {std::tuple{248, 0x11, 0}, {248, 0x12, 1}, {249, 0x10, 0}, {250, 0x11, 1}}) {
        SCOPED_TRACE(type);
        Become(type, minor);
        Report({0x01, 0x01, 0x01, 0x01});
        headEnd.log.Clear();
        progress.SetPosition(20);
        const Milliseconds start = clock.Now();
        EXPECT_TRUE(ReadNetworkInformation(link, kSlot, progress).goOn);
        EXPECT_EQ(Polls(), polls);
        EXPECT_EQ(progress.Position(), 22);
        if (polls == 0) {
            EXPECT_EQ(clock.Now() - start, 7500ms) << "the card's own 7 s and one round";
        }
    }
}

}  // namespace
}  // namespace nexo
