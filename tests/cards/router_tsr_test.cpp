#include <QtTest>

#include "cards/router/router_window.h"
#include "cards/routing/cat_dialog.h"
#include "cards/routing/tsr_file.h"
#include "core/project/card_stream_record.h"
#include "platform/safe_file.h"
#include "simulator/table_records.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using enum Karte_Router_Sheet::PageIndex;
using enum SiSwitch;

class TsrPage : public CardWindowFixture {
protected:
    TsrPage() : simCard(AddCard(kSlot, 248)) {
        for (int output = 0; output < kStreamOutputCount; ++output) {
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
            stream.inputFlags[output].Set(InputFlag::Active);
        }
    }

    QWidget& Open(int output = 0) {
        OpenWindow<Karte_Router_Sheet>();
        On(kTsrConfiguration);
        return Output(output);
    }

    QWidget& Output(int output) {
        auto& outputs = Find<QTabWidget>(*window, "tsrOutputs");
        outputs.setCurrentIndex(output);
        return *outputs.currentWidget();
    }

    // Leaves the page, so that it is stored; true when it let the user go.
    bool Leave() {
        On(kHardware);
        return Find<QTabWidget>(*window, "pages").currentIndex() == kHardware;
    }

    void SwitchOn(int output, std::initializer_list<SiSwitch> switches) {
        for (const SiSwitch on : switches)
            stream.siConfig[output].switches.Set(on);
    }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(TsrPage, OutputsCAndDHaveTabsOnlyWhileTheCardHasThem) {
    struct Case {
        bool global, twoAsiInputs;
        int tabs;
    };
    for (const Case c : {Case{false, true, 4}, Case{true, false, 3}, Case{true, true, 2}}) {
        stream.mode.options.Set(HardwareOption::GlobalSiProcessing, c.global);
        stream.mode.asiMode.Set(AsiModeFlag::TwoAsiInputs, c.twoAsiInputs);
        Open();
        EXPECT_EQ(Find<QTabWidget>(*window, "tsrOutputs").count(), c.tabs);
    }
}

TEST_F(TsrPage, EndingSiProcessingTakesTheTablesFromTheInputThatIsPassedWhole) {
    stream.serviceFilter[1][1].flags.Set(FilterFlag::Drop, false);
    stream.serviceFilter[1][2].flags.Set(FilterFlag::Drop);  // the first that passes whole
    SwitchOn(1, {SiBuffering, SiProcessing});
    QWidget& page = Open(1);
    Click(page, "siProcessing");

    const SiConfigRecord& si = stream.siConfig[1];
    EXPECT_FALSE(si.switches.Has(SiProcessing));
    EXPECT_EQ(si.pat.source.Raw(), 3);
    EXPECT_EQ(si.sdtActual.source.Raw(), 3);
    EXPECT_EQ(si.bat.source.Raw(), 3);
    EXPECT_EQ(si.cat.source.Raw(), 3);
    EXPECT_EQ(TextOf(Output(1), "patSource"), "Input C");
    Snapshot(*window, "router_tsr");

    SwitchOn(1, {EitBuffering, EitProcessing});
    Open(1);
    Click(Output(1), "eitProcessing");
    EXPECT_EQ(stream.siConfig[1].eitActualPf.source.Raw(), 3);
    EXPECT_EQ(stream.siConfig[1].eitActualSchedule.source.Raw(), 3);
    EXPECT_EQ(stream.siConfig[1].eitOtherPf.source.Field(TableSource::Input), 3);
    EXPECT_EQ(stream.siConfig[1].eitOtherPf.pid, stream.siConfig[1].eitActualPf.pid);
}

TEST_F(TsrPage, ACatFromOneInputGivesAllInputsItsCaLists) {
    SwitchOn(0, {SiBuffering, SiProcessing});
    stream.caSystemIds[0][2].count = 1;
    stream.caSystemIds[0][2].entry[0] = 0x0100;
    stream.operatorIds[0][2].count = 1;
    QWidget& page = Open(0);
    Choose(page, "catSource", "Input C");
    ASSERT_TRUE(Leave());

    EXPECT_EQ(stream.siConfig[0].cat.source.Raw(), 0x0B);
    for (const int input : {0, 1, 3}) {
        EXPECT_TRUE(SameBytes(stream.caSystemIds[0][input], stream.caSystemIds[0][2]));
        EXPECT_TRUE(SameBytes(stream.operatorIds[0][input], stream.operatorIds[0][2]));
    }
}

// With processing off, a PAT, SDT or EIT source that the list of inputs lacks shows no item and is stored as
// 0; opening the window stores it so, and 0 then shows as "Input A", like a record never set. Output A's SI
// record as sent: its output number, then, high byte first, the source words at bytes 2 (PAT), 14 (SDT
// actual), 22 (BAT), 26 (EIT actual pf) and 36 (EIT actual sch).
TEST_F(TsrPage, ATableSourceThatTheListLacksGoesToZeroAndThenShowsAsInputA) {
    const struct {
        std::uint16_t source, opened;
        QString shown;
        Bytes stored;
    } cases[] = {
        {0x0005, 0x0000, "Input A", {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}},
        {0x0007, 0x0000, "Input A", {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}},
        {0x0000, 0x0001, "Input A", {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}},
        {0x0003, 0x0003, "Input C", {0x01, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x03}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SiConfigRecord& si = stream.siConfig[0];
        si = {};
        SwitchOn(0, {SiBuffering, EitBuffering});
        const std::initializer_list<SiTableRoute*> routes = {&si.pat, &si.sdtActual, &si.bat, &si.eitActualPf,
                                                             &si.eitActualSchedule};
        for (SiTableRoute* route : routes)
            route->source.SetRaw(c.source);
        OpenWindow<Karte_Router_Sheet>();
        for (const SiTableRoute* route : routes)
            EXPECT_EQ(route->source.Raw(), c.opened);
        QWidget& page = Open(0);
        for (const char* list : {"patSource", "sdtActualSource", "batSource", "eitActualPfSource"})
            EXPECT_EQ(TextOf(page, list), c.shown) << list;
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        const std::optional<Bytes> sent = simCard.tables.Record(sim::table_tag::kSiConfig, {0x01});
        ASSERT_TRUE(sent);
        ASSERT_EQ(sent->size(), 45u);
        const Bytes& r = *sent;
        EXPECT_EQ(sim::Hex(Bytes{r[0], r[3], r[4], r[15], r[16], r[23], r[24], r[27], r[28], r[37], r[38]}),
                  sim::Hex(c.stored));
        window.reset();
    }
}

// A time source or EIT-other priority that its list lacks shows no item and is stored as 0 (auto, no
// priority); opening the window stores it so, and 0 then shows as "Input A", like a record never set.
// Output A's SI record as sent: its output number, then, high byte first, the words at bytes 30 (EIT other
// pf source, priority in bits 4..6), 34 (TDT/TOT source) and 40 (EIT other sch source).
TEST_F(TsrPage, ATimeSourceOrPriorityThatTheListLacksGoesToZeroAndThenShowsAsInputA) {
    const struct {
        std::uint16_t time, other;
        QString timeShown, priorityShown;
        Bytes stored;
    } cases[] = {
        {0x0000, 0x0001, "Input A", "Input A", {0x01, 0x00, 0x11, 0x00, 0x01, 0x00, 0x11}},  // none set
        {0x0007, 0x0051, "Input A", "Input A", {0x01, 0x00, 0x11, 0x00, 0x01, 0x00, 0x11}},
        {0x0105, 0x0071, "Input A", "Input A", {0x01, 0x00, 0x11, 0x00, 0x01, 0x00, 0x11}},
        {0x0003, 0x0021, "Input C", "Input B", {0x01, 0x00, 0x21, 0x00, 0x03, 0x00, 0x21}},
    };
    for (const int tab : {kHardware, kTsrConfiguration}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "tab " << tab << " time " << c.time << " other " << c.other);
            SiConfigRecord& si = stream.siConfig[0];
            si = {};
            SwitchOn(0, {EitBuffering, EitProcessing});
            si.eitActualPf.source.SetRaw(1);
            si.timeSource.SetRaw(c.time);
            si.eitOtherPf.source.SetRaw(c.other);
            si.eitOtherSchedule.source.SetRaw(c.other);
            QWidget& page = Open(0);
            EXPECT_EQ(TextOf(page, "timeSource"), c.timeShown);
            EXPECT_EQ(TextOf(page, "eitOtherPfPriority"), c.priorityShown);
            On(tab);
            Click(*window, "program");
            ASSERT_THAT(prompter.Shown(), IsEmpty());
            const std::optional<Bytes> sent = simCard.tables.Record(sim::table_tag::kSiConfig, {0x01});
            ASSERT_TRUE(sent);
            ASSERT_EQ(sent->size(), 45u);
            const Bytes& r = *sent;
            EXPECT_EQ(sim::Hex(Bytes{r[0], r[31], r[32], r[35], r[36], r[41], r[42]}), sim::Hex(c.stored));
            window.reset();
        }
    }

    stream.siConfig[0].timeSource.SetRaw(0x0007);
    stream.siConfig[0].eitOtherPf.source.SetRaw(0x0051);
    QWidget& page = Open(0);
    Choose(page, "timeSource", "Input D");
    Choose(page, "eitOtherPfPriority", "Input C");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(stream.siConfig[0].timeSource.Raw(), 0x0004);
    EXPECT_EQ(stream.siConfig[0].eitOtherPf.source.Raw(), 0x0031);
    EXPECT_EQ(stream.siConfig[0].eitOtherSchedule.source.Raw(), 0x0031);
}

// While the EIT is processed the EIT other word is the source chosen and then the priority: a bit 7 that
// a file left (0x00A1, priority input B) goes, and "Input C" stores 0x0023, in both EIT other words.
TEST_F(TsrPage, TheEitOtherWordIsTheChosenSourceAndItsPriority) {
    SwitchOn(0, {EitBuffering, EitProcessing});
    SiConfigRecord& si = stream.siConfig[0];
    si.eitActualPf.source.SetRaw(0);
    si.eitOtherPf.source.SetRaw(0x00A1);
    si.eitOtherSchedule.source.SetRaw(0x00A1);
    QWidget& page = Open(0);
    EXPECT_EQ(TextOf(page, "eitOtherPfPriority"), "Input B");
    Choose(page, "eitOtherPfSource", "Input C");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(si.eitOtherPf.source.Raw(), 0x0023);
    EXPECT_EQ(si.eitOtherSchedule.source.Raw(), 0x0023);
}

TEST_F(TsrPage, ACatSourceBeyondInputDShowsAndIsStoredAsAuto) {
    // Word 3: source 5 with the from-input bit 3, as a file can carry it. With SI processing on it shows
    // "auto" and goes to the card as 0; with it off it shows and stores input A, as "auto" does there.
    struct Case {
        bool processing;
        const char* shown;
        Bytes sent;  // word 3 of the card's SI configuration, high byte first
    };
    for (const Case& c : {Case{true, "auto", {0x00, 0x00}}, Case{false, "Input A", {0x00, 0x09}}}) {
        SCOPED_TRACE(c.shown);
        SiConfigRecord& si = stream.siConfig[0];
        si = {};
        if (c.processing)
            SwitchOn(0, {SiBuffering, SiProcessing});
        else
            SwitchOn(0, {SiBuffering});
        si.cat.source.SetRaw(0x000D);
        QWidget& page = Open(0);
        EXPECT_EQ(TextOf(page, "catSource"), c.shown);
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        const std::optional<Bytes> sent = simCard.tables.Record(sim::table_tag::kSiConfig, {0x01});
        ASSERT_TRUE(sent);
        ASSERT_EQ(sent->size(), 45u);
        EXPECT_EQ(sim::Hex(Bytes{(*sent)[7], (*sent)[8]}), sim::Hex(c.sent));
        window.reset();
    }
}

TEST_F(TsrPage, RowsShowWhileTheirTablesAreBuffered) {
    QWidget& page = Open();
    for (const char* name :
         {"siProcessing", "patSource", "pmtRate", "catButton", "rateMode", "standardRates"})
        EXPECT_FALSE(Find<QWidget>(page, name).isVisible()) << name;
    EXPECT_TRUE(Find<QWidget>(page, "timeSource").isVisible());
    EXPECT_TRUE(Find<QWidget>(page, "manualIds").isVisible());

    Click(page, "siBuffering");
    EXPECT_TRUE(Find<QWidget>(Output(0), "patSource").isVisible());
    EXPECT_FALSE(Find<QWidget>(Output(0), "patRate").isVisible());  // until rates are set by hand
    EXPECT_TRUE(stream.siConfig[0].switches.Has(SiBuffering));
}

// The rows that show as tables are buffered grow the window with them, and leave no scroll bar on any
// output's tab, where the screen holds the window.
TEST_F(TsrPage, RowsThatShowGrowTheWindowAndNoOutputScrolls) {
    QWidget& page = Open();
    Settle(*window);
    const QSize opened = window->size();
    for (const char* buffering : {"siBuffering", "eitBuffering"})
        Click(page, buffering);
    // The window grows, and its pane lays out its bars, on later turns of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->height() > opened.height(); }));
    (void)QTest::qWaitFor(
        [&] { return FitFaults(*window).empty(); });  // a loaded machine takes a few turns more
    Settle(*window);
    for (const int output : {0, 1}) {
        SCOPED_TRACE(output);
        Output(output);
        Settle(*window);
        Snapshot(*window, QString("tsr_grown_output%1").arg(output));
        EXPECT_THAT(FitFaults(*window), IsEmpty());
    }
}

TEST_F(TsrPage, RepeatRatesSetByHandAreChecked) {
    struct Case {
        QString pat;
        bool accepted;
    };
    SwitchOn(0, {SiBuffering});
    stream.repetitionRates[0].mode.Set(RepetitionMode::Manual);
    for (const Case& c : {Case{"24", false}, Case{"25", true}, Case{"500", true}, Case{"501", false},
                          Case{"x", false}, Case{"+30", true}, Case{"-30", false}}) {
        SCOPED_TRACE(c.pat.toStdString());
        prompter.messages.clear();
        Type(Open(), "patRate", c.pat);
        EXPECT_EQ(Leave(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(stream.repetitionRates[0].pat, c.pat.toInt());
        else
            EXPECT_THAT(prompter.Shown(),
                        ElementsAre("Die Wiederholrate der PAT von HF-Ausgang A ist ungültig!\n\n"
                                    "Gültiger Bereich : 25...500 ms"));
    }
    stream.repetitionRates[0].mode = {};
    stream.repetitionRates[0].sdtActual = 0;
    stream.repetitionRates[0].pat = 1;  // not checked in auto mode
    Open();
    EXPECT_TRUE(Leave());
    EXPECT_EQ(stream.repetitionRates[0].sdtActual, 1000);
    EXPECT_EQ(stream.repetitionRates[0].pat, 1);
}

TEST_F(TsrPage, TheNitIsSetOnOutputAForTheWholeCard) {
    SwitchOn(0, {NitBuffering, NitProcessing});
    QWidget& page = Open(0);
    Type(page, "nitPid", "0020");
    EXPECT_EQ(TextOf(Output(1), "nitPid"), "0020");
    EXPECT_FALSE(Find<QWidget>(Output(1), "nitPid").isEnabled());
    EXPECT_FALSE(Find<QWidget>(Output(1), "nitBuffering").isEnabled());
    ASSERT_TRUE(Leave());
    EXPECT_EQ(stream.siConfig[3].nit.pid, 20);
    EXPECT_TRUE(stream.siConfig[2].switches.Has(NitProcessing));
}

// With global SDT other / EIT other processing and two ASI inputs the card has outputs A and B only.
TEST_F(TsrPage, ShowingOutputAGivesItsNitToTheOutputsTheCardHas) {
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);
    stream.mode.asiMode.Set(AsiModeFlag::TwoAsiInputs);
    SwitchOn(0, {NitBuffering, NitProcessing});
    stream.siConfig[0].nit.pid = 0x0020;
    stream.siConfig[0].nit.source.SetRaw(0x0002);
    for (const int output : {1, 2, 3}) {
        stream.siConfig[output].nit.pid = 0x0030;
        stream.siConfig[output].nit.source.SetRaw(0x0003);
    }
    Open(0);
    EXPECT_EQ(TextOf(Output(1), "nitPid"), "0032");
    EXPECT_EQ(TextOf(Output(1), "nitSource"), "Input B");
    EXPECT_TRUE(stream.siConfig[1].switches.Has(NitProcessing));
    Type(Output(0), "nitPid", "0040");
    ASSERT_TRUE(Leave());

    EXPECT_EQ(stream.siConfig[1].nit.pid, 40);
    for (const int absent : {2, 3}) {
        EXPECT_EQ(stream.siConfig[absent].nit.pid, 0x0030) << absent;
        EXPECT_EQ(stream.siConfig[absent].nit.source.Raw(), 0x0003) << absent;
        EXPECT_FALSE(stream.siConfig[absent].switches.Has(NitProcessing)) << absent;
    }

    // A file loaded into output A gives its NIT to output B at once.
    const QString path = home.filePath("nit.tsr");
    prompter.files = {path};
    Click(Open(0), "saveTsr");
    stream.siConfig[0].nit.pid = 0x0050;
    Open(0);
    ASSERT_EQ(stream.siConfig[1].nit.pid, 0x0050);
    prompter.files = {path};
    Click(Output(0), "loadTsr");
    EXPECT_EQ(stream.siConfig[1].nit.pid, 40);
    EXPECT_EQ(TextOf(Output(1), "nitPid"), "0040");
}

// A refused value on output B, while output A is in front, keeps output A in front.
TEST_F(TsrPage, ARefusalElsewhereLeavesTheOutputShown) {
    SwitchOn(1, {SiBuffering});
    stream.repetitionRates[1].mode.Set(RepetitionMode::Manual);
    Type(Open(1), "patRate", "10");
    Output(0);
    EXPECT_FALSE(Leave());
    EXPECT_EQ(Find<QTabWidget>(*window, "tsrOutputs").currentIndex(), 0);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Die Wiederholrate der PAT von HF-Ausgang B ist ungültig!\n\n"
                                              "Gültiger Bereich : 25...500 ms"));
}

// SDT other and EIT other lists without an item store "global" (8).
TEST_F(TsrPage, OtherSourcesThatTheListLacksStayGlobal) {
    SwitchOn(0, {SiBuffering, SiProcessing, EitBuffering, EitProcessing});
    SiConfigRecord& si = stream.siConfig[0];
    si.eitActualPf.source.SetRaw(0);
    si.sdtOther.source.SetRaw(0x0006);
    si.eitOtherPf.source.SetRaw(0x0027);  // priority input B, source 7
    QWidget& page = Open(0);
    EXPECT_EQ(Find<QComboBox>(page, "sdtOtherSource").currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(page, "eitOtherPfSource").currentIndex(), -1);
    ASSERT_TRUE(Leave());
    EXPECT_EQ(si.sdtOther.source.Raw(), 0x0008);
    EXPECT_EQ(si.eitOtherPf.source.Raw(), 0x0028);
    EXPECT_EQ(si.eitOtherSchedule.source.Raw(), 0x0028);
}

TEST_F(TsrPage, ACableNitKeepsTheNitSwitchesOn) {
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    project.projectData.nitFlags.Set(NitFlag::Dynamic);
    stream.siConfig[0].nit.pid = 0x30;
    QWidget& page = Open(0);
    EXPECT_EQ(TextOf(page, "nitSource"), "dynamisch");
    EXPECT_EQ(TextOf(page, "nitPid"), "0016");
    Click(page, "nitProcessing");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Das 'NIT-Processing'' kann nicht deaktiviert werden!\n\nEs wurde eine "
                            "statische/dynamische NIT im Dialog 'Netzwerk (NIT)' konfiguriert!\n"));
    EXPECT_TRUE(Find<QCheckBox>(Output(0), "nitProcessing").isChecked());
    ASSERT_TRUE(Leave());
    EXPECT_EQ(stream.siConfig[0].nit.pid, 16);
    EXPECT_EQ(stream.siConfig[0].nit.source.Raw(), 0x0010);  // dynamic
}

// The page stores the project's cable NIT by its kind, for every output, and so does a TSR file; the table
// sends the card's codes.
TEST_F(TsrPage, ACableNitIsStoredByItsKindAndSentInTheCardsCodes) {
    for (const CableNitCase& c : kCableNitCases) {
        SCOPED_TRACE(int(c.nitFlags));
        project.projectData.nitFlags.SetRaw(c.nitFlags);
        const QString path = home.filePath("nit.tsr");
        prompter.files = {path};
        Click(Open(0), "saveTsr");
        EXPECT_EQ(stream.siConfig[0].nit.source.Raw(), c.stored);
        EXPECT_EQ(stream.siConfig[3].nit.source.Raw(), c.stored);
        EXPECT_EQ(sim::Hex(NitWordsOfTsrFile(path)), sim::Hex(Bytes{c.stored, 0x00, 0x10, 0x00}));
        EXPECT_EQ(sim::Hex(ProgramAndTakeNitWords(simCard, 0x01)), "01 " + sim::Hex(Hex(c.sent)));
    }
}

TEST_F(TsrPage, IdentifiersFollowTheNumberBase) {
    stream.idOverride[1] = {.on = 1, .tsId = 4660, .onId = 0};
    QWidget& page = Open(1);
    EXPECT_EQ(TextOf(page, "manualTsId"), "4660");
    Type(page, "manualTsId", "12ab");
    EXPECT_FALSE(Leave());
    EXPECT_THAT(prompter.Shown(), ElementsAre("Characters are not allowed by the decimal input!"));

    Type(Output(1), "manualTsId", "1234");
    Click(Output(1), "idBase");
    EXPECT_EQ(TextOf(Output(1), "manualTsId"), "04D2");
    EXPECT_EQ(TextOf(Output(1), "idBase"), "hex.\n\nhex.");
    EXPECT_EQ(stream.idOverride[1].tsId, 1234);
}

// Going back to output A hands its NIT settings to the other outputs, whose NIT rows show them at once;
// what the user typed on output B stays, and is stored with the page.
TEST_F(TsrPage, OutputANitReachesTheOtherOutputsAndLeavesWhatWasTypedThere) {
    SwitchOn(0, {NitBuffering, NitProcessing});
    stream.siConfig[0].nit.pid = 0x0010;
    stream.idOverride[1] = {.on = 1, .tsId = 1, .onId = 2};
    QWidget& a = Open(0);
    Type(a, "nitPid", "0020");
    QWidget& b = Output(1);
    EXPECT_EQ(TextOf(b, "nitPid"), "0020");
    EXPECT_TRUE(Find<QCheckBox>(b, "nitBuffering").isChecked());
    Type(b, "manualTsId", "4660");
    Output(0);
    Output(1);
    EXPECT_EQ(TextOf(b, "manualTsId"), "4660");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(stream.idOverride[1].tsId, 4660);
    EXPECT_EQ(stream.siConfig[1].nit.pid, 20);
    EXPECT_TRUE(stream.siConfig[1].switches.Has(NitBuffering));
}

// A click on a processing switch of output A, and a file loaded into it, show output A anew and the NIT
// rows of the others: the TS-ID typed on output B stays, and is stored with the page.
TEST_F(TsrPage, ASwitchOrAFileOnOutputALeavesWhatWasTypedOnOutputB) {
    const QString path = home.filePath("output_a.tsr");
    ASSERT_TRUE(WriteWholeFile(path, EncodeTsrFile(stream, 0)));
    stream.idOverride[1] = {.on = 1, .tsId = 1, .onId = 2};
    Click(Open(0), "siBuffering");
    ASSERT_TRUE(Find<QWidget>(Output(0), "siProcessing").isVisible());
    Type(Output(1), "manualTsId", "4660");
    Click(Output(0), "siProcessing");
    EXPECT_EQ(TextOf(Output(1), "manualTsId"), "4660");
    Type(Output(1), "manualTsId", "4661");
    prompter.files = {path};
    Click(Output(0), "loadTsr");
    EXPECT_EQ(TextOf(Output(1), "manualTsId"), "4661");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(stream.idOverride[1].tsId, 4661);
}

// A value refused leaves every text as typed: a refresh shows nothing anew, and the number base stays.
TEST_F(TsrPage, ARefusedValueKeepsTheTextsAndTheBase) {
    project.hexDisplay = false;
    stream.idOverride[0] = {.on = 1, .tsId = 1, .onId = 2};
    QWidget& page = Open(0);
    Type(page, "manualTsId", "12ab");
    Type(page, "manualOnId", "77");
    Click(page, "idBase");
    Click(page, "siBuffering");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Characters are not allowed by the decimal input!",
                                              "Characters are not allowed by the decimal input!"));
    EXPECT_FALSE(project.hexDisplay);
    EXPECT_EQ(TextOf(page, "manualTsId"), "12ab");
    EXPECT_EQ(TextOf(page, "manualOnId"), "77");
}

// The manual TS-ID and ON-ID of output A as the card gets them, each read in the base shown as "%hx" or
// "%hd" reads it: a minus wraps, and a text without a number keeps the stored value without keeping the
// other from being read. An unedited page stores what it holds.
TEST_F(TsrPage, ManualIdentifiersAreReadAsTheBaseShownReadsThem) {
    OpenWindow<Karte_Router_Sheet>();
    const struct {
        bool hex;
        const char* tsId;  // nullptr: left as shown
        const char* onId;
        const char* bytes;  // flag, TS-ID, ON-ID
    } cases[] = {
        {true, nullptr, nullptr, "01 00 00 00 33 33 85 00"},
        {false, nullptr, nullptr, "01 00 00 00 33 33 85 00"},
        {true, "-1", "", "01 00 00 00 FF FF 85 00"},
        {true, "", "12ab", "01 00 00 00 33 33 AB 12"},
        {true, "0x1a2", "12345", "01 00 00 00 A2 01 45 23"},
        {false, "-1", "65537", "01 00 00 00 FF FF 01 00"},
        {false, "x1", "7", "01 00 00 00 33 33 07 00"},
    };
    for (const auto& [hex, tsId, onId, bytes] : cases) {
        SCOPED_TRACE(bytes);
        project.hexDisplay = hex;
        stream.idOverride[0] = {.on = 1, .tsId = 0x3333, .onId = 0x0085};
        On(kTsrConfiguration);
        if (tsId)
            Type(Output(0), "manualTsId", tsId);
        if (onId)
            Type(Output(0), "manualOnId", onId);
        ASSERT_TRUE(Leave());
        const ByteView record = BytesOf(stream);
        EXPECT_EQ(Bytes(record.begin() + 0x24, record.begin() + 0x2C), Hex(bytes));
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(TsrPage, AConfigurationSavedFromOneOutputLoadsIntoAnother) {
    SwitchOn(0, {EitBuffering});
    stream.siConfig[0].eitActualPf.pid = 0x222;
    stream.pidFilter[0][1].count = 3;
    for (std::size_t k = 0; k < 3; ++k)
        stream.pidFilter[0][1].entry[k] = 0x100 + k;
    const QString path = home.filePath("output_a.tsr");
    prompter.files = {path, path};
    Click(Open(0), "saveTsr");
    EXPECT_EQ(ReadWholeFile(path)->size(), kTsrFileSize);

    Click(Output(1), "loadTsr");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("TSR-Configuration saved successful!", "TSR-Configuration loaded successful!"));
    EXPECT_EQ(stream.pidFilter[1][0].count, 3);  // the file's input B is output B's input A
    EXPECT_EQ(TextOf(Output(1), "eitActualPfPid"), "0546");

    // A file with a header and no sections keeps every record; one that ends inside a section is refused.
    ASSERT_TRUE(WriteWholeFile(path, AsBytes(std::string_view("[Header]\r\n\x00\x55", 12))));
    prompter.files = {path};
    Click(Output(1), "loadTsr");
    EXPECT_EQ(prompter.Shown().back(), "TSR-Configuration loaded successful!");
    EXPECT_EQ(stream.pidFilter[1][0].count, 3);
    ASSERT_TRUE(
        WriteWholeFile(path, AsBytes(std::string_view("[Header]\r\n\x00\x55\r\n[SI-Config]\r\n\x01", 28))));
    prompter.files = {path};
    Click(Output(1), "loadTsr");
    EXPECT_EQ(prompter.Shown().back(), "No valid TSR-Configuration file!");
    EXPECT_EQ(stream.pidFilter[1][0].count, 3);

    // A file that can't be read or written is said so, not passed over.
    const QString nowhere = home.filePath("missing/output_a.tsr");
    prompter.files = {nowhere, nowhere};
    Click(Output(1), "loadTsr");
    EXPECT_EQ(prompter.Shown().back(),
              "The file could not be read:\n" + nowhere + "\nNo such file or directory");
    Click(Output(1), "saveTsr");
    EXPECT_EQ(prompter.Shown().back(),
              "The file could not be written:\n" + nowhere + "\nNo such file or directory");
    EXPECT_EQ(stream.pidFilter[1][0].count, 3);
}

class CatDialog : public TsrPage {
protected:
    std::unique_ptr<Karte_Router_Offline_CAT> OpenCat(int output) {
        auto dialog = std::make_unique<Karte_Router_Offline_CAT>(context, kSlot, output);
        dialog->show();
        return dialog;
    }
};

TEST_F(CatDialog, DescriptorsMustBelongToAPassedCaSystem) {
    const auto dialog = OpenCat(1);
    EXPECT_THAT(ItemsOf(*dialog, "caSystemIds"), ElementsAre("all"));
    prompter.texts = {"0100", "0500", "0100", "0600", "0001"};
    Click(*dialog, "caSystemIdsAdd");
    Click(*dialog, "caSystemIdsAdd");
    Click(*dialog, "caSystemIdsAdd");
    Click(*dialog, "descriptorsAdd");
    EXPECT_THAT(ItemsOf(*dialog, "caSystemIds"), ElementsAre("0100", "0500"));
    EXPECT_THAT(ItemsOf(*dialog, "descriptors"), ElementsAre("0600 (0001)"));
    Snapshot(*dialog, "router_cat");

    const QString warning = "Achtung, nicht alle zu bearbeitenden CA-Descriptoren() werden gepasst!";
    Click(*dialog, "close");
    EXPECT_TRUE(dialog->isVisible());
    Click(*dialog, "inputB");
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "inputA").isChecked());
    EXPECT_THAT(prompter.Shown(), ElementsAre(warning, warning));

    Click(*dialog, "descriptorsDelete");
    Click(*dialog, "close");
    EXPECT_FALSE(dialog->isVisible());
    const CaSystemIdSelectRecord& passed = stream.caSystemIds[1][0];
    EXPECT_FALSE(passed.flags.Has(CaSelectFlag::AllSystems));
    EXPECT_EQ(passed.count, 2);
    EXPECT_EQ(stream.operatorIds[1][0].count, 0);
}

TEST_F(CatDialog, ClickingTheInputShownStoresItsLists) {
    const auto dialog = OpenCat(1);
    prompter.texts = {"0100", "0100", "0005"};
    Click(*dialog, "caSystemIdsAdd");
    Click(*dialog, "descriptorsAdd");
    Click(*dialog, "inputA");
    EXPECT_THAT(ItemsOf(*dialog, "caSystemIds"), ElementsAre("0100"));
    EXPECT_THAT(ItemsOf(*dialog, "descriptors"), ElementsAre("0100 (0005)"));
    Click(*dialog, "close");

    EXPECT_FALSE(dialog->isVisible());
    const ByteView passed = BytesOf(stream.caSystemIds[1][0]);
    const ByteView modified = BytesOf(stream.operatorIds[1][0]);
    EXPECT_EQ(Bytes(passed.begin(), passed.begin() + 4), Hex("00 01 0001"));
    EXPECT_EQ(Bytes(modified.begin(), modified.begin() + 6), Hex("01 00 0001 0500"));
}

TEST_F(CatDialog, AnOutputThatTakesItsCatFromOneInputPassesAllOfTheOthers) {
    stream.siConfig[2].cat.source.SetRaw(0x0B);
    for (int input = 0; input < kStreamInputCount; ++input)
        stream.caSystemIds[2][input].count = 1;
    const auto dialog = OpenCat(2);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "inputC").isChecked());
    EXPECT_FALSE(Find<QWidget>(*dialog, "inputA").isEnabled());
    PressEscape(*dialog);
    for (const int input : {0, 1, 3}) {
        EXPECT_TRUE(stream.caSystemIds[2][input].flags.Has(CaSelectFlag::AllSystems));
        EXPECT_EQ(stream.caSystemIds[2][input].count, 0);
    }
    EXPECT_EQ(stream.caSystemIds[2][2].count, 1);
}

// A CAT source of 5 names no input: the dialog treats it as "auto" and writes into no records, least of
// all those of the next output.
TEST_F(CatDialog, ACatSourceBeyondInputDFromAFileCountsAsAuto) {
    const QString path = home.filePath("cat5.tsr");
    prompter.files = {path};
    Click(Open(1), "saveTsr");
    std::optional<Bytes> file = ReadWholeFile(path);
    ASSERT_TRUE(file);
    constexpr std::size_t kCatSource = 27 + 6;  // word 3 of the file's SI configuration
    (*file)[kCatSource] = 0x05;
    (*file)[kCatSource + 1] = 0x00;
    ASSERT_TRUE(WriteWholeFile(path, *file));
    prompter.files = {path};
    Click(Output(1), "loadTsr");
    ASSERT_EQ(stream.siConfig[1].cat.source.Raw(), 5);
    window->close();

    for (int input = 0; input < kStreamInputCount; ++input) {
        stream.caSystemIds[1][input].count = 1;
        stream.caSystemIds[2][input].count = 1;
    }
    const auto outputC = stream.caSystemIds[2];
    const auto dialog = OpenCat(1);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "inputA").isChecked());
    for (const char* radio : {"inputA", "inputB", "inputC", "inputD"})
        EXPECT_TRUE(Find<QWidget>(*dialog, radio).isEnabled()) << radio;
    PressEscape(*dialog);
    for (int input = 0; input < kStreamInputCount; ++input) {
        EXPECT_FALSE(stream.caSystemIds[1][input].flags.Has(CaSelectFlag::AllSystems));
        EXPECT_EQ(stream.caSystemIds[1][input].count, 1);
    }
    EXPECT_EQ(std::memcmp(&outputC, &stream.caSystemIds[2], sizeof outputC), 0);
}

}  // namespace
}  // namespace nexo
