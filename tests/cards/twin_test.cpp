#include "cards/qam/twin_window.h"
#include "core/project/card_views.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

enum Tab { kChannelA, kChannelB, kOptionsA, kOptionsB };

class Twin : public CardWindowFixture {
protected:
    sim::Card& Plan(CardTypeCode type, int frequencyA = 4740, int frequencyB = 4820) {
        Zero(card);
        sim::Card& installed = AddCard(kSlot, type);
        card.channelNameA.Set("free");
        card.outputFrequencyA = Bcd4::FromInt(frequencyA);
        card.outputFrequencyB = Bcd4::FromInt(frequencyB);
        return installed;
    }

    QWidget& Open() { return OpenWindow<Karte_D_TWIN_Sheet>(); }
};

TEST_F(Twin, OutputBFollowsOutputAOnTheGrid) {
    const struct {
        CardTypeCode type;
        bool wideLists;
        const char* typed;
        const char* grid;
        int a, b, gridClass;
    } cases[] = {
        {120, false, "474,0", "6,00", 4740, 4800, 2},
        {113, false, "474,3", "2,00", 4743, 4763, 0},
        {114, false, "474,3", "8,25", 4742, 4825, 0},
        {114, false, "474,3", "7,00", 4742, 4812, 0},
        {114, false, "474,9", "8,75", 4750, 4837, 0},
        {120, true, "474,7", "9,75", 4747, 4845, 3},
        {112, false, "474,3", nullptr, 4743, 4823, 0},
        {112, true, "474,6", nullptr, 4745, 4825, 0},
        // Below 100 MHz output A rounds, and B follows what A stores; from 100 MHz on both cut.
        {120, false, "85,25", "8,00", 853, 933, 3},
        {112, false, "85,25", nullptr, 853, 933, 0},
        {120, true, "85,25", "8,00", 852, 932, 3},
        {120, false, "474,09", "8,00", 4740, 4820, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        settings.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters, c.wideLists);
        Plan(c.type, 6100, 6180);
        Type(Open(), "outputFrequency", c.typed);
        if (c.grid)
            Choose(*window, "channelGrid", c.grid);
        Click(*window, "close");
        EXPECT_EQ(card.outputFrequencyA.ToInt(), c.a);
        EXPECT_EQ(card.outputFrequencyB.ToInt(), c.b);
        EXPECT_EQ(card.modulationA.Raw(), c.gridClass);
    }
}

// What output A's RF filter, grid and frequency place, and identifiers read as a base switch shows them, are
// stored at once: Escape keeps them and drops the other edits.
TEST_F(Twin, WhatFollowsFromOutputAIsStoredAtOnce) {
    Plan(144);
    Open();
    Choose(On(kChannelB), "modulation", "256 QAM");
    Choose(On(kChannelA), "rfFilter", "No");
    Choose(*window, "channelGrid", "4,00");
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 4780);
    Type(*window, "outputFrequency", "610,0");
    Choose(*window, "channelGrid", "8,00");
    Type(On(kOptionsA), "tsId", "258");
    Type(On(kOptionsB), "onId", "4711");
    Click(*window, "onIdBase");
    PressEscape(*window);

    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_EQ(card.modulationA.Raw() & 0x03, 3);
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 4740);
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 6180);
    EXPECT_EQ(card.channelNameB.Text(), "K 39");
    EXPECT_NE(card.modulationB.Code(), ModulationCode::Qam256);
    EXPECT_EQ(card.tsIdA, 258);
    EXPECT_EQ(card.onIdB, 4711);

    Plan(114);
    Open();
    Type(*window, "outputFrequency", "474,3");
    Choose(*window, "channelGrid", "8,25");
    PressEscape(*window);
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 4742);
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 4825);
}

// After programming the options pages show the record again; the channel pages keep what they show.
TEST_F(Twin, ProgrammingShowsTheOptionsAgain) {
    Plan(120);
    Open();
    Type(*window, "outputFrequency", "610");
    Type(On(kOptionsA), "filterPid1", "1ff");
    window->ProgramCardToDevice();
    EXPECT_EQ(TextOf(*window, "filterPid1"), "01FF");
    EXPECT_EQ(TextOf(On(kChannelA), "outputFrequency"), "610");
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 6100);
}

TEST_F(Twin, OpeningKeepsAQuarterSpacing) {
    Plan(114, 4740, 4822);
    EXPECT_EQ(TextOf(Open(), "channelGrid"), "8,25");
    Click(*window, "close");
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 4822);
}

TEST_F(Twin, DerivingKeepsOtherEditsAndAlsoHappensWhenTheFrequencyWasNeverLeft) {
    Plan(121);
    Open();
    Choose(On(kChannelB), "modulation", "256 QAM");
    Choose(On(kChannelA), "rfFilter", "No");
    Choose(*window, "channelGrid", "4,00");
    EXPECT_EQ(TextOf(On(kChannelB), "rfFilter"), "No");
    EXPECT_EQ(TextOf(*window, "outputChannel"), "free");

    Choose(On(kChannelA), "channelGrid", "8,00");
    auto& frequency = Find<QLineEdit>(*window, "outputFrequency");
    frequency.selectAll();
    frequency.insert("610,0");
    window->ProgramCardToDevice();

    EXPECT_EQ(headEnd.CardAt(1, kSlot.slot).OutputFrequency(1), 6180);
    EXPECT_EQ(card.channelNameB.Text(), "K 39");
    EXPECT_EQ(card.modulationB.Code(), ModulationCode::Qam256);
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
}

// The code rate and search mode lists show the card's byte, or no item where they have none; the byte then
// goes back to the card until the user chooses.
// A code rate or search mode that its list lacks shows "auto", and goes back to the card as auto.
TEST_F(Twin, ACodeRateThatTheListLacksShowsAutoAndIsStoredSo) {
    const struct {
        CardTypeCode type;
        const char* list;
        Byte reported;
        const char* shown;
        Byte stored;
    } cases[] = {
        {120, "codeRate", 0x67, "auto", 0x00},    {120, "codeRate", 0x80, "auto", 0x00},
        {120, "codeRate", 0x34, "3/4", 0x34},     {120, "codeRate", 0x00, "auto", 0x00},
        {245, "searchMode", 0x45, "auto", 0x80},  {245, "searchMode", 0x80, "auto", 0x80},
        {245, "searchMode", 0x00, "DVB-S", 0x00}, {245, "searchMode", 0xFF, "DVB-S2", 0xFF},
    };
    for (const auto& [type, list, reported, shown, stored] : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(list).arg(reported).toStdString());
        sim::Card& installed = Plan(type);
        installed.Parameter(13) = reported;  // channel A
        Open();
        Click(*window, "read");
        EXPECT_EQ(TextOf(*window, list), shown);
        VisitEveryPageAndClose();
        EXPECT_EQ(static_cast<Byte>(card.codeRateA), stored);

        Open();
        installed.Parameter(13) = 0x12;
        Click(*window, "program");
        EXPECT_EQ(installed.Parameter(13), stored);
        window.reset();
    }

    settings.serviceMode = true;
    const struct {
        CardTypeCode type;
        const char* list;
        const char* chosen;
        Byte sent;
    } choices[] = {{120, "codeRate", "auto", 0x00}, {245, "searchMode", "auto", 0x80}};
    for (const auto& [type, list, chosen, sent] : choices) {
        sim::Card& installed = Plan(type);
        card.codeRateA = static_cast<CodeRateCode>(0x45);
        Choose(Open(), list, chosen);
        Click(*window, "program");
        EXPECT_EQ(installed.Parameter(13), sent) << list;
        window.reset();
    }
}

TEST_F(Twin, ATerrestrialCardIsTunedByChannelAndKeepsItsTypedName) {
    sim::Card& installed = Plan(144);
    settings.cardSetupFlags.Set(CardSetupFlag::AdaptiveSymbolRate);
    Choose(Open(), "inputChannel", "K 21");
    EXPECT_EQ(TextOf(*window, "bandwidth"), "8 MHz");
    EXPECT_FALSE(Find<QWidget>(*window, "inputFrequency").isEnabled());
    Choose(*window, "fftMode", "8k");
    Choose(*window, "guardInterval", "1/32");
    Choose(*window, "adaptiveSymbolRate", "Yes");
    Choose(*window, "rfFilter", "No");
    Click(*window, "spectrumInverted");
    Click(On(kChannelB), "active");
    Click(*window, "program");

    EXPECT_EQ(card.inputFrequencyA.ToInt(), 4740);
    EXPECT_EQ(installed.Parameter(10) & 0xF0, 0x60);
    EXPECT_EQ(installed.Parameter(12), 0x63);
    EXPECT_EQ(installed.Parameter(14), 0x0B);
    EXPECT_EQ(card.programNameA.Text(), "TP_1_1_A");
    EXPECT_TRUE(card.programNameB.IsEmpty());

    Type(On(kChannelA), "programName", "Regional");
    Click(*window, "read");
    EXPECT_EQ(TextOf(*window, "programName"), "Regional");
    EXPECT_EQ(TextOf(*window, "inputChannel"), "K 21");
}

TEST_F(Twin, OneButtonSwitchesTheNumberBaseOfBothChannels) {
    Plan(146);
    Open();
    Type(On(kOptionsA), "tsId", "258");
    Type(On(kOptionsB), "onId", "65535");
    Click(*window, "onIdBase");
    EXPECT_EQ(TextOf(*window, "onId"), "FFFF");
    EXPECT_EQ(TextOf(On(kOptionsA), "tsId"), "0102");
    EXPECT_EQ(TextOf(*window, "tsIdBase"), "hex");
    Click(*window, "close");
    EXPECT_EQ(card.tsIdA, 258);
    EXPECT_EQ(card.onIdB, 65535);
}

TEST_F(Twin, CaDescriptorsAreKeptForTheCardOrForEachChannel) {
    const TwinOptionsView& options = card.As<TwinOptionsView>();
    Plan(124);
    Open();
    Click(On(kOptionsA), "catProcessing");
    Type(*window, "caSystemId", "1702");
    EXPECT_EQ(TextOf(On(kOptionsB), "caSystemId"), "1702");
    EXPECT_FALSE(Find<QWidget>(*window, "caSystemId").isEnabled());
    Snapshot(*window, "twin_options_124");
    Click(*window, "close");
    EXPECT_EQ(options.caProcessing.Raw(), 0x80);
    EXPECT_EQ(options.caDescriptorA.caSystemId, 0x1702);

    Plan(121);
    card.As<TwinOptionsView>().caProcessing.SetRaw(0x22);
    Open();
    EXPECT_FALSE(Find<QWidget>(On(kOptionsA), "catProcessing").isVisible());
    Snapshot(*window, "twin_options_121a");
    Type(On(kOptionsB), "operatorId", "abc");
    Snapshot(*window, "twin_options_121b");
    Click(*window, "close");
    EXPECT_EQ(options.caProcessing.Raw(), 0x20);
    EXPECT_EQ(options.caDescriptorB.operatorId, 0xABC);
    EXPECT_EQ(options.caDescriptorA.operatorId, 0);
}

// The options pages show four remapping pairs (type 112 one), and the count stored is that of the pairs
// shown, whatever a card read brought: the pairs that no page shows keep their bytes.
TEST_F(Twin, TheRemappingCountIsThatOfThePairsShown) {
    const struct {
        CardTypeCode type;
        std::uint8_t countA, countB;
    } cases[] = {{121, 4, 4}, {123, 4, 4}, {112, 1, 1}, {98, 4, 8}, {114, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Plan(c.type);
        auto* bytes = reinterpret_cast<std::uint8_t*>(&card);
        bytes[750] = bytes[1560] = 8;
        const std::uint8_t firstPair[] = {0x21, 0x00, 0x22, 0x00};
        std::copy(std::begin(firstPair), std::end(firstPair), bytes + 752);
        std::fill(bytes + 768, bytes + 784, 0x11);
        Open();
        Click(*window, "close");
        EXPECT_THAT(std::span(bytes + 750, 6), ElementsAre(c.countA, 0, 0x21, 0x00, 0x22, 0x00));
        EXPECT_THAT(std::span(bytes + 1560, 2), ElementsAre(c.countB, 0));
        EXPECT_THAT(std::span(bytes + 768, 16), testing::Each(0x11));
    }
}

TEST_F(Twin, EachTypeExchangesItsOwnGroups) {
    const struct {
        CardTypeCode type;
        std::vector<int> read, written;
    } cases[] = {
        {98, {0x10, 0x36, 0x40, 0x42, 0xA4}, {0x11, 0x35, 0xA5}},
        {116, {0x44}, {0x43}},
        {121,
         {0x44, 0x10, 0x21, 0x6C, 0x6C, 0x36, 0x40, 0x42, 0xA4},
         {0x43, 0x11, 0x22, 0x6D, 0x6D, 0x35, 0xA5}},
    };
    for (const auto& c : cases) {
        Plan(c.type);
        Open();
        EXPECT_THAT(GroupsOf("read"), ElementsAreArray(c.read)) << int{c.type};
        EXPECT_THAT(GroupsOf("program"), ElementsAreArray(c.written)) << int{c.type};
    }
}

TEST_F(Twin, AStaticNitBringsTheHandshakeAndADynamicOneOnlyTheOutputs) {
    Plan(120).inputs[0].tsId = 1079;
    card.programNameA.Set("ZDF Vision");
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    Open();
    EXPECT_THAT(GroupsOf("program"), ElementsAre(0xA4, 0x35, 0x42, 0x11, 0x22, 0x37, 0x35, 0xA5));
    EXPECT_EQ(card.tsIdA, 1079);
    EXPECT_EQ(prompter.Count("the function 'Program System!"), 1);

    project.projectData.nitFlags.Set(NitFlag::Dynamic);
    EXPECT_THAT(GroupsOf("program"), ElementsAre(0x11, 0x22, 0x37, 0x35, 0xA5));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(Twin, TheEnduranceTestReadsUntilTheKeyIsHeld) {
    Plan(113);
    settings.enduranceTestMode = true;
    int reads = 0;
    headEnd.Script({.command = 0x00}, [&](const sim::Request&) {
        clock.heldKeys.skipWait = ++reads == 3;
        return std::optional<sim::Reply>();
    });
    Click(Open(), "read");
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(headEnd.log.Count({.command = 0xE6, .slot = kSlot.slot}), 1);
}

// The identification fails once, the card then answers: the test reads on without identifying again.
TEST_F(Twin, TheEnduranceTestReadsOnAfterAFailedIdentification) {
    Plan(113);
    project.SlotInfo(kSlot).cardType = 113;
    settings.enduranceTestMode = true;
    headEnd.Script({.command = 0xE6}, sim::Reply::Status(0x90));
    int reads = 0;
    headEnd.Script({.command = 0x00}, [&](const sim::Request&) {
        clock.heldKeys.skipWait = ++reads == 2;
        return std::optional<sim::Reply>();
    });
    Click(Open(), "read");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(prompter.Count("The card is not addressable!"), 1);
    EXPECT_EQ(headEnd.log.Count({.command = 0xE6, .slot = kSlot.slot}), 1);
}

// Each pass asks again about the other type; taking it over ends the test and the window.
TEST_F(Twin, TheEnduranceTestAsksAgainAfterADeclinedTakeOver) {
    Plan(113);
    AddCard(kSlot, 112);
    card.cardType = 113;
    settings.enduranceTestMode = true;
    prompter.answers = {Answer::No, Answer::No, Answer::Yes};
    Click(Open(), "read");
    EXPECT_EQ(prompter.Count("card type are not equal!"), 3);
    EXPECT_EQ(headEnd.log.Count({.command = 0xE6, .slot = kSlot.slot}), 1);
    EXPECT_EQ(headEnd.log.Count({.command = 0x00, .slot = kSlot.slot}), 0);
    EXPECT_EQ(card.cardType, 112);
    EXPECT_FALSE(window->isVisible());
}

// A one-channel card passes 70 and 35, where a twin reads and writes channel B's filter; the bar steps
// after 55 only when the output services were written (for a cable NIT).
TEST_F(Twin, TheBarMarksEachStepOfReadAndProgram) {
    Plan(98);
    Open();
    EXPECT_THAT(BarPositionsOf("read"), ElementsAre(10, 20, 30, 60, 70, 80, 90, 100, 0));
    EXPECT_THAT(BarPositionsOf("program"), ElementsAre(5, 10, 30, 35, 40, 55, 85, 90, 100, 0));
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    project.projectData.nitFlags.Set(NitFlag::Dynamic);
    EXPECT_THAT(BarPositionsOf("program"), ElementsAre(5, 10, 30, 35, 40, 55, 56, 85, 90, 100, 0));
}

TEST_F(Twin, AHardwareFaultOffersItsDetailsOnBothPages) {
    sim::Card& installed = Plan(112);
    installed.state = {0x80, 0x00, 0x81, 0x02};
    Click(Open(), "read");
    Click(On(kChannelB), "errorInfo");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("TSP-SRAM interface\nTSP: Hardware\nModulator: Wrong Software\n"));
    EXPECT_EQ(prompter.messages.back().caption, "Error info (0x81/0x02)");

    installed.state = {};
    Click(*window, "read");
    EXPECT_FALSE(Find<QWidget>(*window, "errorInfo").isVisible());
}

// A status that means nothing on the card's type gives its code and leaves message and advice as they were.
TEST_F(Twin, AStatusWithoutAMeaningKeepsTheTextsShown) {
    sim::Card& installed = Plan(120);
    installed.state = {0x02};
    Click(Open(), "read");
    EXPECT_EQ(TextOf(*window, "message"), "No Input-Signal!");
    installed.state = {0x08};
    Click(*window, "read");
    EXPECT_EQ(TextOf(*window, "errorCode"), "08");
    EXPECT_EQ(TextOf(*window, "message"), "No Input-Signal!");
    EXPECT_EQ(TextOf(*window, "advice"), "Please check the parameters and the Inputs!");
}

// A read ends in a read of the card's state, and so does programming, after the restart's waits of 3 s and
// 4 s; a failed state read fails neither. The frame before it (the group 0xA4 read, or the parameters,
// command 03) is answered T + 1.3 s late (T = 5 s), after its repeat has gone at T + 1.2 s: that old answer
// is taken for the repeat's, and the card's refusal of the repeat comes behind it, 100 ms after the repeat
// (AA 55 04 01 E7 05 0F, AA 55 04 01 03 05 F3). Before the state read goes, 20 ms after the line fell quiet,
// the user is asked about the refusal ("Communication error! (0x05)"). No fails the run, which leaves the
// project unmarked and reads no state; Yes sends the refused frame again, then reads the state, and the run
// is done.
TEST_F(Twin, NoToARefusalOfAnAnswerTakenInTheRunFailsTheRunThatEndsInAStateRead) {
    constexpr int kReadState = 0xE8;
    const struct {
        const char* button;
        sim::Match refused;
        Milliseconds stateRead;  // when the state read is about to go, the line quiet for 20 ms
    } runs[] = {
        {"read", {.group = 0xA4}, 6300ms + 20ms},
        {"program", {.command = 0x03}, 6300ms + 3s + 4s + 20ms},
    };
    for (const auto& [button, refused, stateRead] : runs) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(testing::Message() << button << (answer == Answer::Yes ? " yes" : " no"));
            Plan(98);
            Open();
            Click(*window, "read");
            Click(*window, "program");
            project.MarkSaved();
            prompter.messages.clear();
            clock.Advance(30s);
            headEnd.log.Clear();
            headEnd.Inject(sim::Fault::LateReply).DelayMs(6300).On(refused);
            headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(refused);
            prompter.answers = {answer};

            const Milliseconds begun = clock.Now();
            std::vector<Milliseconds> asked;
            prompter.onShow = [&](const Message&) { asked.push_back(clock.Now() - begun); };
            Click(*window, button);
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
            EXPECT_EQ(asked, std::vector{stateRead});
            EXPECT_EQ(headEnd.log.Count(refused), answer == Answer::Yes ? 3 : 2);
            EXPECT_EQ(headEnd.log.Count({.command = kReadState}), answer == Answer::Yes ? 1 : 0);
            EXPECT_EQ(project.IsModified(), answer == Answer::Yes);
            headEnd.ClearFaults();
            prompter.onShow = {};
        }
    }
}

TEST_F(Twin, SignalQualityIsThatOfTheChannelInFront) {
    Plan(120);
    Open();
    On(kOptionsB);
    const NextDialog measurement(
        [](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle(), "Signal quality (Tuner B)"); });
    Click(*window, "signalQuality");
}

}  // namespace
}  // namespace nexo
