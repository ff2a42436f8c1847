#include "cards/router/router_window.h"
#include "core/link/password_gate.h"
#include "core/project/card_stream_record.h"
#include "simulator/table_records.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using enum Karte_Router_Sheet::PageIndex;

constexpr int kCommandClass = 6;
constexpr int kAccessStateTag = 6;

class Router : public CardWindowFixture {
protected:
    // As the card comes: each output passes its own input.
    Router() : simCard(AddCard(kSlot, 248)) {
        for (int output = 0; output < kStreamOutputCount; ++output)
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
    }

    QWidget& Open(int tab = kHardware) {
        OpenWindow<Karte_Router_Sheet>();
        return On(tab);
    }

    // Opening stores the offline routing too, which empties the filters of inputs not in use.
    void UseEveryInput() {
        for (int input = 0; input < kStreamInputCount; ++input)
            stream.inputFlags[input].Set(InputFlag::Active);
    }

    // The tags of the command records that the card received, in order, each with its last byte.
    std::vector<std::pair<int, int>> Commands() const {
        std::vector<std::pair<int, int>> commands;
        for (const Bytes& table : simCard.tables.written) {
            if (table.size() > 4 && table[0] == kCommandClass)
                commands.emplace_back(table[4], table.back());
        }
        return commands;
    }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(Router, TheTabsAreNamedAsTheOtherCardWindowsNameThem) {
    Open();
    const QTabWidget& pages = Find<QTabWidget>(*window, "pages");
    QStringList titles;
    for (int tab = 0; tab < pages.count(); ++tab)
        titles << pages.tabText(tab);
    EXPECT_EQ(titles, QStringList({"Hardware configuration", "Input parameter", "Output parameter",
                                   "TSR-Configuration", "Online-Routing", "Offline-Routing"}));
}

TEST_F(Router, ChoosingAsiForInputARebuildsTheWindowOnTheHardwarePage) {
    window = std::make_unique<Karte_Router_Sheet>(context, kSlot);
    QTimer::singleShot(0, [this] { Choose(On(kHardware), "tunerTypeA", "ASI"); });
    const CardWindowOutcome outcome = window->Run();

    ASSERT_TRUE(outcome.next);
    EXPECT_EQ(outcome.next->page, kHardware);
    EXPECT_EQ(stream.mode.input[0].Mode(), InputMode::Asi);
    EXPECT_EQ(stream.mode.input[1].Mode(), InputMode::Asi);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(Router, ThePortRowsFollowTheGlobalProcessingAndTheAsiMode) {
    struct Case {
        bool global;
        bool twoAsiInputs;
        QStringList rows;  // first, second and fourth port
        bool bypassDShown, bypassCShown;
        int bypassCItems;
        bool hasOutputC, hasOutputD;
    };
    const Case cases[] = {
        {false, false, {"Output D", "Output C", "Input D"}, true, true, 5, true, true},
        {false, true, {"Output D", "Output C", "Input D"}, true, true, 5, true, true},
        {true, false, {"Output Global", "Output C", "Input Global"}, false, true, 4, true, false},
        {true, true, {"Output Global", "Input D", "Input Global"}, false, false, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.global << c.twoAsiInputs);
        stream.mode.options.Set(HardwareOption::GlobalSiProcessing, c.global);
        stream.mode.asiMode.Set(AsiModeFlag::TwoAsiInputs, c.twoAsiInputs);
        stream.mode.bypassC.SetField(BypassField::Input, 4);
        stream.mode.bypassD.SetField(BypassField::Input, 2);
        UseEveryInput();
        QWidget& page = Open();

        EXPECT_EQ(
            QStringList({TextOf(page, "firstPort"), TextOf(page, "secondPort"), TextOf(page, "fourthPort")}),
            c.rows);
        EXPECT_EQ(Find<QWidget>(page, "bypassD").isVisible(), c.bypassDShown);
        EXPECT_EQ(Find<QWidget>(page, "bypassC").isVisible(), c.bypassCShown);
        EXPECT_EQ(Find<QWidget>(page, "asiMode").isVisible(), c.global);
        EXPECT_EQ(ItemsOf(page, "bypassC").size(), c.bypassCItems);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());

        // What a hidden list or a missing item shows is stored: no bypass.
        EXPECT_EQ(stream.mode.bypassC.Field(BypassField::Input),
                  c.bypassCShown && c.bypassCItems == 5 ? 4 : 0);
        EXPECT_EQ(stream.mode.bypassD.Field(BypassField::Input), c.bypassDShown ? 2 : 0);
        EXPECT_EQ(stream.inputFlags[3].Has(InputFlag::Active), !c.global || c.twoAsiInputs);
        EXPECT_EQ(stream.mode.HasOutputC(), c.hasOutputC);
        EXPECT_EQ(stream.mode.HasOutputD(), c.hasOutputD);
    }
}

TEST_F(Router, SwitchingGlobalProcessingOnAndOffShowsTheRowsAtOnce) {
    QWidget& page = Open();
    Click(page, "globalProcessing");
    EXPECT_EQ(TextOf(page, "firstPort"), "Output Global");
    Choose(page, "asiMode", "2 ASI-Inputs / No ASI-Output");
    EXPECT_EQ(TextOf(page, "secondPort"), "Input D");
    Click(page, "globalProcessing");
    EXPECT_EQ(TextOf(page, "firstPort"), "Output D");
    EXPECT_EQ(TextOf(page, "secondPort"), "Output C");
    EXPECT_FALSE(stream.mode.options.Has(HardwareOption::GlobalSiProcessing));
    EXPECT_TRUE(stream.mode.asiMode.Has(AsiModeFlag::TwoAsiInputs));
}

TEST_F(Router, TheHardwarePageWritesItsBytesWholeFromWhatItShows) {
    stream.mode.options.SetRaw(0xF0);
    stream.mode.asiMode.SetRaw(0xFE);
    stream.mode.bypassC.SetRaw(0xF9);
    stream.mode.bypassD.SetRaw(0x0A);
    Open();
    Click(*window, "close");
    EXPECT_EQ(stream.mode.options.Raw(), 0x00);
    EXPECT_EQ(stream.mode.asiMode.Raw(), 0x00);
    EXPECT_EQ(stream.mode.bypassC.Raw(), 0x01);
    EXPECT_EQ(stream.mode.bypassD.Raw(), 0x02);
}

// A bypass source is read from the low three bits of its byte; one that the list lacks (5 to 7) shows and
// stores "None". The mode record carries the input modes (satellite), the options, the ASI mode and the
// bypass bytes of C and D.
TEST_F(Router, ABypassSourceThatTheListLacksShowsAndStoresNone) {
    const struct {
        Byte reported;
        const char* shown;
        Byte stored;
    } cases[] = {
        {0x05, "None", 0x00}, {0xFF, "None", 0x00}, {0x0B, "Input C", 0x03}, {0x04, "Input D", 0x04}};
    UseEveryInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reported));
        stream.mode.bypassC.SetRaw(c.reported);
        stream.mode.bypassD.SetRaw(0x02);
        EXPECT_EQ(TextOf(Open(), "bypassC"), c.shown);
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        const std::optional<Bytes> mode = simCard.tables.Record(sim::table_tag::kMode, {});
        ASSERT_TRUE(mode);
        EXPECT_EQ(sim::Hex(*mode), sim::Hex(Bytes{0x00, 0x00, 0x00, 0x00, c.stored, 0x02}));
        window.reset();
    }

    stream.mode.bypassC.SetRaw(0x06);
    Choose(Open(), "bypassC", "Input B");
    Click(*window, "close");
    EXPECT_EQ(stream.mode.bypassC.Raw(), 0x02);
}

TEST_F(Router, NoBypassRemindsOfTheFiltersOfThatOutput) {
    QWidget& page = Open();
    Choose(page, "bypassC", "Input A");
    Choose(page, "bypassC", "None");
    Choose(page, "bypassD", "None");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Please check the SID/PID-Parameter of output C!",
                                              "Please check the SID/PID-Parameter of output D!"));
}

TEST_F(Router, AMultiStandardTunerKeepsItsModeUntilAnotherTypeIsChosen) {
    for (InputModeByte& input : stream.mode.input) {
        input.SetMode(InputMode::MultiStandard);
        input.SetStandard(InputStandardCode::DvbT2);
    }
    QWidget& page = Open();
    EXPECT_EQ(TextOf(page, "tunerTypeA"), "DVB-S2");
    Click(page, "globalProcessing");
    Click(*window, "close");
    EXPECT_EQ(stream.mode.input[0].Mode(), InputMode::MultiStandard);
    EXPECT_EQ(stream.mode.input[1].Standard(), InputStandardCode::DvbT2);
}

TEST_F(Router, EveryUsedOutputAOrBMustPassOneInputWhole) {
    struct Case {
        const char* why;
        void (*set)(CardRecord&, CardStreamRecord&);
        std::optional<QString> refusedFor;
    };
    const Case cases[] = {
        {"no drop filter anywhere", [](CardRecord&, CardStreamRecord&) {}, "A"},
        {"A passes input C",
         [](CardRecord&, CardStreamRecord& s) { s.serviceFilter[0][2].flags.Set(FilterFlag::Drop); }, "B"},
        {"A off, B passes D",
         [](CardRecord& c, CardStreamRecord& s) {
             c.flagsA.Set(ChannelFlag::SwitchedOff);
             s.serviceFilter[1][3].flags.Set(FilterFlag::Drop);
         },
         std::nullopt},
        {"A and B insert their own identifiers",
         [](CardRecord&, CardStreamRecord& s) { s.idOverride[0].on = 1, s.idOverride[1].on = 1; },
         std::nullopt},
        {"C and D are not asked",
         [](CardRecord&, CardStreamRecord& s) {
             s.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
             s.serviceFilter[1][1].flags.Set(FilterFlag::Drop);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        prompter.messages.clear();
        Zero(stream);
        UseEveryInput();
        card.flagsA = {};
        c.set(card, stream);
        Open();
        Click(*window, "close");
        if (c.refusedFor) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_THAT(
                prompter.Shown(),
                ElementsAre("At least one Drop-Filter must be shown to every exit!\n\nPlease check the "
                            "SID/PID-Parameter for Output " +
                            *c.refusedFor + "!"));
        } else {
            EXPECT_FALSE(window->isVisible());
            EXPECT_THAT(prompter.Shown(), IsEmpty());
        }
    }
}

// Programming says so before it stores the pages, so the refusal comes under that text and goes with it.
TEST_F(Router, AnOutputWithoutDropFilterIsNotProgrammed) {
    Zero(stream.serviceFilter);
    Open();
    headEnd.log.Clear();
    std::vector<std::pair<QString, int>> shownAtMessage;
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(*window, "status"),
                                    Find<QProgressBar>(*window, "progress").value());
    };
    Click(*window, "program");
    prompter.onShow = nullptr;
    EXPECT_EQ(prompter.Count("At least one Drop-Filter must be shown to every exit!"), 1);
    EXPECT_THAT(shownAtMessage,
                ElementsAre(std::pair<QString, int>("Programming the card parameters...", 5)));
    EXPECT_EQ(TextOf(*window, "status"), "");
    EXPECT_EQ(Find<QProgressBar>(*window, "progress").value(), 0);
    EXPECT_EQ(headEnd.log.Count({.slot = kSlot.slot}), 0);
}

TEST_F(Router, ProgrammingWaitsForTheUsedInputsToFindTheirSignal) {
    Open();
    Click(*window, "read");
    stream.inputFlags[1].Set(InputFlag::Active);
    simCard.inputs[1].signal = false;
    const Milliseconds start = clock.Now();
    headEnd.log.Clear();
    Click(*window, "program");

    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_GE(clock.Now() - start, 10s + 6 * 4s);
    EXPECT_LT(clock.Now() - start, 10s + 7 * 4s);

    simCard.inputs[1].signal = true;
    const Milliseconds again = clock.Now();
    Click(*window, "program");
    EXPECT_LT(clock.Now() - again, 10s + 4s);
}

TEST_F(Router, ResetRestartsTheCardWithoutStoringOrAskingForThePassword) {
    StoreMtpPassword(project, "secret");
    Open();
    Click(*window, "globalProcessing");
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing, false);  // what the page would store
    const Milliseconds start = clock.Now();
    Click(*window, "reset");

    EXPECT_THAT(prompter.Shown(), ElementsAre("The card was restarted!"));
    EXPECT_EQ(simCard.restarts, 1);
    EXPECT_GE(clock.Now() - start, 17s);
    EXPECT_FALSE(stream.mode.options.Has(HardwareOption::GlobalSiProcessing));
}

TEST_F(Router, ClosingEndsTheAccessThatReadingBegan) {
    struct Case {
        bool read;
        bool escape;
        std::vector<std::pair<int, int>> commands;
    };
    const Case cases[] = {
        {false, false, {}},
        {false, true, {}},
        {true, false, {{kAccessStateTag, 1}, {kAccessStateTag, 0}}},
        {true, true, {{kAccessStateTag, 1}, {kAccessStateTag, 0}}},
    };
    UseEveryInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << c.escape);
        simCard.tables.written.clear();
        Open();
        if (c.read)
            Click(*window, "read");
        if (c.escape)
            PressEscape(*window);
        else
            Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_FALSE(link.cardAccessState);
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(Router, ATunerInputShowsItsProgramAndAnAsiInputEditsIt) {
    card.programNameA.Set("Astra 19.2 TP 1");
    stream.inputFlags[0] = {};
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[0].SetField(InputFlag::SearchMode, 2);
    stream.inputFlags[0].Set(InputFlag::Lock);
    card.codeRateA = CodeRateCode::Rate3_4;
    QWidget& page = Open(kInput);

    EXPECT_EQ(TextOf(page, "programNameA"), "Astra 19.2 TP 1");
    EXPECT_FALSE(Find<QWidget>(page, "programNameEditA").isVisible());
    EXPECT_EQ(TextOf(page, "codeRateA"), "auto");
    EXPECT_FALSE(Find<QWidget>(page, "codeRateA").isEnabled());
    Snapshot(*window, "router_input");
    Click(*window, "close");
    EXPECT_EQ(stream.inputFlags[0].Raw(), 0x000B);
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);

    for (InputModeByte& input : stream.mode.input)
        input.SetMode(InputMode::Asi);
    stream.inputFlags[1].Set(InputFlag::Active);
    stream.inputFlags[1].SetField(InputFlag::SearchMode, 1);
    const auto tuningB = [this] {
        const ByteView bytes = BytesOf(card);
        Bytes tuning(bytes.begin() + 833, bytes.begin() + 845);
        tuning.push_back(bytes[850]);
        return tuning;
    };
    card.inputFrequencyB = Bcd4::FromWord(0x1234);   // 1234 MHz
    card.inputSymbolRateB = Bcd4::FromWord(0x2750);  // 27,50 MS/s
    card.codeRateB = CodeRateCode::Rate3_4;
    card.inputSelectB = 3;
    const Bytes tuned = tuningB();
    Open(kInput);
    EXPECT_FALSE(Find<QWidget>(*window, "searchModeB").isVisible());
    Type(*window, "programNameEditB", "Studio feed");
    Click(*window, "close");
    EXPECT_EQ(card.programNameB.Text(), "Studio feed");
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0001);
    EXPECT_EQ(tuningB(), tuned) << "an ASI input stores no tuning";
}

TEST_F(Router, SwitchingAnInputOffEmptiesItsRoutesOnceTheUserAgrees) {
    UseEveryInput();
    stream.pidFilter[3][2].count = 2;
    stream.pidFilter[3][2].entry[0] = 0x0100;
    stream.pidFilter[3][2].entry[1] = 0x0101;
    QWidget& page = Open(kInput);

    Click(page, "frontendActiveD");  // no routes: nothing asked
    Click(page, "frontendActiveC");
    EXPECT_TRUE(Find<QCheckBox>(page, "frontendActiveC").isChecked());
    EXPECT_EQ(stream.pidFilter[3][2].count, 2);
    prompter.answers = {Answer::Ok};
    Click(page, "frontendActiveC");

    EXPECT_THAT(prompter.Shown(), ElementsAre("All PID-Filter for Input C will be deleted!",
                                              "All PID-Filter for Input C will be deleted!"));
    EXPECT_EQ(stream.pidFilter[3][2].count, 0);
    EXPECT_FALSE(stream.inputFlags[2].Has(InputFlag::Active));
    EXPECT_FALSE(Find<QWidget>(page, "lockC").isEnabled());
    EXPECT_TRUE(stream.serviceFilter[0][0].flags.Has(FilterFlag::Drop));
}

TEST_F(Router, ACardWithMultiStandardTunersGetsTheirInputPage) {
    for (InputModeByte& input : stream.mode.input) {
        input.SetMode(InputMode::MultiStandard);
        input.SetStandard(InputStandardCode::DvbT2);
    }
    simCard.tables.Put(4, Hex("2525 0000 0000"));  // the mode block: DVB-T2 tuners
    simCard.auxStates = {0x02, 0, 0, 0};
    Open(kInput);
    Click(*window, "read");
    QWidget& page = On(kInput);

    EXPECT_EQ(TextOf(page, "inputStatusA"), "PLP-ID is inactive!");
    EXPECT_TRUE(Find<QWidget>(page, "standardA").isVisible());
    Snapshot(*window, "router_multi_standard");
}

// The multi-standard input page reads its identifiers in the base they were shown in: a switch on the TSR
// page, with the input page already shown in decimal, leaves input A's TS-ID 0x1234 and ON-ID 0x0085.
TEST_F(Router, AMultiStandardInputKeepsItsIdentifiersThroughABaseSwitchOnAnotherPage) {
    for (InputModeByte& input : stream.mode.input) {
        input.SetMode(InputMode::MultiStandard);
        input.SetStandard(InputStandardCode::DvbC);
    }
    UseEveryInput();
    project.hexDisplay = false;
    card.tsIdA = 0x1234;
    card.onIdA = 0x0085;
    stream.idOverride[0] = {.on = 1, .tsId = 0x0100, .onId = 0x0022};
    EXPECT_EQ(TextOf(Open(kInput), "tsIdA"), "4660");
    On(kTsrConfiguration);
    Click(*window, "idBase");
    ASSERT_TRUE(project.hexDisplay);
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    EXPECT_EQ(card.tsIdA, 0x1234);
    EXPECT_EQ(card.onIdA, 0x0085);
    const std::optional<Bytes> input = simCard.tables.Record(sim::table_tag::kCableInput, {0x01});
    ASSERT_TRUE(input);
    EXPECT_EQ(Bytes(input->begin(), input->begin() + 5), Hex("01 1234 0085"));
}

TEST_F(Router, TheStatusLinesSayWhatEachInputAndOutputReported) {
    Open(kInput);
    simCard.inputs[1].signal = false;
    simCard.auxStates = {0, 0, 0x01, 0};
    simCard.errorInfo = {0x00, 0x14, 0x80, 0x01};
    stream.inputFlags[1].Set(InputFlag::Active);
    Click(*window, "read");
    QWidget& page = On(kInput);

    EXPECT_EQ(TextOf(page, "statusA"), "OK");
    EXPECT_EQ(TextOf(page, "statusB"), "No Input-Signal!");
    EXPECT_TRUE(Find<QLabel>(page, "statusB").font().bold());
    EXPECT_EQ(TextOf(page, "statusC"), " (0x20) -> Hardware Error!");
    Click(page, "errorInfo");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Tuner 3\nTuner 1\n"));
    EXPECT_EQ(prompter.messages.back().caption, "Error info (0x00/0x14)");

    Click(On(kOutput), "errorInfo");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Tuner 3\nTuner 1\n", "SRAM Interface 1\nRF-Converter A"));
    EXPECT_EQ(prompter.messages.back().caption, "Error info (0x80/0x01)");
}

TEST_F(Router, AChannelGivesTheOutputItsFrequency) {
    settings.serviceMode = true;
    QWidget& page = Open(kOutput);
    Choose(page, "outputChannelA", "K 2");
    EXPECT_EQ(TextOf(page, "outputFrequencyA"), "50,5");
    EXPECT_FALSE(Find<QWidget>(page, "outputFrequencyA").isEnabled());
    Choose(page, "outputChannelB", "free ");
    Type(page, "outputFrequencyB", "50,5");
    Click(page, "activeB");
    Click(*window, "close");

    EXPECT_EQ(card.outputFrequencyA.ToInt(), 505);
    EXPECT_EQ(card.channelNameA.Text(), "K 2");
    EXPECT_EQ(card.channelNameB.Text(), "K 2");
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::SwitchedOff));
    EXPECT_EQ(TextOf(Open(kOutput), "outputChannelB"), "K 2");
}

TEST_F(Router, ARefusedSymbolRateKeepsTheUserOnThePageWithTheOtherEdits) {
    card.programNameA.Set("TP 1");
    QWidget& page = Open(kOutput);
    Type(page, "outputSymbolRateA", "7,501");
    Click(page, "activeA");
    Type(page, "outputSymbolRateB", "7,501");
    On(kHardware);

    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s"));
    EXPECT_EQ(prompter.messages[0].caption, "Error RF-Output A !");
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), kOutput);
    // The refused rate keeps what was stored; the other edits are stored all the same.
    EXPECT_NE(card.outputSymbolRateA.ToInt(), 7501);
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_EQ(card.outputSymbolRateB.ToInt(), 7501);  // no program on B
    Click(*window, "close");
    EXPECT_TRUE(window->isVisible());

    Type(page, "outputSymbolRateA", "7,500");
    On(kHardware);
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), kHardware);
    EXPECT_EQ(card.outputSymbolRateA.ToInt(), 7500);
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_EQ(card.outputSymbolRateB.ToInt(), 7501);  // no program on B
}

// A rate that the card holds and that the page would refuse, on an output with a program, is kept without a
// word: the window reads it, closes and programs it as it was (8000 kBd, 0x1F40, in output 1's record).
TEST_F(Router, ARateOfTheCardOutsideTheRangeOfAProgramNeverKeepsTheWindowOpen) {
    UseEveryInput();
    card.programNameA.Set("TP 1");
    simCard.SetBcd(15, 8000);  // output A
    simCard.tables.Put(sim::table_tag::kQamOutput, Hex("01 0000 0000 00 05 00000000 1F40 00 00"));
    Open(kOutput);
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(On(kOutput), "outputSymbolRateA"), "8,000");
    Click(*window, "close");
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(card.outputSymbolRateA.Word(), 0x8000);

    Open(kOutput);
    simCard.tables.Put(sim::table_tag::kQamOutput, Hex("01 0000 0000 00 05 00000000 1AF4 00 00"));
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    const std::optional<Bytes> output = simCard.tables.Record(sim::table_tag::kQamOutput, {0x01});
    ASSERT_TRUE(output);
    EXPECT_EQ(sim::Hex(Bytes(output->begin() + 11, output->begin() + 13)), "1F 40");
}

TEST_F(Router, AsiOutputsTakeTheirRateInMegabits) {
    struct Case {
        QString text;
        std::optional<int> stored;  // nothing: refused, and the page stays
    };
    const Case cases[] = {
        {"38", 38000}, {"38,5", 38500}, {"38,25", 38250}, {"38,125", 38125}, {"100,001", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        prompter.messages.clear();
        stream.output[2].dataRate = 1;
        QWidget& page = Open(kOutput);
        Type(page, "dataRateC", c.text);
        Click(page, "packetC");
        Click(page, "length204C");
        On(kHardware);
        EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), c.stored ? kHardware : kOutput);
        if (c.stored) {
            EXPECT_EQ(stream.output[2].dataRate, *c.stored);
            EXPECT_EQ(stream.output[2].flags.Raw(), 0x0007);
        } else {
            EXPECT_THAT(
                prompter.Shown(),
                ElementsAre("The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s"));
        }
    }
}

// A refused rate of output C ends the store there: C's switches and all of output D keep what they were,
// and the page keeps what was typed.
TEST_F(Router, ARefusedRateOfOutputCStoresNothingOfOutputD) {
    for (const auto& [output, rate] : {std::pair{2, 30000}, std::pair{3, 38000}}) {
        stream.output[output].flags.SetRaw(0x0001);
        stream.output[output].dataRate = rate;
    }
    QWidget& page = Open(kOutput);
    Type(page, "dataRateC", "100,001");
    Click(page, "packetC");
    Type(page, "dataRateD", "40");
    Click(page, "packetD");
    On(kHardware);
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), kOutput);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s"));
    EXPECT_EQ(stream.output[2].dataRate, 30000);
    EXPECT_EQ(stream.output[2].flags.Raw(), 0x0001);
    EXPECT_EQ(stream.output[3].dataRate, 38000);
    EXPECT_EQ(stream.output[3].flags.Raw(), 0x0001);
    EXPECT_EQ(TextOf(page, "dataRateD"), "40");

    Type(page, "dataRateC", "100");
    On(kHardware);
    EXPECT_EQ(stream.output[2].dataRate, 100000);
    EXPECT_EQ(stream.output[2].flags.Raw(), 0x0003);
    EXPECT_EQ(stream.output[3].dataRate, 40000);
    EXPECT_EQ(stream.output[3].flags.Raw(), 0x0003);
}

TEST_F(Router, OnlyOutputAsRfFilterLabelHasAColon) {
    QWidget& page = Open(kOutput);
    QStringList labels;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        for (const char* control : {"rfFilterA", "rfFilterB"}) {
            if (label->buddy() == &FindWidget(page, control))
                labels << label->text();
        }
    }
    EXPECT_EQ(labels, (QStringList{"RF-Filter:", "RF-Filter"}));
}

TEST_F(Router, ABypassedOrMissingAsiOutputStoresNoRate) {
    stream.output[2].dataRate = 250000;
    stream.output[3].dataRate = 38000;
    stream.mode.bypassD.SetField(BypassField::Input, 2);
    QWidget& page = Open(kOutput);
    EXPECT_EQ(TextOf(page, "dataRateC"), "100,000");
    EXPECT_EQ(TextOf(page, "dataRateD"), "auto");
    EXPECT_FALSE(Find<QWidget>(page, "dataRateD").isEnabled());
    Snapshot(*window, "router_output");
    Click(*window, "close");
    EXPECT_EQ(stream.output[3].dataRate, 38000);
    EXPECT_EQ(stream.output[3].flags.Raw(), 0x0001);

    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);
    stream.mode.asiMode.Set(AsiModeFlag::TwoAsiInputs);
    stream.output[2].flags = {};
    Open(kOutput);
    EXPECT_FALSE(Find<QWidget>(*window, "dataRateC").isVisible());
    Click(*window, "close");
    EXPECT_EQ(stream.output[2].flags.Raw(), 0);
}

// Without the service mode: an installer tunes the router's satellite inputs on this page.
TEST_F(Router, ATunerInputIsTunedWhileItsFrontendIsActive) {
    ASSERT_FALSE(settings.serviceMode);
    QWidget& page = Open(kInput);
    for (const char* name : {"inputFrequencyA", "inputA", "inputSymbolRateA", "searchModeA"})
        EXPECT_FALSE(Find<QWidget>(page, name).isEnabled()) << name;
    Click(page, "frontendActiveA");
    for (const char* name : {"inputFrequencyA", "inputA", "inputSymbolRateA", "searchModeA"})
        EXPECT_TRUE(Find<QWidget>(page, name).isEnabled()) << name;
    EXPECT_FALSE(Find<QWidget>(page, "inputFrequencyB").isEnabled());
    Type(page, "inputFrequencyA", "1420");
    Choose(page, "inputA", "5");
    Type(page, "inputSymbolRateA", "27,5");
    Choose(page, "searchModeA", "DVB-S2");
    Click(*window, "close");

    EXPECT_EQ(card.inputFrequencyA.ToInt(), 1420);
    EXPECT_EQ(card.inputSelectA, 4);
    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 2750);
    EXPECT_EQ(stream.inputFlags[0].Raw(), 0x0009);
}

TEST_F(Router, AnInputSwitchedOnWhileARateIsRefusedCanBeTunedAndKeepsTheRefusedText) {
    QWidget& page = Open(kInput);
    Click(page, "frontendActiveA");
    Type(page, "inputSymbolRateA", "100,5");
    Click(page, "frontendActiveB");
    EXPECT_EQ(prompter.Count("The entered input symbol rate is invalid!"), 1);
    EXPECT_EQ(TextOf(page, "inputSymbolRateA"), "100,5");
    EXPECT_TRUE(Find<QWidget>(page, "inputFrequencyB").isEnabled());
}

TEST_F(Router, IdentifiersAreReadAsTheyAreTyped) {
    struct Case {
        bool hex;
        const char* text;
        std::uint16_t stored;
    };
    const Case cases[] = {
        {false, "-1", 0xFFFF}, {false, "4660", 4660},  {false, "1A", 1},
        {false, "x", 0x0BAD},  {true, "1234", 4660},   {true, "0x1A", 0x001A},
        {true, "", 0x0BAD},    {false, "0065613", 77},  // of any length: the low 16 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hex << c.text);
        project.hexDisplay = c.hex;
        card.tsIdA = 0x0BAD;
        stream.tuning[2].onId = 0x0BAD;
        stream.inputFlags[0].Set(InputFlag::Active);
        stream.inputFlags[2].Set(InputFlag::Active);
        QWidget& page = Open(kInput);
        Type(page, "tsIdA", c.text);
        Type(page, "onIdC", c.text);
        Click(*window, "close");
        EXPECT_EQ(card.tsIdA, c.stored);
        EXPECT_EQ(stream.tuning[2].onId, c.stored);
    }
}

// The switch stores what was typed, read in the base it was typed in, so that Escape keeps it; 4660 typed
// in decimal shows as 1234 after it. One switch stands beside both identifiers of an input.
TEST_F(Router, ABaseSwitchStoresTheTypedIdentifiers) {
    project.hexDisplay = false;
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[2].Set(InputFlag::Active);
    QWidget& page = Open(kInput);
    EXPECT_EQ(TextOf(page, "decHexA"), "dec.\n\ndec.");
    Type(page, "tsIdA", "4660");
    Type(page, "onIdC", "17");
    Snapshot(*window, "router_input");
    Click(page, "decHexC");
    EXPECT_EQ(TextOf(page, "tsIdA"), "1234");
    EXPECT_EQ(TextOf(page, "onIdC"), "0011");
    EXPECT_EQ(TextOf(page, "decHexA"), "hex.\n\nhex.");
    PressEscape(*window);
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(card.tsIdA, 0x1234);
    EXPECT_EQ(stream.tuning[2].onId, 0x0011);
}

// A switch of the number base on one page leaves what the others show meaning what it meant: input A's
// TS-ID on the input page, output A's own identifiers on the TSR page. The input record carries the input's
// TS-ID and ON-ID, the RF output's record its own identifiers first.
TEST_F(Router, ABaseSwitchOnOnePageChangesNoIdentifierOfAnother) {
    struct Case {
        int page;
        const char* button;
    };
    const Case cases[] = {{kInput, "decHexA"}, {kTsrConfiguration, "idBase"}, {kTsrConfiguration, "pidBase"}};
    UseEveryInput();
    for (const bool hex : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.button << " from hex " << hex);
            project.hexDisplay = hex;
            card.tsIdA = 0x1234;
            card.onIdA = 0x0085;
            stream.idOverride[0] = {.on = 1, .tsId = 0x0100, .onId = 0x0022};
            Open(c.page);
            Click(*window, c.button);
            ASSERT_NE(project.hexDisplay, hex);
            Click(*window, "program");
            ASSERT_THAT(prompter.Shown(), IsEmpty());

            EXPECT_EQ(card.tsIdA, 0x1234);
            EXPECT_EQ(stream.idOverride[0].tsId, 0x0100);
            const std::optional<Bytes> input = simCard.tables.Record(sim::table_tag::kSatelliteInput, {0x01});
            ASSERT_TRUE(input);
            EXPECT_EQ(Bytes(input->begin(), input->begin() + 5), Hex("01 1234 0085"));
            const std::optional<Bytes> output = simCard.tables.Record(sim::table_tag::kQamOutput, {0x01});
            ASSERT_TRUE(output);
            EXPECT_EQ(Bytes(output->begin(), output->begin() + 5), Hex("01 0100 0022"));
        }
    }
}

// Output D comes when global processing is switched off on the hardware page. Programmed at once, without a
// look at the output page, it keeps the rate and switches that the card had: its record carries output 4,
// its identifiers, a zero byte, the switches (active, packets, 204 bytes) and 38000 kbit/s.
TEST_F(Router, AnOutputThatAppearsIsProgrammedAsItsPageWouldShowIt) {
    UseEveryInput();
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);
    stream.output[3].dataRate = 38000;
    stream.output[3].flags.SetRaw(0x0007);
    QWidget& hardware = Open(kHardware);
    Click(hardware, "globalProcessing");
    ASSERT_TRUE(stream.mode.HasOutputD());
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    EXPECT_EQ(simCard.tables.Record(sim::table_tag::kAsiOutput, {0x04}), Hex("04 0000 0000 00 07 00009470"));
}

// After programming the input and output pages keep what the user typed; the card has its value.
TEST_F(Router, ProgrammingLeavesTheTextsAsTyped) {
    UseEveryInput();
    Type(Open(kOutput), "outputSymbolRateA", "6,9");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(*window, "outputSymbolRateA"), "6,9");
    EXPECT_EQ(card.outputSymbolRateA.Word(), 0x6900);
}

TEST_F(Router, ACardThatRefusesTheAccessStateStopsWhereItStands) {
    UseEveryInput();
    for (const char* button : {"read", "program"}) {
        SCOPED_TRACE(button);
        card.modulationA = {};
        Open(kOutput);
        Type(On(kOutput), "outputSymbolRateB", "5,000");
        headEnd.Inject(sim::Fault::Refuse)
            .Status(0x81)
            .On({.command = sim::command::kTableBlock, .slot = kSlot.slot})
            .Always();
        card.modulationA.SetCode(ModulationCode::Qam64);  // as another window might have left it
        Click(*window, button);
        headEnd.ClearFaults();

        EXPECT_EQ(TextOf(*window, "status"), button == std::string("read")
                                                 ? "Reading the card parameters..."
                                                 : "Programming the card parameters...");
        EXPECT_EQ(Find<QProgressBar>(*window, "progress").value(), button == std::string("read") ? 25 : 30);
        EXPECT_EQ(TextOf(*window, "modulationA"), "QPSK");  // the pages are not shown again
        EXPECT_EQ(simCard.tables.written.size(), 0u);
        window.reset();
        prompter.messages.clear();
    }
}

TEST_F(Router, OutputsCAndDAreCheckedForDuplicatesWithoutTheirTabs) {
    UseEveryInput();
    for (const int input : {0, 1}) {
        stream.serviceFilter[2][input].count = 1;
        stream.serviceFilter[2][input].entry[0].serviceId = 0x0100;
    }
    for (const int input : {0, 2}) {
        stream.pidFilter[3][input].count = 1;
        stream.pidFilter[3][input].entry[0] = 0x0200;
    }
    const QStringList warnings{"The Servic-ID (0x0100) is passed serveral times in output C!",
                               "The PID (0x0200) is passed serveral times in output D!"};
    prompter.answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    QWidget& hardware = Open(kHardware);
    EXPECT_EQ(prompter.Shown(), warnings) << "the offline page stores as the window opens";

    // The card's outputs C and D give way to global processing and a second ASI input; their records stay
    // until the online page stores.
    prompter.messages.clear();
    Click(hardware, "globalProcessing");
    Choose(hardware, "asiMode", "2 ASI-Inputs / No ASI-Output");
    QWidget& page = On(kOfflineRouting);
    EXPECT_EQ(Find<QTabWidget>(page, "offlineOutputs").count(), 2);
    On(kHardware);
    EXPECT_EQ(prompter.Shown(), warnings);

    // A bypassed output passes its input on as it comes.
    prompter.messages.clear();
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing, false);
    stream.mode.bypassC.SetField(BypassField::Input, 1);
    stream.mode.bypassD.SetField(BypassField::Input, 2);
    Open(kOfflineRouting);
    On(kHardware);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// What the pages make of a card that was never set up, and what the card then receives, worked out from
// the layout of its configuration table.
TEST_F(Router, EveryPageLeftUneditedStoresWhatItShowsAndTheCardGetsIt) {
    UseEveryInput();
    CardRecord expected = card;
    const auto expectedStream = std::make_unique<CardStreamRecord>(stream);
    Open();
    VisitEveryPageAndClose();

    // The output page shows the usual symbol rate for none, names the free frequency, and switches the ASI
    // outputs on.
    for (const Channel channel : kBothChannels) {
        expected[channel].outputSymbolRate = Bcd4::FromInt(6900);
        expected[channel].channelName.Set("free");
    }
    for (const int output : {2, 3})
        expectedStream->output[output].flags.SetRaw(0x0001);
    // The TSR pages show the standard repeat rates for none, and the sources and PIDs that SI/PSI and EIT
    // processing, both off, allow.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        RepetitionRateRecord& rates = expectedStream->repetitionRates[output];
        for (Le16* rate : {&rates.pat, &rates.pmt, &rates.cat})
            *rate = 200;
        for (Le16* rate : {&rates.nit, &rates.bat, &rates.sdtOther, &rates.eitOtherPf,
                           &rates.eitActualSchedule, &rates.eitOtherSchedule})
            *rate = 5000;
        rates.sdtActual = 1000;
        rates.eitActualPf = 1000;
        SiConfigRecord& si = expectedStream->siConfig[output];
        for (SiTableRoute* route :
             {&si.pat, &si.sdtActual, &si.sdtOther, &si.bat, &si.eitActualPf, &si.eitActualSchedule})
            route->source.SetRaw(1);
        si.timeSource.SetRaw(1);
        si.cat = {.source = {}, .pid = 1};
        si.cat.source.SetRaw(0x09);
        si.nit.pid = 0x10;
        for (SiTableRoute* route : {&si.sdtActual, &si.sdtOther, &si.bat})
            route->pid = 0x11;
        for (SiTableRoute* route :
             {&si.eitActualPf, &si.eitOtherPf, &si.eitActualSchedule, &si.eitOtherSchedule})
            route->pid = 0x12;
        // The priority is input A; the source follows that of EIT actual as the page shows it, input A
        // once opening has stored the page.
        si.eitOtherPf.source.SetRaw(0x11);
        si.eitOtherSchedule.source.SetRaw(0x11);
    }
    // Output A's offline page shows input A as a Drop-Filter, for its PIDs too.
    expectedStream->pidFilter[0][0].flags.Set(FilterFlag::Drop);
    EXPECT_TRUE(SameBytes(expected, card));
    EXPECT_TRUE(SameBytes(*expectedStream, stream));

    Open();
    simCard.tables.written.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    ASSERT_EQ(simCard.tables.written.size(), 2u);
    EXPECT_EQ(simCard.tables.written[0], Hex("06 000003  06 01 01"));  // access state 1: local

    Bytes table = Hex("03 0003B2  04 06 000000000000");
    const auto add = [&table](const Bytes& record) {
        table.insert(table.end(), record.begin(), record.end());
    };
    // The inputs: two satellite tuners in use, then the ASI inputs C and D.
    for (const char* input : {"48 0C 01 0000 0000 0001 0000 0000 00", "48 0C 02 0000 0000 0001 0000 0000 00",
                              "4B 07 03 0000 0000 0001", "4B 07 04 0000 0000 0001"})
        add(Hex(input));
    // Repetition rates: mode, PAT, PMT, CAT, NIT, BAT, SDT actual and other, EIT actual and other p/f,
    // EIT actual and other schedule.
    for (const char* output : {"01", "02", "03", "04"})
        add(Hex(
            (std::string("47 19 ") + output + "0000 00C8 00C8 00C8 1388 1388 03E8 1388 03E8 1388 1388 1388")
                .c_str()));
    // RF outputs A and B at 0 MHz, on, filter used, 6,900 MS/s, QPSK; ASI outputs C and D on at 0 kbit/s.
    for (const char* output : {"01", "02"})
        add(Hex((std::string("45 0F ") + output + "0000 0000 00 05 00000000 1AF4 00 00").c_str()));
    for (const char* output : {"03", "04"})
        add(Hex((std::string("46 0B ") + output + "0000 0000 00 01 00000000").c_str()));
    // SI configuration of the four outputs: switches, then source and PID of PAT, CAT, NIT, SDT actual and
    // other, BAT, EIT actual and other p/f, the TDT source, EIT actual and other schedule.
    add(Hex("4C 81 B4"));
    for (const char* output : {"01", "02", "03", "04"})
        add(Hex((std::string(output) + "0000 0001 0000 0009 0001 0000 0010 0001 0011 0001 0011 0001 0011 "
                                       "0001 0012 0011 0012 0001 0001 0012 0011 0012")
                    .c_str()));
    // Each output and input: the service filter (Drop-Filter where the output passes its own input), the
    // PID filter, PID and service remappings, CA_system_IDs; empty lists have no mode or count.
    const auto perInput = [&](const char* tag, const char* rest, bool dropOwn) {
        for (int output = 1; output <= 4; ++output) {
            for (int input = 1; input <= 4; ++input) {
                Bytes record = Hex(tag);
                record.push_back(static_cast<Byte>(output));
                record.push_back(static_cast<Byte>(input));
                if (dropOwn)
                    record.push_back(output == input ? 0x01 : 0x00);
                const Bytes more = Hex(rest);
                record.insert(record.end(), more.begin(), more.end());
                add(record);
            }
        }
    };
    perInput("81 08", "0000 0000 00", true);
    perInput("82 02", "", false);
    perInput("83 02", "", false);
    perInput("84 02", "", false);
    perInput("85 04", "00 00", false);
    // No service filters of the project, and a network without NIT, identifier or name.
    add(Hex("08 00  20 05 00 0000 00 00"));
    perInput("86 03", "00", false);
    add(Hex("09 02 01 01"));  // bus address 1, slot 1
    EXPECT_EQ(simCard.tables.written[1], table);
}

}  // namespace
}  // namespace nexo
