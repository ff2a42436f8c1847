/*
 * Tests, with GoogleTest, how choices of services and components on a live stream become the
 * filter and CAM routing stored for a card, and how that routing is shown again on newly received
 * information. Small builders make a live record whose component order is fixed, so the tests
 * address components by index; ticks or passed marks then go through a store or build call, and an
 * apply call puts them back on a record with other PIDs. Fixtures share one card record and one
 * stream record, so the filter mode must be set before a store call reads it. Rate, null packet
 * and hardware option tests feed plain values through the calculation and compare results.
 */
#include "cards/routing/online_output_stream.h"
#include "cards/routing/online_stream_read.h"
#include "cards/routing/service_filter_online_rates.h"
#include "cards/servfilter/cam_routing.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr std::uint16_t kVideo = 2;
constexpr std::uint16_t kAudio = 3;

// A service with a PMT, a PCR, a video, two audios and an ECM, on PIDs from `firstPid` on.
LiveServiceEntry Service(std::uint16_t id, const std::string& name, std::uint16_t firstPid = 0x100) {
    // The order of the kinds fixes the indices used throughout the tests: 0 PMT, 1 PCR, 2 video, 3
    // and 4 audio, 5 ECM. With the default first PID, 0x100, the video is on 0x102 and the ECM on
    // 0x105.
    LiveServiceEntry service{.name = name, .serviceId = id};
    const std::uint16_t kinds[] = {kKindPmt, kKindPcr, kVideo, kAudio, kAudio, kKindEcm};
    for (const std::uint16_t kind : kinds) {
        // The ordinal counts the entries of the same kind already present, so it must be taken
        // before the push: the first audio gets 0 and the second 1. Kind and ordinal together
        // identify a component whose PID has changed.
        const Byte ordinal = LowByte(std::ranges::count(service.pids, kind, &LivePidEntry::kind));
        service.pids.push_back({.kind = kind, .ordinal = ordinal, .pid = firstPid++});
    }
    // The ECM has to stay last in the list of kinds, as its CA system is set through back(). The
    // CA selection tests compare against this 0x0B00.
    service.pids.back().caSystemId = 0x0B00;
    service.pids[3].language = {'d', 'e', 'u', 0};
    service.pids[4].language = {'e', 'n', 'g', 0};
    return service;
}

// Marks the record as valid. A record without this flag leaves the stored filter and CAM routing
// as they were, so a test that expects something to be stored needs it.
LiveServiceInfoRecord Stream(std::vector<LiveServiceEntry> services) {
    LiveServiceInfoRecord info{.tsId = 1101, .onId = 1, .services = std::move(services)};
    info.flags.Set(StreamInfoFlag::Valid);
    return info;
}

// Sets the mark on the stream, its services and their components alike, because these are separate
// fields and a test would otherwise start from a contradictory state.
void PassAll(LiveServiceInfoRecord& info, bool passed) {
    info.passed = passed;
    for (LiveServiceEntry& service : info.services) {
        service.passed = passed;
        for (LivePidEntry& component : service.pids)
            component.passed = passed;
    }
}

// Keeps the order of the components, so results can be compared by index with a literal list or
// with another service from the same builder.
std::vector<bool> PassedComponents(const LiveServiceEntry& service) {
    std::vector<bool> passed;
    for (const LivePidEntry& component : service.pids)
        passed.push_back(component.passed);
    return passed;
}

class ServiceFilterRouting : public Fixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    // Sets the mode of the filter an output applies to the input of the same number. With drop
    // set, the entries name what is held back; without it, they name what passes.
    void SetMode(int output, bool drop) {
        stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop, drop);
    }

    // Both are references into the project, so what the tested calls write is visible here at
    // once, and assigning to them resets the project's own record.
    CardRecord& card = project.Card(kSlot);
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(ServiceFilterRouting, DroppedComponentsAreStoredByKindAndPositionAndFoundOnOtherPids) {
    // The low bits of the selection count the listed components and 0x80 stands for the PCR, which
    // is not listed itself. Passing video, first audio, ECM and PCR thus gives 0x80 + 3 = 0x83.
    // The PMT appears in neither place, even when it passes.
    const struct {
        bool drop;
        std::vector<int> droppedComponents;  // of the first service; the second service passes whole
        int selection;
        std::vector<std::pair<int, int>> listed;
    } cases[] = {
        {true, {4}, 1, {{kAudio, 1}}},
        {true, {1}, 0x80, {}},
        {true, {2, 3}, 2, {{kVideo, 0}, {kAudio, 0}}},
        {false, {4}, 0x83, {{kVideo, 0}, {kAudio, 0}, {kKindEcm, 0}}},
        {false, {2, 3, 4, 5}, 0x80, {}},
    };
    for (const auto& [drop, dropped, selection, listed] : cases) {
        SCOPED_TRACE(testing::Message() << "drop " << drop << ", selection " << selection);
        // Clears what the previous case stored. This also clears the drop flag, so the mode has to
        // be set after it.
        stream = {};
        SetMode(0, drop);
        LiveServiceInfoRecord info = Stream({Service(0x6D66, "Das Erste"), Service(0x6D67, "ZDF", 0x200)});
        PassAll(info, true);
        for (const int k : dropped)
            info.services[0].pids[k].passed = false;
        StoreOnlineRouting(0, info, stream, card);

        const ServiceFilterRecord& filter = stream.serviceFilter[0][0];
        // The second service passes whole, so Drop-Filter mode has nothing to list for it and one
        // entry remains. In the other mode it needs an entry of its own to pass, which makes two.
        ASSERT_EQ(filter.count, drop ? 1 : 2);
        EXPECT_EQ(std::tuple(int(filter.tsId), int(filter.onId)), std::tuple(1101, 1));
        const ServiceFilterEntry& entry = filter.entry[0];
        EXPECT_EQ(entry.serviceId, 0x6D66);
        EXPECT_EQ(entry.selection.Raw(), selection);
        std::vector<std::pair<int, int>> stored;
        for (const ComponentSelector& component : entry.InUse())
            stored.emplace_back(component.kind, component.ordinal);
        EXPECT_EQ(stored, listed);

        // The same services on other PIDs: the second audio moves from 0x104 to 0x504. Equal
        // passed marks afterwards show that the stored routing does not depend on PID numbers.
        LiveServiceInfoRecord moved =
            Stream({Service(0x6D66, "Das Erste", 0x500), Service(0x6D67, "ZDF", 0x600)});
        ApplyRoutingToStreamInfo(0, stream, moved);
        EXPECT_EQ(PassedComponents(moved.services[0]), PassedComponents(info.services[0]));
        EXPECT_TRUE(moved.services[0].passed);
        EXPECT_EQ(PassedComponents(moved.services[1]), std::vector<bool>(6, true));
    }
}

TEST_F(ServiceFilterRouting, WholeServicesAreListedAsTheModeCallsForAndNamed) {
    // A leftover name in a slot beyond those about to be filled, to show that storing the two
    // passed names also empties the rest.
    card.streamNamesA[5].Set("old");
    SetMode(0, false);
    LiveServiceInfoRecord info =
        Stream({Service(1, "One"), Service(2, "Two", 0x200), Service(3, "Three", 0x300)});
    PassAll(info, false);
    // Services One and Three pass whole while Two stays dropped, so the two modes have to list
    // opposite sets: 1 and 3, or just 2.
    for (const int s : {0, 2}) {
        info.services[s].passed = true;
        for (LivePidEntry& component : info.services[s].pids)
            component.passed = true;
    }
    StoreOnlineRouting(0, info, stream, card);
    const ServiceFilterRecord& filter = stream.serviceFilter[0][0];
    ASSERT_EQ(filter.count, 2);
    EXPECT_EQ(std::tuple(int(filter.entry[0].serviceId), int(filter.entry[1].serviceId)), std::tuple(1, 3));
    EXPECT_TRUE(filter.entry[0].IsWholeService() && filter.entry[1].IsWholeService());
    EXPECT_EQ(card.streamNamesA[0], "One");
    EXPECT_EQ(card.streamNamesA[1], "Three");
    EXPECT_TRUE(card.streamNamesA[2].IsEmpty() && card.streamNamesA[5].IsEmpty());

    // In Drop-Filter mode the same choice lists what is dropped, and names nothing passed whole.
    SetMode(0, true);
    card.streamNamesA[0].Set("kept");
    StoreOnlineRouting(0, info, stream, card);
    // The filter is a reference to the stored record, so it already shows the second store. Its
    // count falling from 2 to 1 shows that the old list is replaced and not extended.
    ASSERT_EQ(filter.count, 1);
    EXPECT_EQ(filter.entry[0].serviceId, 2);
    EXPECT_EQ(card.streamNamesA[0], "kept");
}

TEST_F(ServiceFilterRouting, OnlyNineProgramNamesAreWritten) {
    std::vector<LiveServiceEntry> services;
    std::vector<int> passed;
    for (int id = 1; id <= 11; ++id) {
        // Service 2 has an empty name and takes no slot, so Service 3 moves up to slot 1. Ten
        // named services remain, and the ninth and last one written is Service 10 in slot 8.
        services.push_back(
            Service(static_cast<std::uint16_t>(id), id == 2 ? "" : "Service " + std::to_string(id)));
        passed.push_back(id - 1);
    }
    WriteProgramNames(Stream(services), passed, card.streamNamesB);
    EXPECT_EQ(card.streamNamesB[0], "Service 1");
    EXPECT_EQ(card.streamNamesB[1], "Service 3");
    EXPECT_EQ(card.streamNamesB[8], "Service 10");
}

TEST_F(ServiceFilterRouting, OutputTakesNothingFromTheOtherInputAndKeepsItsFilterWithoutInformation) {
    for (const int output : {0, 1}) {
        const int other = 1 - output;
        // Gives the filter for the other input a drop flag and entries. Clearing both matters: a
        // drop filter without entries holds nothing back, while a pass list without entries lets
        // nothing through.
        stream.serviceFilter[output][other].flags.Set(FilterFlag::Drop);
        stream.serviceFilter[output][other].count = 3;
        stream.serviceRemap[output][other].count = 2;
        stream.serviceFilter[output][output].count = 4;
        // This record lacks the valid flag, so the output's own filter must keep its four entries,
        // although the filter and remapping for the other input are still cleared.
        LiveServiceInfoRecord empty;
        StoreOnlineRouting(output, empty, stream, card);
        EXPECT_FALSE(stream.serviceFilter[output][other].flags.Has(FilterFlag::Drop));
        EXPECT_EQ(stream.serviceFilter[output][other].count, 0);
        EXPECT_EQ(stream.serviceRemap[output][other].count, 0);
        EXPECT_EQ(stream.serviceFilter[output][output].count, 4);
    }
}

TEST_F(ServiceFilterRouting, RemappingsAndPidFiltersAreShownOnTheInformation) {
    // In Drop-Filter mode with no entries every service passes, so the one component found dropped
    // below is due to the PID filter alone.
    SetMode(1, true);
    stream.serviceRemap[1][1].count = 1;
    stream.serviceRemap[1][1].entry[0] = {.from = 0x6D66, .to = 0x0042};
    stream.pidRemap[1][1].count = 2;
    stream.pidRemap[1][1].entry[0] = {.from = 0x102, .to = 0x300};
    // PID 0x102, the video, is remapped twice. The later entry wins, so the new PID is 0x301 and
    // not 0x300.
    stream.pidRemap[1][1].entry[1] = {.from = 0x102, .to = 0x301};
    stream.pidFilter[1][1].count = 1;
    stream.pidFilter[1][1].entry[0] = 0x103;
    LiveServiceInfoRecord info = Stream({Service(0x6D66, "Das Erste")});
    ApplyRoutingToStreamInfo(1, stream, info);
    const LiveServiceEntry& service = info.services[0];
    EXPECT_EQ(std::tuple(service.remapped, service.newServiceId), std::tuple(true, 0x0042));
    EXPECT_EQ(std::tuple(service.pids[2].remapped, service.pids[2].newPid), std::tuple(true, 0x301));
    // Index 3 is the first audio on 0x103, the PID named by the PID filter. Dropping it gives the
    // service an entry when the routing is stored next.
    EXPECT_EQ(PassedComponents(service), (std::vector<bool>{true, true, true, false, true, true}));

    // Stored under the ID as received.
    StoreOnlineRouting(1, info, stream, card);
    EXPECT_EQ(stream.serviceFilter[1][1].entry[0].serviceId, 0x6D66);
    EXPECT_EQ(FilterModeCaption(IsDropFilter(stream, 1)), "Service selection (Drop-Filter-Mode)");
}

class ServiceFilterToggle : public ServiceFilterRouting {
protected:
    // Starts with everything passed and the ticks in agreement, so a test changes just the ticks
    // it is about before toggling.
    void SetUp() override {
        info = Stream({Service(1, "One"), Service(2, "Two", 0x200)});
        PassAll(info, true);
        checks = ChecksOf(info);
    }

    // Plays one user action: the ticks are the wish, and the call brings information, stored
    // routing and the ticks themselves in line. A refused change therefore shows up as a tick that
    // has been put back.
    void Toggle() { ToggleOnlineFilter(0, checks, info, pids, stream, prompter); }

    // Turns on the CAT configuration with a CA list that lacks the 0x0B00 of the test ECMs, so
    // these are held back even when their service passes.
    void BlockEcms() {
        stream.siConfig[0].switches.Set(SiSwitch::CatConfiguration);
        stream.caSystemIds[0][0].count = 1;
        stream.caSystemIds[0][0].entry[0] = 0x1700;
    }

    LiveServiceInfoRecord info;
    LivePidInfoRecord pids;
    RoutingChecks checks;
};

TEST_F(ServiceFilterToggle, RootPassesOrDropsEverythingAndCaSelectionHoldsEcmsBack) {
    BlockEcms();
    checks.root = false;
    Toggle();
    EXPECT_FALSE(info.services[1].passed);
    EXPECT_EQ(PassedComponents(info.services[0]), std::vector<bool>(6, false));
    // The IDs of the received stream end up in the output's ID override, here 1101 and 1 from the
    // stream builder.
    EXPECT_EQ(std::tuple(int(stream.idOverride[0].tsId), int(stream.idOverride[0].onId)),
              std::tuple(1101, 1));

    checks.root = true;
    Toggle();
    EXPECT_TRUE(info.services[0].passed);
    // Five components pass with their service, while the ECM tick stays off because its CA system
    // is not listed. This happens without a message, unlike unticking an ECM by hand.
    EXPECT_EQ(checks.services[0].components, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_TRUE(prompter.Shown().empty());

    // Listed, the ECM's CA system passes.
    stream.caSystemIds[0][0].entry[0] = 0x0B00;
    // Dropping the service and passing it again, with a toggle for each step, lets the changed CA
    // list decide anew about the ECM.
    checks.services[0].service = false;
    Toggle();
    checks.services[0].service = true;
    Toggle();
    EXPECT_TRUE(checks.services[0].components[5]);
}

TEST_F(ServiceFilterToggle, PmtAndEcmFollowTheirServiceOnly) {
    const struct {
        int component;
        const char* message;
    } cases[] = {{0, "drop a PMT"}, {5, "ECM-PID"}};
    for (const auto& [component, message] : cases) {
        // Restores information and ticks for the second case. The prompter keeps its messages,
        // which is why each case counts its own text and the last part compares against the number
        // shown so far.
        SetUp();
        checks.services[0].components[component] = false;
        Toggle();
        EXPECT_EQ(prompter.Count(message), 1);
        EXPECT_TRUE(info.services[0].pids[component].passed);
        EXPECT_TRUE(checks.services[0].components[component]);
    }
    // Dropping the service takes them along without a word.
    const auto shown = prompter.Shown().size();
    checks.services[0].service = false;
    Toggle();
    EXPECT_EQ(PassedComponents(info.services[0]), std::vector<bool>(6, false));
    EXPECT_EQ(prompter.Shown().size(), shown);
}

// Each refusal is told as its component is reached, before what later services ask.
TEST_F(ServiceFilterToggle, RefusalsAreToldAtTheirComponents) {
    info = Stream({Service(1, "One"), Service(2, "Two", 0x200), Service(3, "Three", 0x300)});
    PassAll(info, true);
    info.services[2].pids[2].remapped = true;
    checks = ChecksOf(info);
    checks.services[0].components[5] = false;  // the ECM of One
    checks.services[1].components[0] = false;  // the PMT of Two
    checks.services[2].service = false;        // Three, with a remapped PID
    // Answers the question about Three. The refusals for One and Two come from the same toggle,
    // and the expected order shows that services are worked through one after another instead of
    // questions being gathered first.
    prompter.answers = {Answer::No};
    Toggle();
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("It is not possible to pass or drop a ECM-PID of a service manually!\n\n"
                            "Please use the CAT-Configuration for this!",
                            "It is not possible to drop a PMT of a service!",
                            "Delete PID-Remappings set for this service?"));
}

TEST_F(ServiceFilterToggle, BlockedEcmRaisesNoMessageWhenOtherItemsChange) {
    BlockEcms();
    checks.services[0].service = false;
    Toggle();
    checks.services[0].service = true;
    Toggle();
    // The ECM is now unticked because of the CA list and not by the user. The next toggle, which
    // drops the first audio, must not take that for a manual change and complain.
    EXPECT_FALSE(checks.services[0].components[5]);
    checks.services[0].components[3] = false;
    Toggle();
    EXPECT_TRUE(prompter.Shown().empty());
    EXPECT_FALSE(info.services[0].pids[3].passed);
    EXPECT_TRUE(ServiceLook(info.services[0]).marked);
}

TEST_F(ServiceFilterToggle, DroppingAServiceWithRemappedPidsAsks) {
    info.services[0].pids[2].remapped = true;
    info.services[0].remapped = true;
    // PID 0x102 is the video of service One, so the PID list and the service information describe
    // the same remapping. Agreeing to the question has to clear it in both, along with the
    // remapping of the service ID.
    pids.pids.push_back({.pid = 0x102, .remapped = true});
    prompter.answers = {Answer::Yes};
    checks.services[0].service = false;
    Toggle();
    EXPECT_EQ(prompter.Count("Delete PID-Remappings set for this service?"), 1);
    EXPECT_FALSE(pids.pids[0].remapped);
    EXPECT_FALSE(info.services[0].remapped || info.services[0].pids[2].remapped);
}

TEST_F(ServiceFilterRouting, ComponentsOnNewPidsAreMarked) {
    LiveServiceInfoRecord before = Stream({Service(1, "One")});
    LiveServiceInfoRecord after = Stream({Service(1, "One"), Service(2, "Two", 0x300)});
    // Only the second audio of the known service moves, from 0x104 to 0x1FF. The mark also goes to
    // its service, while the neighbouring audio stays unmarked.
    after.services[0].pids[4].pid = 0x1FF;
    const auto live = std::make_unique<LiveReadings>();
    live->previousLiveServiceInfo[0] = before;
    live->liveServiceInfo[0][0] = after;
    routing::MarkNewStreamItems(*live);
    after = live->liveServiceInfo[0][0];
    EXPECT_TRUE(after.services[0].isNew && after.services[0].pids[4].isNew);
    EXPECT_FALSE(after.services[0].pids[3].isNew);
    // Service Two was absent before, yet neither it nor its PMT is marked: the marks point out
    // changes inside services that were already known.
    EXPECT_FALSE(after.services[1].isNew || after.services[1].pids[0].isNew);
}

TEST_F(ServiceFilterRouting, ServicesLeavingUnderOneIdConflict) {
    LiveServiceInfoRecord info = Stream({Service(1, "One"), Service(2, "Two"), Service(3, "Three")});
    PassAll(info, true);
    // Service One leaves under ID 3, which service Three already has, so both rows carry the
    // conflict. Two is dropped and has no row, which is why the rows name services 0 and 2.
    info.services[0].remapped = true;
    info.services[0].newServiceId = 3;
    info.services[1].passed = false;
    std::vector<std::tuple<int, int, bool>> carried;
    for (const OutputService& entry : OutputServiceTable(info))
        carried.emplace_back(entry.service, entry.shownId, entry.conflict);
    EXPECT_THAT(carried, ElementsAre(std::tuple(0, 3, true), std::tuple(2, 3, true)));
}

TEST_F(ServiceFilterRouting, MeasuredCountsBecomeRatesCountingEachPidOnce) {
    std::array<LiveServiceInfoRecord, 2> inputs{Stream({Service(1, "One")}), Stream({})};
    inputs[0].services[0].pids[4].pid = 0x102;  // shares the video's PID
    inputs[0].services[0].pids[5].pid = kNullPid;
    PerInput<RateMeasurementList> lists{};
    ASSERT_TRUE(CollectMeasurementPids(inputs, lists));
    // Six fixed PIDs come first, followed by those of the services. The PID shared by video and
    // second audio is listed once; the second input has no services and keeps the six.
    EXPECT_THAT(lists[0].pids, ElementsAre(0, 1, 16, 17, 18, 20, 0x100, 0x101, 0x102, 0x103, kNullPid));
    EXPECT_THAT(lists[1].pids, ElementsAre(0, 1, 16, 17, 18, 20));
    // Asking again with unchanged inputs reports no change in the lists.
    EXPECT_FALSE(CollectMeasurementPids(inputs, lists));

    // Counts stand at the positions of their PIDs: six fixed PIDs with 1 each, then 2 for 0x100, 0
    // for 0x101, 100 for 0x102, 10 for 0x103 and 50 for the null PID.
    lists[0].rates = {1, 1, 1, 1, 1, 1, 2, 0, 100, 10, 50};
    const std::uint32_t si = ApplyMeasuredDataRates(inputs, lists, 0);
    EXPECT_EQ(si, 6 * 752u);
    const LiveServiceEntry& service = inputs[0].services[0];
    EXPECT_EQ(service.pids[4].rate, 100 * 752u);
    // The shared PID adds its 100 once, although both components show that rate, and the 50 of the
    // null PID are left out. The sum is 112 counts; the input total below adds the six fixed PIDs
    // and reaches 118.
    EXPECT_EQ(service.rate, (2 + 100 + 10) * 752u);
    EXPECT_EQ(inputs[0].rate, (6 + 2 + 100 + 10) * 752u);

    PassAll(inputs[0], true);
    // The first audio still has its passed mark, but a component dropped by CA no longer counts
    // for the output. Its 10 counts go, and 102 of the 112 remain.
    inputs[0].services[0].pids[3].caDropped = true;
    EXPECT_EQ(SumOutputRates(inputs[0]).total, (2 + 100) * 752u);
}

TEST_F(ServiceFilterRouting, MaximumDataRateFollowsTheOutputsModulation) {
    // The symbol rate is held as BCD digits, so 0x69 and 0x00 read as 6900. The first case then
    // gives 6900 * 188 / 204 * 8, about 50871 kbit/s, and the second a quarter of that.
    const struct {
        CardTypeCode type;
        Byte modulation;
        Bcd4 symbolRate;
        double kbits;
    } cases[] = {
        {249, 0x50, Bcd4(0x69, 0x00), 6900 * 188.0 / 204 * 8},
        {250, 0x00, Bcd4(0x69, 0x00), 6900 * 188.0 / 204 * 2},
        {251, 0x00, Bcd4(0x00, 0x00), 6032},
        {252, 0x02, Bcd4(0x34, 0x00), 26126},
        {252, 0x12, Bcd4(0x31, 0x00), 19906 * 7 * 0.125},
    };
    for (const auto& [type, modulation, symbolRate, kbits] : cases) {
        card.cardType = type;
        card.modulationB.SetRaw(modulation);
        card.outputSymbolRateB = symbolRate;
        EXPECT_DOUBLE_EQ(MaxValidDataRate(card, stream, 1).value(), kbits) << int(type);
    }
    // The card type is still 252 from the last case. For a modulation it has no rate for, the
    // result is empty and not zero.
    card.modulationB.SetRaw(0x03);
    EXPECT_FALSE(MaxValidDataRate(card, stream, 1));
    card.cardType = 196;
    // This card type takes the maximum from the data rate set for the output, and the modulation
    // left over from above plays no part.
    stream.output[1].dataRate = 38000;
    EXPECT_EQ(MaxValidDataRate(card, stream, 1), 38000);
}

// The page gives the shared rule its maximum in Mbit/s.
TEST_F(ServiceFilterRouting, NullPacketRateWarnsAsTheReserveShrinks) {
    constexpr double kMaxKbits = 10000;
    // The maximum is passed in Mbit/s but the used rate in bit/s. From 10 Mbit/s, 9'800'000 leaves
    // 0.2 and shows as below 0.500, 9'000'000 leaves 1.0 and shows as below 1.500, and a reserve
    // of 2.0 is shown as its exact value.
    const struct {
        std::uint32_t used;
        const char* text;
        bool overflow;
    } cases[] = {
        {10'200'000, "Null packet rate:\n0.000 Mbps", true},
        {9'800'000, "Null packet rate:\n< 0.500 Mbps", false},
        {9'000'000, "Null packet rate:\n< 1.500 Mbps", false},
        {8'000'000, "Null packet rate:\n2.000 Mbps", false},
    };
    for (const auto& [used, text, overflow] : cases) {
        const routing::NullPacketRate shown = routing::DescribeNullPacketRate(kMaxKbits / 1000, used);
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.overflow, overflow);
    }
    EXPECT_EQ(routing::DescribeNullPacketRate(kMaxKbits / 1000, 9'000'000).color, QColor(0xFF, 0x7F, 0));
}

class ServiceFilterCamRouting : public ServiceFilterRouting {
protected:
    CamStreamCopy copy{Stream({Service(1, "One"), Service(2, "Two", 0x200), Service(3, "Three", 0x300)}),
                       Stream({Service(4, "Four")})};
    int infoCount = 0;
};

TEST_F(ServiceFilterCamRouting, TicksBecomeRoutingAndComeBackAfterPidsMoved) {
    // With every component ticked the service counts as whole, which is stored as selection 0 with
    // no components listed.
    for (LivePidEntry& component : copy[0].services[0].pids)
        component.camSelected = true;
    for (const int k : {0, 1, 2, 3})  // the second audio stays clear
        copy[0].services[1].pids[k].camSelected = true;
    copy[0].services[2].pids[0].camSelected = true;  // a PMT alone is no choice
    ASSERT_TRUE(BuildCamRouting(0, 1, copy, stream, infoCount));

    const CamRoutingRecord& routing = CamRoutingOf(stream, 1);
    ASSERT_EQ(routing.count, 2);
    EXPECT_EQ(routing.entry[0].selection.Raw(), 0);
    // Four ticks give two entries: PMT and PCR are not listed, which leaves the video and the
    // first audio.
    ASSERT_EQ(routing.entry[1].InUse().size(), 2u);
    const CamComponentEntry& audio = routing.entry[1].component[1];
    EXPECT_EQ(std::tuple(int(audio.streamType), int(audio.pid), audio.ordinal), std::tuple(kAudio, 0x203, 0));
    EXPECT_EQ(infoCount, 2);
    EXPECT_EQ(stream.camInfo[1].serviceName, "Two");
    EXPECT_EQ(std::tuple(stream.camInfo[1].output, int(stream.camInfo[1].serviceId)), std::tuple(1, 2));

    CamStreamCopy moved{Stream({Service(1, "One", 0x700), Service(2, "Two", 0x800), Service(3, "Three")}),
                        {}};
    // The stored audio has ordinal 0 and language deu. After this swap one audio has the ordinal
    // and the other the language, so neither matches and just the video gets its mark back.
    moved[0].services[1].pids[3].language = {};  // the first audio is now of another language
    moved[0].services[1].pids[4].language = {'d', 'e', 'u', 0};
    ASSERT_TRUE(ApplyCamRouting(0, 1, stream, moved));
    std::vector<bool> marks;
    for (const LivePidEntry& component : moved[0].services[1].pids)
        marks.push_back(component.camSelected);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_TRUE(moved[0].services[0].camSelected && moved[0].services[0].pids[5].camSelected);
    // A service restored in part is not marked as selected itself, in contrast to service One,
    // which was stored whole.
    EXPECT_FALSE(moved[0].services[1].camSelected || moved[0].services[2].camSelected);
}

TEST_F(ServiceFilterCamRouting, RoutingAndListKeepToTheirRoom) {
    std::vector<LiveServiceEntry> many;
    for (int id = 1; id <= 40; ++id) {
        many.push_back(Service(static_cast<std::uint16_t>(id), std::string(40, 'x')));
        for (LivePidEntry& component : many.back().pids)
            component.camSelected = true;
    }
    // Both copies offer 40 services. Each routing stops at 32, but the list of CAM services is
    // shared: the first call fills it, so the second finds no room and the last slot still names
    // output 0.
    CamStreamCopy full{Stream(many), Stream(many)};
    ASSERT_TRUE(BuildCamRouting(0, 0, full, stream, infoCount));
    ASSERT_TRUE(BuildCamRouting(1, 1, full, stream, infoCount));
    EXPECT_EQ(std::tuple(int(CamRoutingOf(stream, 0).count), int(CamRoutingOf(stream, 1).count), infoCount),
              std::tuple(32, 32, 32));
    EXPECT_EQ(stream.camInfo.back().output, 0);
    EXPECT_EQ(stream.camInfo[0].serviceName.View().size(), 32u);
}

TEST_F(ServiceFilterCamRouting, WithoutInformationTheRoutingStays) {
    CamRoutingOf(stream, 0).count = 3;
    CamStreamCopy empty{};
    EXPECT_FALSE(BuildCamRouting(0, 0, empty, stream, infoCount));
    EXPECT_FALSE(ApplyCamRouting(0, 0, stream, empty));
    EXPECT_EQ(CamRoutingOf(stream, 0).count, 3);
    EXPECT_EQ(infoCount, 0);
}

TEST_F(ServiceFilterCamRouting, AServiceIsTickedWhileAnyOfItsComponentsIs) {
    LiveServiceInfoRecord& info = copy[0];
    PassAll(info, true);
    // Turns the second audio into an entry for a service that is not running. It is ticked along
    // with the service but not counted, hence three ticks and a PID count of two.
    info.services[0].pids[4].kind = kKindServiceNotRunning;
    RoutingChecks checks = CamChecksOf(info);
    checks.services[0].service = true;
    UpdateCamSelection(checks, info);
    EXPECT_EQ(checks.services[0].components, (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_EQ(std::tuple(CountCamSelection(info).services, CountCamSelection(info).pids), std::tuple(1, 2));

    for (const int k : {2, 3, 4})
        checks.services[0].components[k] = false;
    UpdateCamSelection(checks, info);
    EXPECT_FALSE(checks.services[0].service || info.services[0].camSelected);
}

TEST_F(ServiceFilterCamRouting, CamReportMarksScrambledComponents) {
    CamRoutingRecord state{};
    state.count = 1;
    state.entry[0].serviceId = 2;
    state.entry[0].selection.SetField(ComponentSelection::Count, 2);
    // The component is found by service, kind, ordinal and language, as no component here has PID
    // 0x0999. The PID field also carries the report: 0x4999 is 0x0999 with bit 0x4000 set, and
    // this one is marked, while the video without that bit is not.
    state.entry[0].component[0] = {
        .streamType = kAudio, .pid = 0x4999, .ordinal = 1, .language = {'e', 'n', 'g', 0}};
    state.entry[0].component[1] = {.streamType = kVideo, .pid = 0x0999, .ordinal = 0};
    MarkCamState(state, copy[0]);
    EXPECT_TRUE(copy[0].services[1].pids[4].camScrambled);
    EXPECT_FALSE(copy[0].services[1].pids[2].camScrambled || copy[0].services[0].pids[4].camScrambled);
}

TEST_F(ServiceFilterCamRouting, HardwareOptionsDecideWhatEachCamSees) {
    PerOutput<PerInput<LiveServiceInfoRecord>> live{};
    // Both inputs use service IDs 1 and 2, so the name alone tells which input a CAM's copy was
    // taken from.
    live[0][0] = Stream({Service(1, "A1"), Service(2, "A2")});
    live[1][1] = Stream({Service(1, "B1"), Service(2, "B2")});
    live[1][1].services[1].passed = true;

    const struct {
        Byte options;
        const char* firstSecond;
        int secondInput;
        const char* mode;
        const char* tab;
    } cases[] = {
        {0x00, "A2", 1, "", "Output B"},
        {0x10, "B2", 1, "TS-Splitter: Input A", "CAM 2"},
        {0x40, "A2", 0, "CAM-Cascade: Output A", "CAM 2"},
        {0x50, "B2", 0, "TS-Splitter: Input A", "CAM 2"},
    };
    for (const auto& [options, firstSecond, secondInput, mode, tab] : cases) {
        Flags<HardwareOption> flags;
        flags.SetRaw(options);
        const CamCopies copies = PrepareCamCopies(flags, live);
        EXPECT_EQ(copies.first[0].services[1].name, firstSecond) << int(options);
        EXPECT_EQ(copies.secondInput, secondInput);
        // Without options each CAM has its own stream. With the splitter or the cascade set, the
        // second CAM's copy shows the same second service as the first one's, under the input
        // reported for it.
        EXPECT_EQ(copies.second[secondInput].services[1].name, options == 0 ? "B2" : firstSecond);
        const CamTitles titles = DescribeCamTitles(250, flags);
        EXPECT_EQ(std::tuple(titles.mode, titles.tabs[1]), std::tuple(QString(mode), QString(tab)));
    }
    Flags<HardwareOption> cascade;
    cascade.Set(HardwareOption::CamCascade);
    EXPECT_EQ(DescribeCamTitles(196, cascade).mode, "CAM-Cascade: Transport stream A");
    EXPECT_EQ(DescribeCamTitles(196, {}).tabs[0], "Transport stream A");
}

}  // namespace
}  // namespace nexo
