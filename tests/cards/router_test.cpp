#include "cards/router/router_window.h"
#include "core/link/password_gate.h"
#include "core/project/card_stream_record.h"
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
        stream.inputFlags[3].Set(InputFlag::Active);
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

TEST_F(Router, AnOutputWithoutDropFilterIsNotProgrammed) {
    Zero(stream.serviceFilter);
    Open();
    headEnd.log.Clear();
    Click(*window, "program");
    EXPECT_EQ(prompter.Count("At least one Drop-Filter must be shown to every exit!"), 1);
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
    Open(kInput);
    EXPECT_FALSE(Find<QWidget>(*window, "searchModeB").isVisible());
    Type(*window, "programNameEditB", "Studio feed");
    Click(*window, "close");
    EXPECT_EQ(card.programNameB.Text(), "Studio feed");
}

TEST_F(Router, SwitchingAnInputOffEmptiesItsRoutesOnceTheUserAgrees) {
    for (int input = 0; input < kStreamInputCount; ++input)
        stream.inputFlags[input].Set(InputFlag::Active);
    stream.pidFilter[3][2].count = 2;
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

TEST_F(Router, TheStatusLinesSayWhatEachInputAndOutputReported) {
    Open(kInput);
    simCard.inputs[1].signal = false;
    simCard.auxStates = {0, 0, 0x01, 0};
    simCard.errorInfo = {0x05, 0, 0, 0};
    stream.inputFlags[1].Set(InputFlag::Active);
    Click(*window, "read");
    QWidget& page = On(kInput);

    EXPECT_EQ(TextOf(page, "statusA"), "OK");
    EXPECT_EQ(TextOf(page, "statusB"), "No Input-Signal!");
    EXPECT_TRUE(Find<QLabel>(page, "statusB").font().bold());
    EXPECT_EQ(TextOf(page, "statusC"), " (0x20) -> Hardware Error!");
    Click(page, "errorInfo");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Tuner 1\nTuner 3"));
    EXPECT_EQ(prompter.messages.back().caption, "Error info (0x05/0x00)");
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

TEST_F(Router, ARefusedSymbolRateLeavesTheRestOfTheOutputs) {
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
    EXPECT_FALSE(card.flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_NE(card.outputSymbolRateB.ToInt(), 7501);
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), kHardware);

    Type(On(kOutput), "outputSymbolRateA", "7,500");
    Type(*window, "outputSymbolRateB", "7,501");
    On(kHardware);
    EXPECT_EQ(card.outputSymbolRateA.ToInt(), 7500);
    EXPECT_EQ(card.outputSymbolRateB.ToInt(), 7501);  // no program on B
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

}  // namespace
}  // namespace nexo
