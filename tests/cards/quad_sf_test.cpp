#include "cards/common/multi_standard_input_page.h"
#include "cards/quadsf/output_page.h"
#include "cards/quadsf/quad_sf_window.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(QuadSfRules, TypedOutputFrequenciesBecomeFourDigits) {
    using enum OutputFrequencyDigits;
    const struct {
        const char* text;
        OutputFrequencyDigits digits;
        std::uint16_t packed;
    } cases[] = {
        {"306,0", Tenths, 0x3060}, {"306", Tenths, 0x3060},      {"306,", Tenths, 0x3060},
        {"50,5", Tenths, 0x0505},  {"858,25", Tenths, 0x8582},   {"1000", Tenths, 0x1000},
        {"junk", Tenths, 0x0000},  {"12,5", Hundredths, 0x1250}, {"112,34", Hundredths, 0x1230},
    };
    for (const auto& [text, digits, packed] : cases)
        EXPECT_EQ(PackOutputFrequencyBcd(text, digits).Word(), packed) << text;
}

TEST(QuadSfRules, OnlyAnActiveOutputOfTheCheckingTypeIsHeldToTheBand) {
    const struct {
        CardTypeCode type;
        const char* text;
        bool active;
        int output;
        const char* refusedAs;
    } cases[] = {
        {152, "46,9", true, 0, "Ouput A"}, {152, "47,0", true, 0, nullptr},
        {152, "870,0", true, 0, nullptr},  {152, "870,1", true, 1, "Ouput B"},
        {152, "46,9", false, 0, nullptr},  {153, "46,9", true, 0, nullptr},
    };
    for (const auto& [type, text, active, output, refusedAs] : cases) {
        const std::optional<quadsf::Refusal> refusal =
            quadsf::CheckOutputFrequency(type, text, active, output);
        EXPECT_EQ(refusal.has_value(), refusedAs != nullptr) << text;
        if (refusal && refusedAs) {
            EXPECT_EQ(refusal->caption, refusedAs);
            EXPECT_EQ(refusal->text,
                      "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz");
        }
    }
}

TEST(QuadSfRules, TheSecondOutputLiesOneGridAboveAndTakesItsChannelFromThePlan) {
    const ChannelPlan plan = ChannelPlan::BuiltIn();
    Settings coarse;
    Settings fine;
    fine.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters);

    const QString above = quadsf::FrequencyAbove("306,0", quadsf::ChannelGridMHz(coarse, 149, 3));
    EXPECT_EQ(above, "314,0");
    const std::optional<int> channel = quadsf::ChannelWithCentreText(plan, above);
    ASSERT_TRUE(channel);
    EXPECT_EQ(plan.channelTable[*channel].altName.Text(), "S 22");

    // The fine list's 8,25 counts as 8.2, which lies on no channel.
    const QString fineAbove = quadsf::FrequencyAbove("306,0", quadsf::ChannelGridMHz(fine, 149, 2));
    EXPECT_EQ(fineAbove, "314,2");
    EXPECT_FALSE(quadsf::ChannelWithCentreText(plan, fineAbove));
    EXPECT_EQ(quadsf::ChannelGridMHz(fine, 149, -1), 8.2);
    EXPECT_EQ(quadsf::ChannelGridMHz(coarse, 151, 0), 8.0);  // whatever the list holds
}

TEST(QuadSfRules, StatusCodesCombineTheStateBytes) {
    const struct {
        Byte state;
        Byte aux;
        Byte output;
        Byte inputCode;
        Byte outputCode;
    } cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0x00}, {0x02, 0x00, 0x10, 0x02, 0x01}, {0x00, 0x01, 0x01, 0x20, 0x80},
        {0x00, 0x02, 0x11, 0x08, 0x81}, {0xDD, 0x00, 0xEE, 0x00, 0x00},
    };
    for (const auto& [state, aux, output, inputCode, outputCode] : cases) {
        SlotStatus status;
        status.channelStatus[1] = state;
        status.tsAuxState[1] = aux;
        status.tsOutputState[1] = output;
        EXPECT_EQ(quadsf::InputStatusCode(status, 1), inputCode) << int(state) << " " << int(aux);
        EXPECT_EQ(quadsf::OutputStatusCode(status, 1), outputCode) << int(output);
    }
}

class QuadSf : public CardWindowFixture {
protected:
    Karte_Quad_SF_Sheet& Open(CardTypeCode type) {
        AddCard(kSlot, type);
        OpenWindow<Karte_Quad_SF_Sheet>();
        return static_cast<Karte_Quad_SF_Sheet&>(*window);
    }

    QWidget& OutputPage() { return On(1); }

    QStringList TabTitles() const {
        auto& pages = Find<QTabWidget>(*window, "pages");
        QStringList titles;
        for (int i = 0; i < pages.count(); ++i)
            titles << pages.tabText(i);
        return titles;
    }

    bool Shown(const QString& name) { return FindWidget(*window, name).isVisibleTo(window.get()); }

    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(QuadSf, EachTypeGetsItsInputPageAndItsOutputLayout) {
    const struct {
        CardTypeCode type;
        const char* inputPage;
        QStringList titles;
        bool gridShown;
        bool rfFilterA;
        bool rfFilterB;
    } cases[] = {
        {149, "Input parameter", {"Output A1", "Output A2", "Output B1", "Output B2"}, true, true, true},
        {195, "Input parameter", {"Output A1", "Output A2", "Output B1", "Output B2"}, true, false, false},
        {151, "Input parameter", {"Output A1", "Output A2", "Output A3", "Output A4"}, false, false, false},
        {152, "Input parameter", {"Output A", "Output B"}, true, false, false},
        {155, "Input Parameter", {"Output A", "Output B"}, true, true, false},
    };
    for (const auto& [type, inputPage, titles, gridShown, rfFilterA, rfFilterB] : cases) {
        SCOPED_TRACE(type);
        Open(type);
        EXPECT_THAT(TabTitles(), ElementsAre(inputPage, "Output parameter"));
        OutputPage();
        QStringList shownTitles;
        for (const char* output : {"outputA1", "outputA2", "outputB1", "outputB2"}) {
            if (Shown(output))
                shownTitles << Find<QGroupBox>(*window, output).title();
        }
        EXPECT_EQ(shownTitles, titles);
        EXPECT_EQ(Shown("channelGridA"), gridShown);
        EXPECT_EQ(Shown("rfFilterA"), rfFilterA);
        EXPECT_EQ(Shown("rfFilterB"), rfFilterB);
        EXPECT_EQ(Find<QComboBox>(*window, "outputChannelA1").isEnabled(), titles.size() == 4);
        window.reset();
    }
}

TEST_F(QuadSf, ChoosingAChannelSetsTheFrequencyAndThePairFollowsOnItsGrid) {
    Open(149);
    OutputPage();
    Choose(*window, "outputChannelA1", "S 21");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA1"), "306,0");
    EXPECT_FALSE(Find<QLineEdit>(*window, "outputFrequencyA1").isEnabled());
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "314,0");
    EXPECT_EQ(TextOf(*window, "outputChannelA2"), "S 22");

    Choose(*window, "channelGridA", "2,00");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "308,0");
    EXPECT_EQ(TextOf(*window, "outputChannelA2"), "free ");

    Choose(*window, "outputChannelA1", "free ");
    EXPECT_TRUE(Find<QLineEdit>(*window, "outputFrequencyA1").isEnabled());
    EXPECT_EQ(TextOf(*window, "outputFrequencyA1"), "306,0");

    Click(*window, "close");
    EXPECT_EQ(card.outputFrequencyA.Word(), 0x3060);
    EXPECT_EQ(card.outputFrequencyB.Word(), 0x3080);
    EXPECT_EQ(card.channelNameA.Text(), "S 21");
    EXPECT_EQ(card.modulationA.Field(ModulationField::SpacingClass), 0);  // the 2 MHz item
}

TEST_F(QuadSf, OnTheFixedRasterEveryOutputLiesEightMegahertzAboveTheOneBefore) {
    Open(151);
    OutputPage();
    Choose(*window, "outputChannelA1", "free ");
    Type(*window, "outputFrequencyA1", "306,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "314,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyB1"), "322,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyB2"), "330,0");

    Click(*window, "close");
    EXPECT_EQ(stream.extensionOutput[3].frequency.Word(), 0x3300);
}

TEST_F(QuadSf, TheRfFiltersAreStoredInBothRecords) {
    Open(149);
    OutputPage();
    Choose(*window, "rfFilterA", "No");
    Choose(*window, "rfFilterB", "Yes");
    Click(*window, "close");

    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::RfFilterOff));
    for (const int output : {0, 1, 2, 3})
        EXPECT_EQ(stream.output[output].flags.Has(OutputFlag::RfFilter), output >= 2) << output;
}

TEST_F(QuadSf, ACardWithoutRfFilterHasItOffInEveryRecord) {
    Open(150);
    for (const int output : {0, 1, 2, 3})
        stream.output[output].flags.Set(OutputFlag::RfFilter);
    OutputPage();
    Click(*window,
          "active"
          "A1");
    Click(*window, "close");

    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::RfFilterOff));
    for (const int output : {0, 1, 2, 3})
        EXPECT_FALSE(stream.output[output].flags.Has(OutputFlag::RfFilter)) << output;
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_FALSE(stream.output[0].flags.Has(OutputFlag::Active));
}

TEST_F(QuadSf, AnOutputFrequencyOutsideTheBandKeepsTheWindowOpenAndSendsNothing) {
    Open(152);
    card.channelNameA.SetBytes(kFreeChannel);
    window->findChild<Karte_Quad_SF_Output*>()->Load();
    OutputPage();
    Type(*window, "outputFrequencyA1", "46,9");
    headEnd.log.Clear();
    Click(*window, "program");
    Click(*window, "close");

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz",
                            "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"));
    EXPECT_EQ(prompter.messages.front().caption, "Ouput A");
    EXPECT_EQ(headEnd.log.Count(), 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(QuadSf, OpeningForgetsTheStreamsLastReceived) {
    AddCard(kSlot, 192);
    for (ReceivedIdsRecord& ids : stream.receivedIds)
        ids = {.spare = {}, .tsId = 1079, .onId = 1};
    OpenWindow<Karte_Quad_SF_Sheet>();
    for (const ReceivedIdsRecord& ids : stream.receivedIds)
        EXPECT_EQ(ids.tsId + ids.onId, 0);
}

TEST_F(QuadSf, TheLogbookIsOfferedOnlyWhileTracingOnTheCardsThatKeepOne) {
    const struct {
        CardTypeCode type;
        bool tracing;
        bool offered;
    } cases[] = {{149, false, false}, {149, true, true}, {156, true, true}, {192, true, false}};
    for (const auto& [type, tracing, offered] : cases) {
        link.traceLogEnabled = tracing;
        Open(type);
        EXPECT_EQ(window->findChild<QPushButton*>("logbook") != nullptr, offered) << type;
        window.reset();
    }
}

TEST_F(QuadSf, RestartingByTableWaitsFifteenSecondsAndSaysSo) {
    sim::Card& installed = AddCard(kSlot, 192);
    OpenWindow<Karte_Quad_SF_Sheet>();
    project.MarkSaved();
    const Milliseconds start = clock.Now();
    Click(*window, "reset");

    EXPECT_EQ(installed.restarts, 1);
    EXPECT_GE(clock.Now() - start, 15s);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The card was restarted!"));
    EXPECT_FALSE(project.IsModified());
}

TEST_F(QuadSf, ARefusedRestartShowsNoSuccess) {
    AddCard(kSlot, 195);
    OpenWindow<Karte_Quad_SF_Sheet>();
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kTableBlock}).Always();
    Click(*window, "reset");
    EXPECT_EQ(prompter.Count("The card was restarted!"), 0);
}

TEST_F(QuadSf, ProgrammingWaitsForTheUsedInputsToReceive) {
    const auto programmingTime = [this](bool signal) {
        sim::Card& installed = AddCard(kSlot, 149);
        installed.inputs[1].signal = signal;
        installed.inputs[2].signal = false;  // not used
        OpenWindow<Karte_Quad_SF_Sheet>();
        stream.inputFlags = {};
        stream.inputFlags[1].Set(InputFlag::Active);
        const Milliseconds start = clock.Now();
        Click(*window, "program");
        window.reset();
        return clock.Now() - start;
    };
    const Milliseconds withSignal = programmingTime(true);
    stream.inputFlags[1].Set(InputFlag::Active);
    const Milliseconds withoutSignal = programmingTime(false);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_GE(withoutSignal - withSignal, 7 * 1500ms);
    EXPECT_LT(withoutSignal - withSignal, 8 * 1500ms);
}

TEST_F(QuadSf, MultiStandardInputsThatAreOnGetADefaultName) {
    AddCard(kSlot, 154);
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    OpenWindow<Karte_Quad_SF_Sheet>();
    Click(*window, "close");
    EXPECT_EQ(card.programNameA.Text(), "TP_1_1_A");
    EXPECT_TRUE(card.programNameB.IsEmpty());
}

}  // namespace
}  // namespace nexo
