/*
 * Checks how the SI/PSI settings of a card's outputs travel between the stream record, the page
 * values and the sheet's widgets. The first tests call the free functions directly: showing turns
 * one output of the record into page values, storing writes them back, and both may change the
 * record. The later tests drive the same path through a real sheet, with clicks and scripted
 * prompter answers, then look at the widgets and the record. The fixture tests work on one slot,
 * whose stream record must be filled before a sheet is loaded from it.
 */
#include "cards/quadsf/quad_sf_window.h"
#include "cards/quadsf/si_psi_page.h"
#include "cards/quadsf/si_psi_sheet.h"
#include "support/ui_fixture.h"
#include "ui/dialog.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 1};

// An int variable, such as the loop counter in the full-list test, converts to 16 bits at the
// call. Inside the braces a narrowing conversion would not compile.
RemapPair Remap(std::uint16_t from, std::uint16_t to) {
    return {from, to};
}

class SiPsi : public UiFixture {
protected:
    // Changes the type and nothing else, so a test that switches cards in a loop keeps the stream
    // contents left by the previous round.
    CardRecord& UseCard(CardTypeCode type) {
        project.Card(kSlot).cardType = type;
        return project.Card(kSlot);
    }

    // Refers to the project's own record, so whatever the functions or the sheet write shows up
    // here without fetching it again.
    CardStreamRecord& stream = project.Stream(kSlot);
    // Passed to every store call, which may turn it on; the manual insertion test relies on it
    // starting as false.
    bool hex = false;
};

TEST(SiPsiOutputs, AreNamedByTheCardsOutputs) {
    // Four outputs are either numbered through in one group (151) or split into two pairs (149,
    // 192). Two outputs carry a letter without a number.
    const std::pair<CardTypeCode, QStringList> cases[] = {
        {151, {"Output A1", "Output A2", "Output A3", "Output A4"}},
        {149, {"Output A1", "Output A2", "Output B1", "Output B2"}},
        {192, {"Output A1", "Output A2", "Output B1", "Output B2"}},
        {152, {"Output A", "Output B"}},
        {156, {"Output A", "Output B"}},
    };
    for (const auto& [type, titles] : cases) {
        EXPECT_EQ(SiPsiOutputTitles(type), titles) << type;
        EXPECT_EQ(SiPsiOutputCount(type), titles.size());
    }
}

// Storing one output rewrites its whole row of inputs: the input with the same index gets the
// page's services, the other three are emptied.
TEST_F(SiPsi, ServiceFiltersAreStoredForTheOwnInputAndClearedForTheOthers) {
    CardRecord& card = UseCard(192);
    card.tsIdB = 0x0444;
    card.onIdB = 0x0001;
    stream.receivedIds[2] = {{}, 0x0777, 0x0085};
    // The first index is the output, the second the input. Every pair starts with non-zero counts
    // and the drop flag, so a cleared field differs from one that was never touched.
    for (int output = 0; output < 4; ++output) {
        for (int input = 0; input < 4; ++input) {
            stream.serviceFilter[output][input].count = 3;
            stream.serviceFilter[output][input].flags.Set(FilterFlag::Drop);
            stream.pidRemap[output][input].count = 2;
            stream.serviceRemap[output][input].count = 2;
            stream.caSystemIds[output][input].count = 1;
        }
    }
    // Processing alone stores 0x0033, and CAT processing adds 0x0008, giving 0x003B. With
    // processing off the word is 0x0000 and the listed service is not stored, even though CAT
    // processing is requested. Output 1 takes its identity from the card's B ids, output 2 from
    // the ids received at input 2.
    const struct {
        int output;
        SiPsiPageValues values;
        std::uint16_t word;
        Byte serviceFlags;
        Byte pidFlags;
        int count;
        std::pair<int, int> identity;
    } cases[] = {
        {1, {.siProcessing = true, .serviceIds = {0x0102, 0x0203}}, 0x0033, 0x00, 0x00, 2, {0x0444, 0x0001}},
        {2,
         {.siProcessing = true,
          .passUnreferencedPids = true,
          .dropFilter = true,
          .serviceIds = {0x0010},
          .catProcessing = true},
         0x003B,
         0x03,
         0x01,
         1,
         {0x0777, 0x0085}},
        {3, {.siProcessing = true, .serviceIds = {}}, 0x0033, 0x00, 0x00, 0, {0, 0}},
        {0,
         {.siProcessing = false, .serviceIds = {0x0102}, .catProcessing = true},
         0x0000,
         0x01,
         0x01,
         0,
         {0, 0}},
    };
    // The stream is not reset between cases. They don't disturb each other because each one stores
    // a different output and checks only that output's row.
    for (const auto& [output, values, word, serviceFlags, pidFlags, count, identity] : cases) {
        UpdateOutputFromPage(stream, card, output, values, hex);
        const ServiceFilterRecord& services = stream.serviceFilter[output][output];
        EXPECT_EQ(stream.siConfig[output].switches.Raw(), word) << output;
        EXPECT_EQ(services.flags.Raw(), serviceFlags) << output;
        EXPECT_EQ(stream.pidFilter[output][output].flags.Raw(), pidFlags) << output;
        EXPECT_EQ(services.count, count) << output;
        // Without services there is no first entry to compare, and the identity is not checked
        // either; the {0, 0} in those cases is just a filler.
        if (count > 0) {
            // The extra parentheses keep the comma between the template arguments from splitting
            // the macro's argument.
            EXPECT_EQ((std::pair<int, int>(services.tsId, services.onId)), identity) << output;
            EXPECT_EQ(services.entry[0].serviceId, values.serviceIds[0]);
        }
        for (int input = 0; input < 4; ++input) {
            if (input == output)
                continue;
            EXPECT_EQ(stream.serviceFilter[output][input].count, 0);
            EXPECT_FALSE(stream.serviceFilter[output][input].flags.Has(FilterFlag::Drop));
            EXPECT_EQ(stream.pidRemap[output][input].count, 0);
            EXPECT_EQ(stream.serviceRemap[output][input].count, 0);
            EXPECT_EQ(stream.caSystemIds[output][input].count, 0);
        }
        EXPECT_EQ(stream.serviceRemap[output][output].count, 2);  // its own are kept
    }
}

// For type 149 the processing choice on the page has no effect: 0x0011 stays set even when the
// page says off, and the service id given is ignored.
TEST_F(SiPsi, CardsWithoutServiceFilterPassTheWholeStream) {
    CardRecord& card = UseCard(149);
    stream.siConfig[1].switches.Set(SiSwitch::CatConfiguration);
    // Showing writes to the record: 0x0008 from the CAT switch becomes 0x0008 + 0x0011 = 0x0019.
    const SiPsiPageValues shown = ShowOutputOnPage(stream, 149, 1);
    EXPECT_TRUE(shown.siProcessing);
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0019);  // showing switches processing and buffering on

    UpdateOutputFromPage(stream, card, 1,
                         {.siProcessing = false, .serviceIds = {0x10}, .catProcessing = true}, hex);
    // The CAT bit goes although the page asks for it, because it is stored only together with
    // processing.
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0011);
    EXPECT_EQ(stream.serviceFilter[1][1].flags.Raw(), 0x03);
    EXPECT_EQ(stream.pidFilter[1][1].flags.Raw(), 0x01);
    EXPECT_EQ(stream.serviceFilter[1][1].count, 0);

    // The ids are texts read as hexadecimal, so "1702" becomes 0x1702. A text that does not parse
    // leaves the stored number alone.
    UpdateOutputFromPage(
        stream, card, 1,
        {.siProcessing = true, .catProcessing = true, .caSystemId = "1702", .operatorId = "x"}, hex);
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0019);
    EXPECT_EQ(stream.operatorIds[1][1].count, 1);
    EXPECT_EQ(stream.operatorIds[1][1].entry[0].caSystemId, 0x1702);
    EXPECT_EQ(stream.operatorIds[1][1].entry[0].operatorId, 0);  // no number: unchanged
}

TEST_F(SiPsi, RemappingsAreCappedByTheCard) {
    const std::vector<RemapPair> six{Remap(1, 2), Remap(3, 4),  Remap(5, 6),
                                     Remap(7, 8), Remap(9, 10), Remap(11, 12)};
    // Six remappings are offered each time. Type 156 cuts them to four, while 154 takes all six,
    // so its limit is not below six.
    for (const auto& [type, kept] : {std::pair{156, 4}, std::pair{154, 6}}) {
        CardRecord& card = UseCard(type);
        UpdateOutputFromPage(stream, card, 0, {.siProcessing = true, .pidRemaps = six}, hex);
        EXPECT_EQ(stream.pidRemap[0][0].count, kept);
        EXPECT_EQ(ShowOutputOnPage(stream, type, 0).pidRemaps.size(), std::size_t(kept));
    }
}

// Showing skips entries whose selection is not zero, and storing rebuilds the list from what was
// shown. The middle service is therefore lost in a plain show and store.
TEST_F(SiPsi, ServicesWithAComponentSelectionAreNeitherShownNorKept) {
    CardRecord& card = UseCard(195);
    ServiceFilterRecord& services = stream.serviceFilter[0][0];
    services.count = 3;
    services.entry[0].serviceId = 0x0101;
    services.entry[1].serviceId = 0x0102;
    services.entry[1].selection.SetRaw(2);
    services.entry[2].serviceId = 0x0103;
    stream.siConfig[0].switches.Set(SiSwitch::SiProcessing);

    const SiPsiPageValues shown = ShowOutputOnPage(stream, 195, 0);
    EXPECT_THAT(shown.serviceIds, ElementsAre(0x0101, 0x0103));
    UpdateOutputFromPage(stream, card, 0, shown, hex);
    EXPECT_EQ(services.count, 2);
    EXPECT_EQ(services.entry[1].serviceId, 0x0103);
    // 0x0103 moves up into the place of the removed service. If the old selection of 2 stayed
    // there, the next showing would skip 0x0103 as well.
    EXPECT_EQ(services.entry[1].selection.Raw(), 0);
}

TEST_F(SiPsi, ManualInsertionTakesHexadecimalIdsAndSwitchesTheDisplay) {
    CardRecord& card = UseCard(192);
    stream.tuning[2].tsId = 0x0042;
    stream.tuning[2].onId = 0x0001;
    // Without manual insertion the override takes the ids tuned at the input with the same index,
    // and the display flag is left as it was.
    UpdateOutputFromPage(stream, card, 2, {.siProcessing = true, .manualInsertion = false}, hex);
    EXPECT_EQ(stream.idOverride[2].tsId, 0x0042);
    EXPECT_FALSE(hex);

    // "1234" is read as hexadecimal and replaces the tuned id. "zz" is no number, so the other id
    // keeps the 0x0001 that came from the tuning.
    UpdateOutputFromPage(stream, card, 2,
                         {.siProcessing = true, .manualInsertion = true, .tsId = "1234", .onId = "zz"}, hex);
    EXPECT_EQ(stream.idOverride[2].on, 1u);
    EXPECT_EQ(stream.idOverride[2].tsId, 0x1234);
    EXPECT_EQ(stream.idOverride[2].onId, 0x0001);
    EXPECT_TRUE(hex);
}

// The record has to start in the form that storing produces, or the comparison would fail: a
// switch word of 0x0001, for instance, would come back as 0x0033. For the same reason the filter's
// identity equals the card's A ids.
TEST_F(SiPsi, ShowingAndStoringAnOutputKeepsItsBytes) {
    CardRecord& card = UseCard(192);
    card.tsIdA = 0x0300;
    card.onIdA = 0x0002;
    const int output = 0;
    stream.siConfig[output].switches.SetRaw(0x003B);
    ServiceFilterRecord& services = stream.serviceFilter[output][output];
    services.flags.SetRaw(0x02);
    services.tsId = 0x0300;
    services.onId = 0x0002;
    services.count = 2;
    services.entry[0].serviceId = 0x0010;
    services.entry[1].serviceId = 0x0020;
    stream.pidRemap[output][output].count = 1;
    stream.pidRemap[output][output].entry[0] = Remap(0x8100, 0x1FFF);
    stream.operatorIds[output][output].count = 1;
    stream.operatorIds[output][output].entry[0] = {0x1702, 0x0003};
    stream.idOverride[output] = {1, 0x0AAA, 0x0BBB};

    // The remapping shows and goes back without the card's marker bit 15; every other byte stays.
    const auto expected = std::make_unique<CardStreamRecord>(stream);
    expected->pidRemap[output][output].entry[0] = Remap(0x0100, 0x1FFF);
    // The page values are complete before the store begins, since they are its argument. Comparing
    // the whole record also covers the other outputs and anything that showing itself might write.
    UpdateOutputFromPage(stream, card, output, ShowOutputOnPage(stream, 192, output), hex);
    EXPECT_TRUE(SameBytes(*expected, stream));
}

TEST_F(SiPsi, ConflictsAreFoundPerOutput) {
    UseCard(192);
    // On output 1, two PIDs are mapped to 0x0200, which is a conflict, while two mapped to the
    // null PID are not. 0x0300 is passed by inputs 1 and 2.
    PidRemapRecord& remaps = stream.pidRemap[1][1];
    remaps.count = 4;
    remaps.entry[0] = Remap(0x0100, 0x0200);
    remaps.entry[1] = Remap(0x0101, 0x0200);
    remaps.entry[2] = Remap(0x0102, kNullPid);
    remaps.entry[3] = Remap(0x0103, kNullPid);
    PidFilterRecord& pids = stream.pidFilter[1][1];
    pids.count = 2;
    pids.entry[0] = 0x0100;  // remapped away
    pids.entry[1] = 0x0300;
    stream.pidFilter[1][2].count = 1;
    stream.pidFilter[1][2].entry[0] = 0x0300;
    // Services: passed by two inputs, and once more by a remapping; a dropped filter passes none.
    for (const int input : {0, 3}) {
        stream.serviceFilter[0][input].count = 1;
        stream.serviceFilter[0][input].entry[0].serviceId = 0x0055;
    }
    stream.serviceRemap[0][1].count = 1;
    stream.serviceRemap[0][1].entry[0] = Remap(0x0011, 0x0055);
    stream.serviceFilter[2][0].flags.Set(FilterFlag::Drop);
    stream.serviceFilter[2][0].count = 2;
    stream.serviceFilter[2][1].count = 1;
    stream.serviceFilter[2][1].entry[0].serviceId = 0;  // same as the dropped ones' empty entries

    const std::vector<IdConflict> conflicts = FindOutputIdConflicts(stream, 4);
    std::vector<std::tuple<IdConflict::Kind, int, int>> found;
    for (const IdConflict& conflict : conflicts)
        found.emplace_back(conflict.kind, conflict.value, conflict.output);
    using enum IdConflict::Kind;
    // A value is reported once per output however many sources pass it: 0x0055 has three. Within
    // output 1 the filtered PID comes before the remapped one.
    EXPECT_THAT(found, ElementsAre(std::tuple{Service, 0x0055, 0}, std::tuple{Pid, 0x0300, 1},
                                   std::tuple{Pid, 0x0200, 1}));
    // The second argument limits how many outputs are searched, so with 1 only the service
    // conflict on output 0 remains.
    EXPECT_THAT(FindOutputIdConflicts(stream, 1), ElementsAre(testing::Field(&IdConflict::output, 0)));

    // Cancel at the second message ends the check with false, and the third conflict, 0x0200, is
    // not shown.
    prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(CheckOutputIdConflicts(stream, 4, prompter));
    EXPECT_THAT(prompter.Shown(), ElementsAre("The Servic-ID (0x0055) is passed serveral times in output A!",
                                              "The PID (0x0300) is passed serveral times in output B!"));
    EXPECT_EQ(prompter.messages[0].caption, "PID-Conflict (Offline-Routing)");
}

// The sheet, in a window of its own.
class SiPsiSheet : public SiPsi {
protected:
    // Loads the sheet from the record, so stream contents and the active tab must be set before
    // the call. Adding the sheet to the layout hands it to the dialog, which deletes it; the raw
    // pointer is only for access.
    Karte_Quad_SF_Config_Sheet& Open(CardTypeCode type) {
        UseCard(type);
        host = std::make_unique<Dialog>("SI-/PSI-Configuration");
        sheet = new Karte_Quad_SF_Config_Sheet(context, kSlot, activeOutputTab);
        sheet->Load();
        host->layout()->addWidget(sheet);
        host->show();
        return *sheet;
    }

    QTabWidget& Outputs() { return Find<QTabWidget>(*host, "siPsiOutputs"); }

    // The sheet both reads and updates this variable. Declared before the dialog, it is destroyed
    // after it and so outlives the sheet.
    int activeOutputTab = 0;
    std::unique_ptr<Dialog> host;
    Karte_Quad_SF_Config_Sheet* sheet = nullptr;
};

TEST_F(SiPsiSheet, TheListButtonsCarryTheirMnemonics) {
    Open(195);
    for (const char* list : {"serviceIds", "pidRemaps"}) {
        EXPECT_EQ(Find<QPushButton>(*host, QString(list) + "Add").text(), "&Add") << list;
        EXPECT_EQ(Find<QPushButton>(*host, QString(list) + "Delete").text(), "&Delete") << list;
    }
}

TEST_F(SiPsiSheet, EditsOfEachOutputReachTheRecordWhenStored) {
    stream.siConfig[1].switches.Set(SiSwitch::SiProcessing);
    activeOutputTab = 1;
    Open(195);
    EXPECT_EQ(Outputs().currentIndex(), 1);
    EXPECT_EQ(Outputs().count(), 4);

    // The answers are used in order, one per question: one for each service and two for the
    // remapping. "no digits" counts as 0, and "2100" is reduced to its low 13 bits, 0x0100, which
    // the next question already shows.
    prompter.texts = {"1ff", "no digits", "2100", "0200"};
    Click(*host, "serviceIdsAdd");
    Click(*host, "serviceIdsAdd");
    Click(*host, "pidRemapsAdd");
    EXPECT_THAT(ItemsOf(*host, "serviceIds"), ElementsAre("0000", "01FF"));
    EXPECT_THAT(ItemsOf(*host, "pidRemaps"), ElementsAre("0100 ==> 0200"));
    EXPECT_EQ(prompter.textRequests[2].prompt, "New PID-Remapping für PID (hex):");
    EXPECT_EQ(prompter.textRequests[3].prompt, "New PID value for PID (0x0100):");
    Snapshot(*host, "si_psi_sheet");

    Outputs().setCurrentIndex(2);
    EXPECT_EQ(activeOutputTab, 2);
    // Another page of the window shows output B2 meanwhile.
    sheet->hide();
    // The variable is shared with other pages, so the sheet selects its tab from it again whenever
    // it is shown.
    activeOutputTab = 3;
    sheet->show();
    EXPECT_EQ(Outputs().currentIndex(), 3);
    Outputs().setCurrentIndex(2);
    EXPECT_FALSE(Find<QWidget>(*host, "dropFilter").isEnabled());
    Click(*host, "siProcessing");  // on: the filters can be edited
    EXPECT_TRUE(Find<QWidget>(*host, "dropFilter").isEnabled());
    // The switch takes its output in at once, and Escape would keep it.
    EXPECT_EQ(stream.siConfig[2].switches.Raw(), 0x0033);
    // The services and the remapping entered for output 1 are still only on the page; they reach
    // the record with Store.
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0001);

    EXPECT_TRUE(sheet->Store());
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0033);
    EXPECT_EQ(stream.serviceFilter[1][1].count, 2);
    EXPECT_EQ(stream.serviceFilter[1][1].entry[1].serviceId, 0x01FF);
    EXPECT_EQ(stream.pidRemap[1][1].count, 1);
    EXPECT_EQ(stream.pidRemap[1][1].entry[0].from, 0x0100);
    EXPECT_EQ(stream.siConfig[2].switches.Raw(), 0x0033);
    // Store also takes in output 0, where processing is off, and that gives an empty switch word.
    EXPECT_EQ(stream.siConfig[0].switches.Raw(), 0x0000);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(SiPsiSheet, EveryOutputIsTakenInEditedOrNot) {
    // A route from another input, as the online routing may leave it, is none of what the page shows.
    stream.serviceFilter[0][2].count = 1;
    stream.serviceFilter[0][2].entry[0].serviceId = 0x0077;
    stream.siConfig[1].switches.SetRaw(0x0001);
    Open(192);
    // Nothing was clicked, yet Store normalises each output: the foreign route is cleared and
    // 0x0001 is completed to 0x0033.
    sheet->Store();
    EXPECT_EQ(stream.serviceFilter[0][2].count, 0);
    EXPECT_EQ(stream.siConfig[1].switches.Raw(), 0x0033);
    // Processing off: the input passes unchanged.
    EXPECT_EQ(stream.siConfig[0].switches.Raw(), 0x0000);
    EXPECT_EQ(stream.serviceFilter[0][0].flags.Raw(), 0x01);
    EXPECT_EQ(stream.pidFilter[0][0].flags.Raw(), 0x01);
}

TEST_F(SiPsiSheet, ChangingTheFilterModeIsConfirmed) {
    stream.siConfig[0].switches.Set(SiSwitch::SiProcessing);
    Open(192);
    EXPECT_TRUE(Find<QRadioButton>(*host, "passFilter").isChecked());
    // Clicking the mode that is already selected changes nothing and must not ask.
    Click(*host, "passFilter");
    EXPECT_THAT(prompter.Shown(), IsEmpty());

    // No answer is queued here, which the prompter treats as a refusal, so the selection has to
    // return to the pass filter.
    Click(*host, "dropFilter");  // declined
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Attention, the Pass-Filter will be chanded into a Drop-Filter!\n\nContinue?"));
    EXPECT_TRUE(Find<QRadioButton>(*host, "passFilter").isChecked());

    prompter.answers = {Answer::Yes};
    Click(*host, "dropFilter");
    EXPECT_TRUE(Find<QRadioButton>(*host, "dropFilter").isChecked());
    sheet->Store();
    EXPECT_TRUE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));
}

TEST_F(SiPsiSheet, FullListsSayHowManyTheyTake) {
    stream.siConfig[0].switches.Set(SiSwitch::SiProcessing);
    for (int k = 0; k < 128; ++k)
        stream.serviceFilter[0][0].entry[k].serviceId = k + 1;
    stream.serviceFilter[0][0].count = 128;
    stream.pidRemap[0][0].count = 8;
    for (int k = 0; k < 8; ++k)
        stream.pidRemap[0][0].entry[k] = Remap(k, 0x1FFF);
    Open(192);
    Click(*host, "serviceIdsAdd");
    Click(*host, "pidRemapsAdd");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Max. 128 IDs possible!", "Max. 8 ID-Remappings possible!"));
    // The limit is checked before the user is asked for a value, so no text request appears.
    EXPECT_THAT(prompter.textRequests, IsEmpty());
}

TEST_F(SiPsiSheet, TwoOutputCardsWithoutServiceFilterShowOnlyTheRemapping) {
    Open(156);
    EXPECT_EQ(Outputs().count(), 2);
    EXPECT_EQ(Outputs().tabText(1), "Output B");
    EXPECT_FALSE(Find<QWidget>(*host, "serviceIds").isVisible());
    EXPECT_FALSE(Find<QWidget>(*host, "outputTsId").isVisible());
    // A widget counts as visible only while its window is shown, which Open has taken care of.
    EXPECT_TRUE(Find<QWidget>(*host, "remapFilterNote").isVisible());
    Snapshot(*host, "si_psi_sheet_156");
}

TEST_F(SiPsi, TheQuadSfWindowHasTheSheetAfterItsOutputs) {
    AddCard(kSlot, 192);
    Karte_Quad_SF_Sheet window(context, kSlot);
    auto& pages = Find<QTabWidget>(window, "pages");
    // Before the online routing page that this type has.
    ASSERT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.tabText(1), "Output parameter");
    EXPECT_EQ(pages.tabText(2), "SI-/PSI-Configuration");
    EXPECT_EQ(pages.tabText(3), "Online-Routing");
    pages.setCurrentIndex(2);
    Snapshot(window, "quad_sf_si_psi");

    // Processing has to be switched on first, as the filter buttons are disabled without it.
    Click(window, "siProcessing");
    prompter.answers = {Answer::Yes};
    Click(window, "dropFilter");
    // Closing the window stores the sheet; there is no explicit Store call, and the drop flag must
    // still arrive in the record.
    Click(window, "close");
    EXPECT_TRUE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));
}

}  // namespace
}  // namespace nexo
