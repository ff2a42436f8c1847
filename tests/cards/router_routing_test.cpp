#include "cards/router/offline_page.h"
#include "cards/router/router_window.h"
#include "cards/routing/offline_routing.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using enum Karte_Router_Sheet::PageIndex;

// One service entry as the online routing writes it: only some of the service's components.
ServiceFilterEntry PartialService(std::uint16_t id) {
    ServiceFilterEntry entry{};
    entry.serviceId = id;
    entry.selection.SetField(ComponentSelection::Count, 1);
    entry.component[0].kind = 2;
    return entry;
}

std::vector<int> ServiceIdsOf(const ServiceFilterRecord& filter) {
    std::vector<int> ids;
    for (const ServiceFilterEntry& entry : filter.InUse())
        ids.push_back(entry.serviceId * (entry.IsWholeService() ? 1 : -1));
    return ids;
}

class OfflineRouting : public testing::Test {
protected:
    OfflineRouting() {
        for (int input = 0; input < kStreamInputCount; ++input)
            stream->inputFlags[input].Set(InputFlag::Active);
    }

    ServiceFilterRecord& Filter(int output, int input) { return stream->serviceFilter[output][input]; }

    void AddToFilter(int output, int input, const ServiceFilterEntry& entry) {
        ServiceFilterRecord& filter = Filter(output, input);
        filter.entry[filter.count++] = entry;
    }

    std::unique_ptr<CardStreamRecord> stream = std::make_unique<CardStreamRecord>();
};

TEST_F(OfflineRouting, StoringKeepsPartlyRoutedServicesOnlyWhileTheModeStays) {
    struct Case {
        const char* why;
        bool drop;
        std::vector<std::uint16_t> listed;
        std::vector<int> stored;  // partial services negative
    };
    const Case cases[] = {
        {"listed first, kept ones behind", false, {0x30, 0x10}, {0x10, 0x30, -0x20, -0x40}},
        {"listing a partial service makes it whole", false, {0x20}, {0x20, -0x40}},
        {"another mode drops them", true, {0x10}, {0x10}},
        {"an empty list keeps them too", false, {}, {-0x20, -0x40}},
        {"an empty list in another mode keeps nothing", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Zero(*stream);
        stream->receivedIds[1].tsId = 1079;
        AddToFilter(0, 1, PartialService(0x20));
        AddToFilter(0, 1, PartialService(0x40));
        OfflineRoute route{.drop = c.drop, .serviceIds = c.listed};
        std::ranges::sort(route.serviceIds);

        StoreOfflineRoute(*stream, 0, 1, route);

        EXPECT_EQ(ServiceIdsOf(Filter(0, 1)), c.stored);
        EXPECT_EQ(Filter(0, 1).flags.Has(FilterFlag::Drop), c.drop);
        EXPECT_EQ(stream->pidFilter[0][1].flags.Has(FilterFlag::Drop), c.drop);
        EXPECT_EQ(Filter(0, 1).tsId, c.listed.empty() ? 0 : 1079);
    }
}

TEST_F(OfflineRouting, WhatIsStoredReadsBackWithoutTheMarkerBit) {
    const OfflineRoute route{.drop = true,
                             .serviceIds = {0x0001, 0xFFFF},
                             .pids = {0x0100, 0x1FFE},
                             .serviceRemaps = {{0x0001, 0x0002}},
                             .pidRemaps = {{0x0100, 0x0200}, {0x0100, 0x0300}}};
    StoreOfflineRoute(*stream, 3, 2, route);
    EXPECT_EQ(ReadOfflineRoute(*stream, 3, 2), route);

    stream->pidFilter[3][2].entry[0] = 0x8100;
    EXPECT_EQ(ReadOfflineRoute(*stream, 3, 2).pids, (std::vector<std::uint16_t>{0x0100, 0x1FFE}));
}

TEST_F(OfflineRouting, AnInputNotInUseContributesNothing) {
    Filter(1, 2).flags.Set(FilterFlag::Drop);
    AddToFilter(1, 2, PartialService(7));
    stream->pidRemap[1][2].count = 3;
    stream->serviceRemap[2][2].count = 1;
    stream->inputFlags[2].Set(InputFlag::Active, false);

    ClearRoutesOfUnusedInputs(*stream, 1);

    EXPECT_FALSE(Filter(1, 2).flags.Has(FilterFlag::Drop));
    EXPECT_EQ(Filter(1, 2).count, 0);
    EXPECT_EQ(stream->pidRemap[1][2].count, 0);
    EXPECT_EQ(stream->serviceRemap[2][2].count, 1);  // another output
    EXPECT_TRUE(HasRoutingEntries(*stream, 2));
    ClearRoutesOfInput(*stream, 2);
    EXPECT_FALSE(HasRoutingEntries(*stream, 2));
}

TEST_F(OfflineRouting, APageShowsTheChosenInputWhileInUseElseTheFirstInUse) {
    EXPECT_EQ(ShownRoutingInput(*stream, 2), 2);
    EXPECT_EQ(ShownRoutingInput(*stream, -1), 0);
    for (int input : {0, 2})
        stream->inputFlags[input].Set(InputFlag::Active, false);
    EXPECT_EQ(ShownRoutingInput(*stream, 2), 1);
    EXPECT_EQ(ShownRoutingInput(*stream, 3), 3);
    for (int input = 0; input < kStreamInputCount; ++input)
        stream->inputFlags[input].Set(InputFlag::Active, false);
    EXPECT_EQ(ShownRoutingInput(*stream, 3), 0);
}

TEST_F(OfflineRouting, DuplicatesAreWhatPassFiltersAndRemappingsPassTwice) {
    struct Case {
        const char* why;
        std::vector<std::pair<int, OfflineRoute>> routes;  // by input, on output B
        std::optional<std::uint16_t> serviceId;
        std::vector<std::uint16_t> pids;
    };
    const Case cases[] = {
        {"one service from two inputs", {{0, {.serviceIds = {5}}}, {1, {.serviceIds = {5}}}}, 5, {}},
        {"only the first of two", {{0, {.serviceIds = {5, 6}}}, {1, {.serviceIds = {5, 6}}}}, 5, {}},
        {"a Drop-Filter lists what it does not pass",
         {{0, {.drop = true, .serviceIds = {5}}}, {1, {.serviceIds = {5}}}},
         std::nullopt,
         {}},
        {"a remapped service counts under its new number",
         {{0, {.serviceIds = {5}, .serviceRemaps = {{5, 9}}}}, {1, {.serviceIds = {5}}}},
         std::nullopt,
         {}},
        {"remapped onto a passed one", {{0, {.serviceRemaps = {{5, 9}}}}, {1, {.serviceIds = {9}}}}, 9, {}},
        {"every pair of PIDs",
         {{0, {.pids = {0x100}}}, {1, {.pids = {0x100}}}, {2, {.pids = {0x100}}}},
         std::nullopt,
         {0x100, 0x100, 0x100}},
        {"null packets may come from everywhere",
         {{0, {.pidRemaps = {{0x50, kNullPid}}}}, {1, {.pidRemaps = {{0x60, kNullPid}}}}},
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Zero(*stream);
        for (int input = 0; input < kStreamInputCount; ++input)
            stream->inputFlags[input].Set(InputFlag::Active);
        for (const auto& [input, route] : c.routes)
            StoreOfflineRoute(*stream, 1, input, route);

        const RoutingDuplicates duplicates = FindRoutingDuplicates(*stream, 1);
        EXPECT_EQ(duplicates.serviceId, c.serviceId);
        EXPECT_EQ(duplicates.pids, c.pids);
        EXPECT_FALSE(FindRoutingDuplicates(*stream, 0).serviceId);
    }
}

// A card or a file may give a service filter and the PID filter of the same input different modes.
TEST_F(OfflineRouting, EachFilterPassesByItsOwnMode) {
    for (const bool pidsPassed : {true, false}) {
        SCOPED_TRACE(pidsPassed);
        Zero(*stream);
        for (const int input : {0, 1}) {
            stream->serviceFilter[1][input].flags.Set(FilterFlag::Drop, pidsPassed);
            PidFilterRecord& pids = stream->pidFilter[1][input];
            pids.flags.Set(FilterFlag::Drop, !pidsPassed);
            pids.count = 1;
            pids.entry[0] = 0x0100;
        }
        EXPECT_EQ(FindRoutingDuplicates(*stream, 1).pids,
                  pidsPassed ? std::vector<std::uint16_t>{0x0100} : std::vector<std::uint16_t>{});
    }
}

class OfflinePage : public CardWindowFixture {
protected:
    OfflinePage() : simCard(AddCard(kSlot, 248)) {
        for (int input = 0; input < kStreamInputCount; ++input)
            stream.inputFlags[input].Set(InputFlag::Active);
        stream.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
        stream.serviceFilter[1][1].flags.Set(FilterFlag::Drop);
    }

    // The offline routing is the last page.
    QWidget& Open() {
        OpenWindow<Karte_Router_Sheet>();
        return On(Find<QTabWidget>(*window, "pages").count() - 1);
    }

    QWidget& Output(int output) {
        auto& outputs = Find<QTabWidget>(*window, "offlineOutputs");
        outputs.setCurrentIndex(output);
        return *outputs.currentWidget();
    }

    void Add(QWidget& page, const QString& list, QStringList texts) {
        prompter.texts = {texts.begin(), texts.end()};
        Click(page, list + "Add");
    }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
};

// Output B passes of input A only what the online routing chose: service 0x0020 without its PCR. The page
// shows "none" for it, and the window keeps the choice however often it is opened and closed.
TEST_F(OfflinePage, APassFilterMadeOnlineIsKeptAndProgrammed) {
    // Pass-Filter, TS-ID 0x044D, ON-ID 1, one entry: service 0x0020, one component (audio, the first).
    const Bytes online = Hex("00 00 4D04 0100 01 00  2000 01 00 0400 00 00");
    std::ranges::copy(online, WritableBytesOf(stream.serviceFilter[1][0]).begin());
    const auto filterStart = [&] {
        const auto bytes = BytesOf(stream.serviceFilter[1][0]);
        return Bytes(bytes.begin(), bytes.begin() + online.size());
    };
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Open();
        if (shown) {
            EXPECT_THAT(ItemsOf(Output(1), "serviceIds"), ElementsAre("none"));
        }
        EXPECT_EQ(sim::Hex(filterStart()), sim::Hex(online));
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(sim::Hex(filterStart()), sim::Hex(online));
    }

    Open();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Output 2, input 1: Pass-Filter, TS-ID, ON-ID, one service: 0x0020 with one component, kind and ordinal.
    EXPECT_EQ(sim::Hex(simCard.tables.Record(sim::table_tag::kFirstList, {0x02, 0x01}).value_or(Bytes{})),
              sim::Hex(Hex("02 01 00 044D 0001 01 0020 01 04 00")));
}

TEST_F(OfflinePage, TypedPidsAreCheckedAndListedInOrder) {
    Open();
    QWidget& page = Output(1);
    for (const char* text : {"1fff", "0", "11234", "0001", "1FFE", "0x0001"})
        Add(page, "pids", {text});
    Add(page, "pidRemaps", {"0100", "1fff"});
    Add(page, "pidRemaps", {"0100", "0200"});
    Add(page, "serviceIds", {"zz"});

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The entered PID (0x1FFF) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFE",
                            "The entered PID (0x0000) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFE",
                            "The entered PID (0x1FFF) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFE"));
    EXPECT_THAT(ItemsOf(page, "pids"), ElementsAre("0001", "1234", "1FFE"));
    EXPECT_THAT(ItemsOf(page, "pidRemaps"), ElementsAre("0100 ==> 0200"));
    EXPECT_THAT(ItemsOf(page, "serviceIds"), ElementsAre("0000"));
    EXPECT_EQ(prompter.textRequests.back().caption, "Data Input");

    Click(*window, "close");
    const OfflineRoute stored = ReadOfflineRoute(stream, 1, 0);
    EXPECT_EQ(stored.pids, (std::vector<std::uint16_t>{0x0001, 0x1234, 0x1FFE}));
    EXPECT_EQ(stored.serviceIds, (std::vector<std::uint16_t>{0}));
}

TEST_F(OfflinePage, ChoosingAnotherInputStoresTheListsOfTheOneShown) {
    Open();
    QWidget& page = Output(0);
    Add(page, "serviceIds", {"28"});
    Click(page, "inputB");
    EXPECT_THAT(ItemsOf(page, "serviceIds"), ElementsAre("none"));
    EXPECT_EQ(ReadOfflineRoute(stream, 0, 0).serviceIds, (std::vector<std::uint16_t>{0x28}));
    Click(page, "inputA");
    EXPECT_THAT(ItemsOf(page, "serviceIds"), ElementsAre("0028"));
    EXPECT_TRUE(Find<QRadioButton>(page, "dropFilter").isChecked());
}

// Input A out of use: input B is ticked and shown, and what is added there is stored into B, not into A,
// whose routes are emptied for being out of use.
TEST_F(OfflinePage, AnInputOutOfUseHandsTheRadioAndTheListsToTheFirstInUse) {
    stream.inputFlags[0].Clear(InputFlag::Active);
    stream.serviceFilter[0][1].flags.Set(FilterFlag::Drop);
    Open();
    QWidget& page = Output(0);
    EXPECT_TRUE(Find<QRadioButton>(page, "inputB").isChecked());
    EXPECT_FALSE(Find<QRadioButton>(page, "inputA").isEnabled());
    Add(page, "serviceIds", {"28"});
    Click(*window, "close");
    EXPECT_EQ(ReadOfflineRoute(stream, 0, 1).serviceIds, (std::vector<std::uint16_t>{0x28}));
    EXPECT_TRUE(ReadOfflineRoute(stream, 0, 0).serviceIds.empty());
}

TEST_F(OfflinePage, ADeclinedModeChangeKeepsTheFilter) {
    Open();
    QWidget& page = Output(0);
    Click(page, "passFilter");
    EXPECT_TRUE(Find<QRadioButton>(page, "dropFilter").isChecked());
    prompter.answers = {Answer::Yes};
    Click(page, "passFilter");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?",
                            "Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?"));
    EXPECT_TRUE(Find<QRadioButton>(page, "passFilter").isChecked());
    EXPECT_TRUE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));  // until the page is stored
}

TEST_F(OfflinePage, ABypassedOutputShowsItsInputAndIsLeftAlone) {
    stream.mode.bypassC.SetField(BypassField::Input, 3);
    stream.pidFilter[2][0].count = 1;
    Open();
    QWidget& page = Output(2);
    EXPECT_EQ(Find<QGroupBox>(page, "").title(), "Bypass: Input C !");
    EXPECT_FALSE(Find<QWidget>(page, "dropFilter").isEnabled());
    EXPECT_FALSE(Find<QWidget>(page, "inputA").isEnabled());
    for (const char* list : {"serviceIds", "pids", "serviceRemaps", "pidRemaps"})
        EXPECT_EQ(Find<QComboBox>(page, list).count(), 0) << list << ": empty, without \"none\"";
    Click(*window, "close");
    EXPECT_EQ(stream.pidFilter[2][0].count, 1);
}

TEST_F(OfflinePage, LeavingWarnsOfWhatAnOutputPassesTwice) {
    for (const int input : {0, 1}) {
        StoreOfflineRoute(stream, 2, input, {.serviceIds = {0x11}, .pids = {0x101}});
        StoreOfflineRoute(stream, 3, input, {.pids = {0x101}});
    }
    stream.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
    const QStringList warnings{"The Servic-ID (0x0011) is passed serveral times in output C!",
                               "The PID (0x0101) is passed serveral times in output C!"};
    // Opening stores the page as leaving it does.
    prompter.answers = {Answer::Ok, Answer::Cancel};
    Open();
    EXPECT_EQ(prompter.Shown(), warnings);

    prompter.messages.clear();
    prompter.answers = {Answer::Ok, Answer::Cancel};
    Click(*window, "close");
    EXPECT_EQ(prompter.Shown(), warnings);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(OfflinePage, AServiceRoutedOfflineIsProgrammedAndReadBack) {
    Open();
    Click(*window, "read");
    QWidget& page = Output(1);
    Click(page, "inputC");
    EXPECT_TRUE(Find<QRadioButton>(page, "passFilter").isChecked());
    Add(page, "serviceIds", {"28"});
    Add(page, "pidRemaps", {"100", "200"});
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    const OfflineRoute programmed = ReadOfflineRoute(stream, 1, 2);
    EXPECT_EQ(programmed.serviceIds, (std::vector<std::uint16_t>{0x28}));

    project.cardStreams.Clear(kSlot);
    Click(*window, "read");
    EXPECT_EQ(ReadOfflineRoute(project.Stream(kSlot), 1, 2), programmed);
    EXPECT_THAT(ItemsOf(Output(1), "pidRemaps"), ElementsAre("0100 ==> 0200"));
}

TEST_F(OfflinePage, OutputsCAndDHaveTabsOnlyWhileTheCardHasThem) {
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);
    Open();
    EXPECT_EQ(Find<QTabWidget>(*window, "offlineOutputs").count(), 3);
    Snapshot(*window, "router_offline");
}

}  // namespace
}  // namespace nexo
