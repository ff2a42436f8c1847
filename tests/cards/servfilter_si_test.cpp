/*
 * Checks how the SI settings of an output get into a card's stream record and back out. The first
 * tests pass settings straight to the storing function. The next ones work the controls of the
 * window's SI page, and the last ones drive the list editor on its own. In the first two groups
 * the record in the project is the shared state: tests prepare it, store or leave the page, then
 * compare it. Most tables of the record are indexed by output and then by input, and an output's
 * own input has the output's number.
 */
#include "cards/routing/id_list_editor.h"
#include "cards/servfilter/servfilter_window.h"
#include "cards/servfilter/si_config.h"
#include "core/project/card_stream_record.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr SlotId kSlot{0, 0};

// Stores settings without a window. The two references below are bound before the constructor body
// adds the card, so the tests count on AddCard leaving both records where they are.
class ServiceFilterSi : public UiFixture {
protected:
    ServiceFilterSi() { AddCard(kSlot, 250); }

    // An online choice: the service with some of its components.
    void AddPartialService(int output, std::uint16_t serviceId) {
        ServiceFilterRecord& filter = stream.serviceFilter[output][output];
        ServiceFilterEntry& entry = filter.entry[filter.count++];
        entry.serviceId = serviceId;
        // A component count makes this a partial choice. Storing tells it apart from a listed
        // service, which is passed whole and has no selection.
        entry.selection.SetField(ComponentSelection::Count, 1);
    }

    // Returns the ids in stored order, since the tests check the order as well as the content.
    std::vector<int> ServiceIds(int output) const {
        std::vector<int> ids;
        for (const ServiceFilterEntry& entry : stream.serviceFilter[output][output].InUse())
            ids.push_back(entry.serviceId);
        return ids;
    }

    void Store(int output, const OutputSiSettings& settings) {
        StoreOutputSiSettings(project, kSlot, output, settings);
    }

    CardStreamRecord& stream = project.Stream(kSlot);
    CardRecord& card = project.Card(kSlot);
};

TEST_F(ServiceFilterSi, ProcessingSwitchesAndFilterMode) {
    // The first three fields are the settings given, the last three what the record must hold
    // afterwards. CAT processing adds 0x0008 to the 0x0033 of SI/PSI processing, which gives
    // 0x003B. Without SI/PSI processing the CAT choice counts for nothing and the switches are 0.
    struct Case {
        bool siPsi;
        bool cat;
        bool drop;
        int switches;
        int operatorCount;
        bool storedDrop;
    };
    const Case cases[] = {
        {true, true, false, 0x003B, 1, false},
        {true, false, false, 0x0033, 0, false},
        {true, false, true, 0x0033, 0, true},
        {false, true, false, 0x0000, 0, true},  // the whole stream passes
    };
    // The cases share one record, so each must also undo the one before: the operator count falls
    // from 1 back to 0 in the second case, and the service count does so in the last.
    for (const Case& c : cases) {
        Store(
            0,
            {.siPsiProcessing = c.siPsi, .catProcessing = c.cat, .dropFilter = c.drop, .serviceIds = {0x10}});
        EXPECT_EQ(stream.siConfig[0].switches.Raw(), c.switches);
        EXPECT_EQ(stream.operatorIds[0][0].count, c.operatorCount);
        EXPECT_EQ(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop), c.storedDrop);
        EXPECT_EQ(stream.pidFilter[0][0].flags.Has(FilterFlag::Drop), c.storedDrop);
        // Without processing the listed service is not stored. The filter is then a Drop-Filter
        // with no entries, which drops nothing, even though the settings asked for a Pass-Filter.
        EXPECT_EQ(stream.serviceFilter[0][0].count, c.siPsi ? 1 : 0);
    }
}

TEST_F(ServiceFilterSi, OnlineChoicesStayWhileTheFilterKeepsItsMode) {
    const OutputSiSettings pass{.siPsiProcessing = true, .dropFilter = false, .serviceIds = {0x30, 0x10}};
    Store(1, pass);
    // The record now holds 0x30 and 0x10 whole, then 0x20 and 0x30 in part. Storing writes the
    // list first and appends just those partial entries whose service is not listed, so 0x20 stays
    // and the second 0x30 goes.
    AddPartialService(1, 0x20);
    AddPartialService(1, 0x30);
    Store(1, pass);
    EXPECT_THAT(ServiceIds(1), ElementsAre(0x30, 0x10, 0x20));  // 0x30 is now listed whole

    AddPartialService(1, 0x40);
    OutputSiSettings unreferenced = pass;
    // Passing unreferenced PIDs counts as another filter mode although dropFilter is unchanged.
    // Both partial entries, 0x20 and 0x40, are removed and the list alone remains.
    unreferenced.passUnreferencedPids = true;
    Store(1, unreferenced);
    EXPECT_THAT(ServiceIds(1), ElementsAre(0x30, 0x10));
    EXPECT_THAT(ReadOutputSiSettings(stream, 1).serviceIds, ElementsAre(0x30, 0x10));
}

TEST_F(ServiceFilterSi, ListedServicesBelongToTheStreamOfTheInput) {
    // As long as no identities have been received, the planned ones of input B are used.
    card.tsIdB = 0x0401;
    card.onIdB = 0x0085;
    Store(1, {.siPsiProcessing = true, .serviceIds = {0x10}});
    EXPECT_EQ(stream.serviceFilter[1][1].tsId, 0x0401);
    EXPECT_EQ(stream.serviceFilter[1][1].onId, 0x0085);

    // A received TS-ID takes precedence, and the ON-ID comes from the same received pair. It
    // becomes 0x0000 and is not filled up with the planned 0x0085.
    stream.receivedIds[1].tsId = 0x0002;
    Store(1, {.siPsiProcessing = true, .serviceIds = {0x10}});
    EXPECT_EQ(stream.serviceFilter[1][1].tsId, 0x0002);
    EXPECT_EQ(stream.serviceFilter[1][1].onId, 0x0000);

    stream.receivedIds[1].tsId = 0x0003;
    Store(1, {.siPsiProcessing = true});  // an empty list names no stream
    EXPECT_EQ(stream.serviceFilter[1][1].tsId, 0x0002);
}

TEST_F(ServiceFilterSi, AnOutputTakesNothingFromTheOtherInputs) {
    // Fills the inputs of output A alike, its own included, and the CA lists of output B too, so
    // that clearing too much shows as well as clearing too little.
    for (int input = 0; input < kStreamInputCount; ++input) {
        stream.serviceFilter[0][input].count = 2;
        stream.serviceFilter[0][input].flags.Set(FilterFlag::Drop);
        stream.pidRemap[0][input].count = 1;
        stream.caSystemIds[0][input].count = 3;
        stream.caSystemIds[1][input].count = 3;
    }
    Store(0, {.siPsiProcessing = true, .serviceIds = {0x10}});
    for (const int input : {1, 2, 3}) {
        EXPECT_EQ(stream.serviceFilter[0][input].count, 0);
        EXPECT_FALSE(stream.serviceFilter[0][input].flags.Has(FilterFlag::Drop));
        EXPECT_EQ(stream.pidRemap[0][input].count, 0);
        EXPECT_EQ(stream.caSystemIds[0][input].count, 0);
    }
    // The CA list of the output's own input is kept, and storing output A leaves output B alone.
    EXPECT_EQ(stream.caSystemIds[0][0].count, 3);
    EXPECT_EQ(stream.caSystemIds[1][1].count, 3);
}

TEST_F(ServiceFilterSi, RemappingsAndIdentities) {
    stream.tuning[0].tsId = 0x0011;
    stream.tuning[0].onId = 0x0022;
    // Six pairs are offered, and the stored count must come out as kMaxSiPidRemaps. The targets
    // carry the marker bits, which reading back takes off again.
    std::vector<RemapPair> pids;
    for (std::uint16_t pid = 0x100; pid < 0x106; ++pid)
        pids.push_back({pid, static_cast<std::uint16_t>(pid | kPidMarker)});
    Store(0, {.pidRemaps = pids, .caSystemId = "0B00", .operatorId = "xyz", .tsId = "1A2B"});

    EXPECT_EQ(stream.pidRemap[0][0].count, kMaxSiPidRemaps);
    EXPECT_EQ(ReadOutputSiSettings(stream, 0).pidRemaps[1].to, 0x0101);  // shown without the marker
    EXPECT_EQ(stream.operatorIds[0][0].entry[0].caSystemId, 0x0B00);
    EXPECT_EQ(stream.idOverride[0].tsId, 0x0011);  // manual insertion off: the input's identities
    EXPECT_EQ(stream.idOverride[0].onId, 0x0022);

    // With the display set to decimal, "1A2B" is still read as hexadecimal, and storing manual ids
    // turns the display to hexadecimal. The empty ON-ID keeps 0x0022, which the store before had
    // copied from the input.
    project.hexDisplay = false;
    Store(0, {.manualIds = true, .tsId = "1A2B", .onId = ""});
    EXPECT_EQ(stream.idOverride[0].on, 1);
    EXPECT_EQ(stream.idOverride[0].tsId, 0x1A2B);
    EXPECT_EQ(stream.idOverride[0].onId, 0x0022);
    EXPECT_TRUE(project.hexDisplay);

    Store(0, {.manualIds = true, .tsId = "", .onId = "85"});  // the ON-ID is read all the same
    EXPECT_EQ(stream.idOverride[0].tsId, 0x1A2B);
    EXPECT_EQ(stream.idOverride[0].onId, 0x0085);
}

// Opens the window on the SI page over a card whose output A has no processing yet. Tests that
// need a prepared record cannot use this fixture, because the window is already open when their
// body starts.
class ServiceFilterSiPage : public CardWindowFixture {
protected:
    ServiceFilterSiPage() {
        AddCard(kSlot, 252);
        OpenWindow<Karte_ServFilter_Sheet>();
        On(Karte_ServFilter_Sheet::kSiConfigPage);
    }

    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(ServiceFilterSiPage, SiPsiProcessingUnlocksTheFilterAtOnce) {
    EXPECT_FALSE(Find<QWidget>(*window, "serviceIdsAAdd").isEnabled());
    EXPECT_TRUE(Find<QWidget>(*window, "pidRemapsAAdd").isEnabled());
    Click(*window, "siPsiProcessingA");
    // The switches are in the record right after the click, without the page being left.
    EXPECT_EQ(stream.siConfig[0].switches.Raw(), 0x0033);
    EXPECT_FALSE(Find<QWidget>(*window, "tsIdA").isEnabled());
    Click(*window, "manualIdsA");
    EXPECT_TRUE(Find<QWidget>(*window, "tsIdA").isEnabled());
    Click(*window, "catProcessingA");
    EXPECT_TRUE(Find<QWidget>(*window, "caSystemIdA").isEnabled());
}

// Opening stored output A without processing, so passing its input whole: a Drop-Filter.
TEST_F(ServiceFilterSiPage, ChangingTheFilterModeAsksFirst) {
    Click(*window, "siPsiProcessingA");
    Click(*window, "dropFilterA");  // already so: no question
    prompter.answers = {Answer::No};
    Click(*window, "passFilterA");
    EXPECT_TRUE(Find<QRadioButton>(*window, "dropFilterA").isChecked());
    prompter.answers = {Answer::Yes};
    Click(*window, "passFilterA");
    // Exactly two questions: one for the refused change, which put the Drop-Filter button back,
    // and one for the accepted change. Clicking the mode already set adds none.
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?",
                            "Attention, the Drop-Filter will be changed into a Pass-Filter!\n\nContinue?"));
    // Leaving the page stores the accepted mode.
    On(Karte_ServFilter_Sheet::kHardwarePage);
    EXPECT_FALSE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));
}

TEST_F(ServiceFilterSiPage, LeavingWarnsOfServicesPassedTwiceAndIsLeftAllTheSame) {
    Find<QTabWidget>(*window, "siOutputs").setCurrentIndex(1);
    Click(*window, "siPsiProcessingB");
    prompter.answers = {Answer::Yes};
    Click(*window, "passFilterB");
    // The first text answers the service list, the other two the remapping from 0x0100 to 0x0028.
    // Service 0x0028 is thus passed both by itself and as the target of a remapping.
    prompter.texts = {"28", "0100", "0028"};
    Click(*window, "serviceIdsBAdd");
    Click(*window, "serviceRemapsBAdd");
    // Removes the question about the filter mode, so that just the warning given on leaving is
    // compared.
    prompter.messages.clear();
    prompter.answers = {Answer::Cancel};
    On(Karte_ServFilter_Sheet::kOutputPage);

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The Servic-ID (0x0028) is passed serveral times in output B!"));
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), Karte_ServFilter_Sheet::kOutputPage);
    EXPECT_EQ(project.activeOutputTab, 1);  // the check was cancelled, so the tab stays as it was
}

// Opens no window itself, so that a test can fill the record first and then see what the pages
// make of it.
class ServiceFilterSiVisit : public CardWindowFixture {};

// A look stores both outputs as they are shown: the switches the page has, and no filter of another input.
// A choice of the online routing is no entry of the list, and stays.
TEST_F(ServiceFilterSiVisit, ALookAtTheOutputsStoresWhatTheyShow) {
    AddCard(kSlot, 249);
    CardStreamRecord& stream = project.Stream(kSlot);
    // Neither value is one the page stores. 0x0040 is shown as no processing and comes back as
    // 0x0000; 0x0047 is shown as SI/PSI processing without CAT and comes back as 0x0033.
    stream.siConfig[0].switches.SetRaw(0x0040);
    stream.siConfig[1].switches.SetRaw(0x0047);
    stream.serviceFilter[1][3].count = 2;
    stream.serviceFilter[1][3].flags.SetRaw(0x01);
    stream.pidRemap[1][0].count = 1;
    ServiceFilterRecord& filter = stream.serviceFilter[1][1];
    filter.count = 1;
    filter.entry[0].serviceId = 0x0102;
    // A selection that is not empty marks the entry as an online choice, so it survives the store
    // although the page's list does not hold it.
    filter.entry[0].selection.SetRaw(0x81);
    OpenWindow<Karte_ServFilter_Sheet>();
    On(Karte_ServFilter_Sheet::kSiConfigPage);
    Find<QTabWidget>(*window, "siOutputs").setCurrentIndex(1);
    On(Karte_ServFilter_Sheet::kHardwarePage);

    EXPECT_EQ(stream.siConfig[0].switches.Raw(), 0x0000);
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0033);
    EXPECT_EQ(stream.serviceFilter[1][3].count, 0);
    EXPECT_EQ(stream.serviceFilter[1][3].flags.Raw(), 0x00);
    EXPECT_EQ(stream.pidRemap[1][0].count, 0);
    ASSERT_EQ(filter.count, 1);
    EXPECT_EQ(filter.entry[0].serviceId, 0x0102);
    EXPECT_TRUE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));  // without processing
    EXPECT_EQ(project.activeOutputTab, 1);
}

// The ids of an output in the record, as the card gets them: CA_system_ID and Operator_ID of output A's
// own input, then the manual-insertion flag, TS-ID and ON-ID of output A.
Bytes IdBytesOfOutputA(const CardStreamRecord& stream) {
    // The offsets are fixed on purpose: moving a field in the record breaks this test. Four bytes
    // of ids and eight of override make the twelve bytes of each expected row, each word low byte
    // first.
    const ByteView bytes = BytesOf(stream);
    Bytes ids(bytes.begin() + 0x4A498 + 2, bytes.begin() + 0x4A498 + 6);
    ids.insert(ids.end(), bytes.begin() + 0x24, bytes.begin() + 0x2C);
    return ids;
}

// Every id text is read as "%hx" reads it, a minus wrapping, and one without a number keeps its value; an
// unedited page stores what it shows, which is what it holds.
TEST_F(ServiceFilterSiVisit, IdsAreReadAsHexadecimalWords) {
    AddCard(kSlot, 252);
    CardStreamRecord& stream = project.Stream(kSlot);
    OpenWindow<Karte_ServFilter_Sheet>();
    // In the last row "-10" wraps to 0xFFF0 and is stored as F0 FF, "12345" keeps its low 16 bits
    // 0x2345 and is stored as 45 23, and the blank before "12" is skipped.
    const struct {
        const char* caSystemId;  // nullptr: left as shown
        const char* operatorId;
        const char* tsId;
        const char* onId;
        const char* bytes;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "11 11 22 22 01 00 00 00 33 33 44 44"},
        {"-1", "-1", "-1", "-1", "FF FF FF FF 01 00 00 00 FF FF FF FF"},
        {"xyz", "", "", "1a2b", "11 11 22 22 01 00 00 00 33 33 2B 1A"},
        {"0B00", " 12", "-10", "12345", "00 0B 12 00 01 00 00 00 F0 FF 45 23"},
    };
    for (const auto& [caSystemId, operatorId, tsId, onId, bytes] : cases) {
        SCOPED_TRACE(bytes);
        // The record is set anew before the page is shown, since the page takes its texts from it.
        // Both kinds of processing and the manual flag are on, which unlocks the four edits.
        stream.siConfig[0].switches.SetRaw(0x003B);  // SI/PSI and CAT processing
        stream.operatorIds[0][0].entry[0] = {0x1111, 0x2222};
        stream.idOverride[0] = {.on = 1, .tsId = 0x3333, .onId = 0x4444};
        On(Karte_ServFilter_Sheet::kSiConfigPage);
        const std::pair<const char*, const char*> typed[] = {
            {"caSystemIdA", caSystemId}, {"operatorIdA", operatorId}, {"tsIdA", tsId}, {"onIdA", onId}};
        // An empty text is typed and clears the edit, whereas nullptr leaves the edit untouched.
        for (const auto& [edit, text] : typed)
            if (text)
                Type(*window, edit, text);
        On(Karte_ServFilter_Sheet::kHardwarePage);
        EXPECT_EQ(IdBytesOfOutputA(stream), Hex(bytes));
    }
    // Texts without a number are accepted silently; the old value simply stays.
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
}

TEST(ServiceFilterIdLists, TypedIdsAreHexadecimalWords) {
    struct Case {
        const char* typed;
        const char* listed;
    };
    // Unlike the edits of the page, a list has no earlier value to keep, so a text without a
    // number is added as 0000.
    const Case cases[] = {{"1a", "001A"}, {"0x12", "0012"}, {"12345", "2345"},
                          {"-1", "FFFF"}, {"xyz", "0000"},  {"", "0000"}};
    for (const Case& c : cases) {
        // A new prompter and list for each case, so that the text shown is the single item just
        // added.
        ScriptedPrompter prompter;
        IdListEditor list("ids", {128, "IDs", "New Service-ID (hex):"}, prompter);
        prompter.texts = {c.typed};
        Click(list, "idsAdd");
        EXPECT_EQ(TextOf(list, "ids"), c.listed) << c.typed;
    }
}

TEST(ServiceFilterIdLists, AFullListSaysSoAndRemappingsNeedBothValues) {
    ScriptedPrompter prompter;
    IdListEditor remaps(
        "remaps",
        {3, "ID-Remappings", "SID-Remapping für Service-ID (hex):", "New Service-ID for ID (0x%1):"},
        prompter);
    prompter.texts = {"0100"};  // the second prompt is cancelled
    Click(remaps, "remapsAdd");
    EXPECT_EQ(TextOf(remaps, "remaps"), "none");
    // The first three clicks use three pairs. One source may have two targets, but the repeated
    // 0100 to 0200 is not added again, and the items are sorted, so two remain. The fourth click
    // adds 0001 to 0002 and fills the list; the fifth meets the limit of 3 and brings the message.
    prompter.texts = {"0100", "0300", "0100", "0200", "0100", "0200", "0001", "0002"};
    for (int i = 0; i < 3; ++i)
        Click(remaps, "remapsAdd");
    EXPECT_THAT(ItemsOf(remaps, "remaps"), ElementsAre("0100 ==> 0200", "0100 ==> 0300"));
    Click(remaps, "remapsAdd");
    Click(remaps, "remapsAdd");
    EXPECT_EQ(prompter.Count("Max. 3 ID-Remappings possible!"), 1);
    EXPECT_EQ(TextOf(remaps, "remaps"), "0001 ==> 0002");  // the first, not the one just added
    // One click more than there are items: deleting from an empty list does nothing and "none"
    // stays.
    for (int i = 0; i < 4; ++i)
        Click(remaps, "remapsDelete");
    EXPECT_THAT(ItemsOf(remaps, "remaps"), ElementsAre("none"));
}

}  // namespace
}  // namespace nexo
