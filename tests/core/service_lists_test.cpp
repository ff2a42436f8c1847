/*
 * Checks what is worked out from the cards of a whole project: the list of output services, the
 * NIT bytes made from it, the service filters that other cards take up, the defaults after a type
 * change, and the advice to update firmware. Most tests plan cards through the fixture's AddCard,
 * set the few fields that matter, and compare the result. Building the output list also writes
 * names into unnamed outputs, so some tests call it for that effect alone. The last group turns
 * single stream components and raw service names into text.
 */
#include "core/exchange/firmware_advice.h"
#include "core/exchange/output_services.h"
#include "core/exchange/service_filters.h"
#include "core/exchange/service_texts.h"
#include "core/exchange/stream_defaults.h"
#include "core/project/card_types.h"
#include "core/project/mtp_lists.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class ServiceLists : public Fixture {
protected:
    // Plans a card in the project only, and hides the function of the same name in Fixture, which
    // returns a simulated card. Frequencies are in tenths of a MHz. A channel with frequency 0
    // gets an empty name, which is how a test leaves a channel out.
    CardRecord& AddCard(SlotId slot, CardTypeCode type, int frequencyA = 0, int frequencyB = 0) {
        CardRecord& card = project.Card(slot);
        card.cardType = type;
        card.outputFrequencyA = Bcd4::FromInt(frequencyA);
        card.outputFrequencyB = Bcd4::FromInt(frequencyB);
        card.programNameA.Set(frequencyA != 0 ? "First" : "");
        card.programNameB.Set(frequencyB != 0 ? "Second" : "");
        return card;
    }

    // The raw code holds the slot, counted from 1, in its low bits and the output in its top bits:
    // slot {0, 0} gives 0x01 for channel A and 0x81 for B, and the fourth output of slot {0, 3}
    // gives 0xC4.
    std::vector<int> ListedSlotCodes() {
        std::vector<int> codes;
        for (const OutputServiceEntry& entry : BuildOutputServiceList(project))
            codes.push_back(entry.slotCode.Raw());
        return codes;
    }
};

TEST_F(ServiceLists, ListsTheNamedOutputsThatAreOnInTheOrderOfTheStaticNit) {
    CardRecord& twin = AddCard({0, 0}, 112, 4740, 4820);
    AddCard({0, 1}, 96, 4900, 4980);  // has no channel B
    AddCard({0, 2}, 80, 5060, 5140);  // analogue
    AddCard({0, 3}, 192);
    CardStreamRecord& quad = project.Stream({0, 3});
    // This output has a name but isn't active, so it must stay out of the list; the next one has
    // both.
    quad.tuning[2].name.Set("Off");
    quad.tuning[3].name.Set("On");
    quad.output[3].flags.Set(OutputFlag::Active);
    quad.extensionOutput[3].frequency = Bcd4::FromInt(5220);
    EXPECT_THAT(ListedSlotCodes(), ElementsAre(0x01, 0x81, 0x02, 0xC4));

    twin.flagsB.Set(ChannelFlag::SwitchedOff);
    // The entry is the frequency without its last digit: 0x522 stands for 5220, the quad card's
    // output. That one changes places with the entry standing first, so 01 02 C4 becomes C4 02 01.
    project.projectData.staticNit[0] = 0x522;
    EXPECT_THAT(ListedSlotCodes(), ElementsAre(0xC4, 0x02, 0x01));

    for (const SlotId slot : kEverySlot)
        AddCard(slot, 112, 4740, 4820);
    EXPECT_EQ(ListedSlotCodes().size(), 120u);
}

TEST_F(ServiceLists, TakesTheIdentifiersThatTheOutputCarries) {
    // Each case gives the card type, the override switch and the TS-ID expected, where 1 is the
    // card's own and 2 the override's. Type 150 ignores the override, 192 follows the switch, and
    // 193 and 248 take the override even with the switch at 0.
    for (const auto& [type, overrideOn, tsId] :
         {std::tuple{150, 1, 1}, {192, 0, 1}, {192, 1, 2}, {251, 1, 2}, {193, 0, 2}, {248, 0, 2}}) {
        AddCard({}, type, 4740).tsIdA = 1;
        project.Stream({}).idOverride[0] = {overrideOn, 2, 0};
        EXPECT_EQ(BuildOutputServiceList(project).at(0).tsId, tsId) << type;
    }
}

TEST_F(ServiceLists, NamesUnnamedOutputsOfCardsWithoutSatelliteTuner) {
    project.projectData.busAddress[0] = 3;
    const CardRecord& cable = AddCard({0, 2}, 208, 4740);
    const CardRecord& filter = AddCard({0, 3}, 249);
    // Called for its side effect: it fills in names as TP, bus address, slot counted from 1, and
    // channel. Address 3 and slot index 2 give TP_3_3_B. Channel A already has a name and keeps
    // it.
    BuildOutputServiceList(project);
    EXPECT_EQ(cable.programNameA.View(), "First");
    EXPECT_EQ(cable.programNameB.View(), "TP_3_3_B");
    EXPECT_TRUE(filter.programNameA.IsEmpty());

    // Type 249 got no name above; it gets one only once an input is set to this mode.
    project.Stream({0, 3}).mode.input[0].SetMode(InputMode::MultiStandard);
    BuildOutputServiceList(project);
    EXPECT_EQ(filter.programNameA.View(), "TP_3_4_A");
}

TEST_F(ServiceLists, BuildsTheDescriptorsOfTheNit) {
    CardRecord& card = AddCard({}, 114, 4742);
    card.tsIdA = 0x0437;
    card.onIdA = 1;
    card.outputSymbolRateA = Bcd4::FromInt(6900);
    card.modulationA.SetCode(ModulationCode::Qam256);
    ByteWriter entry;
    AppendNitTransportEntry(entry, BuildOutputServiceList(project).at(0));
    // After the TS-ID and ON-ID, F00D is four set bits and the length 13: two bytes of descriptor
    // head and 11 of content. In that content 474.2 MHz goes out as 0474.2500, followed by FEC and
    // modulation, then symbol rate 6900 as 006.9000 with F for no inner code.
    EXPECT_EQ(entry.Take(), Hex("0437 0001 F00D 44 0B 04742500 FFF2 05 0069000F"));

    // An empty network name is sent as a single space, so the descriptor has length 1, not 0.
    EXPECT_EQ(BuildNetworkNameDescriptor(project.projectData), Hex("40 01 20"));
    project.projectData.networkName.Set("ABC");
    EXPECT_EQ(BuildNetworkNameDescriptor(project.projectData), Hex("40 03 41 42 43"));
}

TEST_F(ServiceLists, CollectsWholeServicesThatOtherCardsDropUpToTheLimit) {
    const SlotId edited{0, 0};
    const SlotId router{0, 1};
    for (const SlotId slot : {edited, router}) {
        AddCard(slot, 248);
        for (auto& filters : project.Stream(slot).serviceFilter) {
            filters[0].count = 128;  // a Pass-Filter
            // Only the last two filters of an output are set to drop; the first has entries but
            // lets them pass.
            for (ServiceFilterRecord& filter : std::span(filters).last(2)) {
                filter.flags.Set(FilterFlag::Drop);
                filter.count = 128;
            }
        }
    }
    // 512 services still fit. The edited slot is passed along so that its own filters stay out of
    // the count, though they are filled like the router's.
    EXPECT_EQ(CountProjectServiceFilters(project, prompter, edited).value().size(), 512u);

    CardRecord& twin = AddCard({1, 0}, 244);
    twin.tsIdA = 7;
    twin.onIdA = 8;
    // One more dropped service, from a card that keeps its identifiers in lists, goes over the
    // limit: there is then no result at all, and the user is told.
    twin.As<MtpView>().useful.serviceIds.Add(9);
    EXPECT_FALSE(CountProjectServiceFilters(project, prompter, edited));
    EXPECT_EQ(prompter.Count("Max. 128 Service-Filters are possible!"), 1);

    // An entry that selects a single component no longer drops a whole service. That frees one
    // place, and the service of the twin card, with TS-ID 7, ON-ID 8 and service ID 9, now comes
    // in as the last.
    project.Stream(router).serviceFilter[0][2].entry[5].selection.Set(ComponentSelection::Pcr);
    EXPECT_EQ(CountProjectServiceFilters(project, prompter, edited).value().back(),
              (ProjectServiceFilterEntry{7, 8, 9}));
}

TEST_F(ServiceLists, CardPassesTheNitWhenChannelBListsItOrRemapsToIt) {
    CardRecord& card = AddCard({}, 118);
    MtpLists& lists = card.As<MtpView>().barker;
    // A pair holds the old PID and then the new one. Moving the NIT away to 0x20 doesn't count as
    // passing it, but moving another PID onto it does.
    lists.remaps.Add({kNitPid, 0x20});
    EXPECT_FALSE(CardPassesNitPid(card));
    lists.remaps.Add({0x21, kNitPid});
    EXPECT_TRUE(CardPassesNitPid(card));
    lists.remaps.Clear();
    lists.pids.Add(kNitPid);
    EXPECT_TRUE(CardPassesNitPid(card));
}

TEST_F(ServiceLists, ResetKeepsOnlyWhatTheTypeEdits) {
    CardStreamRecord& stream = project.Stream({});
    for (const auto& [type, modeAndInputs, overrides] : {std::tuple{152, "000000000000 FFFFFFFF00000000", 0},
                                                         {154, "FFFF00000000 FFFFFFFF00000000", 0},
                                                         {192, "000000000000 FFFFFFFFFFFFFFFF", 4},
                                                         {250, "FFFFD0000000 FFFFFFFF00000000", 2},
                                                         {196, "FFFFD0000000 FFFFFFFF00000000", 2}}) {
        // With all bits set beforehand, whatever the reset clears or presets stands out from what
        // it keeps. The fill must be repeated for each type, because the previous reset has
        // already changed the record.
        std::ranges::fill(WritableBytesOf(stream), 0xFF);
        ResetCardStreamRecord(stream, type);
        EXPECT_EQ(ToBytes(BytesOf(stream).subspan(0x48, 14)), Hex(modeAndInputs)) << type;
        EXPECT_EQ(std::ranges::count_if(stream.idOverride, [](auto ids) { return ids.on != 0; }), overrides);
    }
    // From here on the record is the one left by the last type of the loop, 196. Bytes other than
    // FF were written by the reset.
    EXPECT_EQ(ToBytes(BytesOf(stream.siConfig[2])),
              Hex("FFFF 0000FFFF 0000FFFF FFFFFFFF 0000FFFF 0000FFFF FFFFFFFF 00001200 00001200 0300"
                  "00001200 00001200"));
    // Output 2 keeps its list for input 2, with only the lowest flag left, while its list for
    // input 1 is emptied.
    EXPECT_EQ(stream.caSystemIds[2][2].flags.Raw(), 1);
    EXPECT_EQ(stream.caSystemIds[2][1].flags.Raw(), 0);
    EXPECT_EQ(stream.operatorIds[2][2].count, 0xFF);
    EXPECT_EQ(stream.operatorIds[2][1].count, 0);
}

TEST_F(ServiceLists, AdvisesUpdatingAllOutdatedTypesOnceOneCardShowsTheFault) {
    project.projectData.unitCount = 2;
    AddCard({0, 0}, 146);
    AddCard({0, 1}, 98);
    AddCard({1, 0}, 245);
    project.SlotInfo({0, 1}).firmwareMinor = 0x35;
    project.Status({0, 0}).channelStatus[0] = 0x10;
    // The channel status alone is no sign of the fault, so nothing is shown yet.
    ShowFirmwareUpdateAdvice(project, prompter, 0);
    project.Status({0, 0}).cardStateExtra[1] = 0x08;
    // Now both signs are there, but the question is about another slot than the one that shows
    // them.
    ShowFirmwareUpdateAdvice(project, prompter, SlotId{0, 1});
    EXPECT_TRUE(prompter.messages.empty());

    // Asked for the whole of unit 0, the advice covers outdated types in the entire project,
    // including the 245 in unit 1. Type 98 is left out with its firmware at 0x35. The types don't
    // come in slot order.
    ShowFirmwareUpdateAdvice(project, prompter, 0);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Please perform the following types of cards\na firmware update:\n\n" +
                            CardTypeName(245) + '\n' + CardTypeName(146) + '\n'));
}

TEST(ServiceTexts, DescribesComponents) {
    EXPECT_EQ(DescribeStreamComponent({.kind = 2, .pid = 0x100}, false), "(0x0100) - Video MPEG-2");
    // A kind without a text of its own falls back to user private data.
    EXPECT_EQ(DescribeStreamComponent({.kind = 200, .pid = 1}, false), "(0x0001) - User private");
    EXPECT_EQ(DescribeStreamComponent({.kind = 243}, true), "Service not running");
    // The flag asks for the data rate too, which is given in bits per second: 448000 is shown as
    // 0.448 Mbps, and a missing rate as 0.000.
    EXPECT_EQ(DescribeStreamComponent({.kind = kKindEcm, .pid = 0x1AB, .caSystemId = 0xD05}, true),
              "(0x01AB - 0.000 Mbps) - ECM (CAS_ID 0x0D05)");
    const LivePidEntry audio{.kind = 240,
                             .pid = 0x101,
                             .language = {'m', 'l', 'g', 1},
                             .remapped = true,
                             .newPid = 0x201,
                             .rate = 448000};
    EXPECT_EQ(DescribeStreamComponent(audio, true),
              "(0x0101 ==> 0x0201 - 0.448 Mbps) - DVB AC-3 (multilingual)");
}

TEST(ServiceTexts, TellsCyrillicNamesFromLatinOnes) {
    LiveServiceEntry service;
    // The first byte names the character table: 05 is a Latin one, 01 the Cyrillic ISO 8859-5. The
    // codes 86 and 87 switch emphasis on and off and must not appear in the name.
    SetServiceName(service, Hex("05 86 53 FC 64 87"));
    EXPECT_EQ(service.Name(), "Süd");
    SetServiceName(service, Hex("01 54 56 20 48 44 20 A1 DB DA F1"));
    EXPECT_EQ(service.Name(), "TV HD Ёлкё");
}

}  // namespace
}  // namespace nexo
