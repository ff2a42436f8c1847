/*
 * Checks the quad SF card's rules as plain functions first, then its window and input pages as a
 * user drives them against a simulated card. Window tests put a card in a slot, prepare the
 * project records, open the window, act on widgets by object name, and compare texts, prompts,
 * stored records or the tables sent. The records are shared between test and window: the window
 * reads them when it loads and writes them when it stores, so preparation belongs before opening
 * or needs a fresh Load. Closing and programming both store the pages, and a refused value keeps
 * the window open. The fixtures build on one another, adding activated inputs, a preset input
 * standard, or raw byte access to records and tables.
 */
#include <QProgressBar>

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

// The text is read with a decimal comma and packed one decimal digit per nibble, without rounding.
// With Tenths, 306,0 becomes 0x3060 and 858,25 loses its last digit to become 0x8582. With
// Hundredths, 12,5 fills up to 0x1250. Text that is no number packs to zero instead of failing.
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

// Both ends of the band are allowed: 47,0 and 870,0 pass. The check looks at the value as typed,
// before it is cut to tenths, so 870,04 is refused although it would pack to the same four digits
// as 870,0. An inactive output passes, and so does type 153 with the same 46,9 that type 152
// refuses.
TEST(QuadSfRules, OnlyAnActiveOutputOfTheCheckingTypeIsHeldToTheBand) {
    const struct {
        CardTypeCode type;
        const char* text;
        bool active;
        int output;
        const char* refusedAs;
    } cases[] = {
        {152, "46,9", true, 0, "Ouput A"},  {152, "47,0", true, 0, nullptr},
        {152, "870,0", true, 0, nullptr},   {152, "870,1", true, 1, "Ouput B"},
        {152, "46,9", false, 0, nullptr},   {153, "46,9", true, 0, nullptr},
        {152, "46,95", true, 0, "Ouput A"}, {152, "870,04", true, 1, "Ouput B"},
    };
    for (const auto& [type, text, active, output, refusedAs] : cases) {
        const std::optional<quadsf::Refusal> refusal =
            quadsf::ValidateOutputFrequency(type, text, active, output);
        EXPECT_EQ(refusal.has_value(), refusedAs != nullptr) << text;
        // The line above already reports a refusal that is missing or unexpected. This guard keeps
        // such a mismatch from dereferencing an empty optional or comparing with a null caption.
        if (refusal && refusedAs) {
            EXPECT_EQ(refusal->caption, refusedAs);
            EXPECT_EQ(refusal->text,
                      "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz");
        }
    }
}

// Follows the two steps behind a paired output: add the grid to the lower frequency, then look the
// sum up among the channel centres. The DifferentOutputParameters flag decides which list the grid
// index refers to: index 3 of the coarse list gives 8,0 and index 2 of the fine list gives 8,2.
TEST(QuadSfRules, TheSecondOutputLiesOneGridAboveAndTakesItsChannelFromThePlan) {
    const ChannelPlan plan = ChannelPlan::BuiltIn();
    Settings coarse;
    Settings fine;
    fine.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters);

    // 306,0 plus 8,0 gives 314,0, which the built-in plan has as the centre of S 22.
    const QString above = quadsf::FrequencyAbove("306,0", quadsf::ChannelGridMHz(coarse, 149, 3));
    EXPECT_EQ(above, "314,0");
    const std::optional<int> channel = quadsf::ChannelWithCentreText(plan, above);
    ASSERT_TRUE(channel);
    EXPECT_EQ(plan.channelTable[*channel].altName.Text(), "S 22");

    // The fine list's 8,25 counts as 8.2, which lies on no channel.
    const QString fineAbove = quadsf::FrequencyAbove("306,0", quadsf::ChannelGridMHz(fine, 149, 2));
    EXPECT_EQ(fineAbove, "314,2");
    EXPECT_FALSE(quadsf::ChannelWithCentreText(plan, fineAbove));
    // An index of -1, nothing chosen, must still give a usable step, here 8,2 on the fine list.
    EXPECT_EQ(quadsf::ChannelGridMHz(fine, 149, -1), 8.2);
    EXPECT_EQ(quadsf::ChannelGridMHz(coarse, 151, 0), 8.0);  // whatever the list holds
}

// The input code merges two reported bytes and the output code translates a third. State 0x02
// passes through, while auxiliary 0x01 becomes 0x20 and 0x02 becomes 0x08. Output bit 0x10 becomes
// 0x01 and bit 0x01 becomes 0x80, so 0x11 gives 0x81. The values 0xDD and 0xEE contain none of
// these bits and give 0.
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
        // The bytes go into index 1 and the other entries stay at their defaults, so a function
        // that ignored its index argument would fail here.
        SlotStatus status;
        status.channelStatus[1] = state;
        status.tsAuxState[1] = aux;
        status.tsOutputState[1] = output;
        // The casts make a failure print numbers, since a byte-sized integer would be streamed as
        // a character.
        EXPECT_EQ(quadsf::InputStatusCode(status, 1), inputCode) << int(state) << " " << int(aux);
        EXPECT_EQ(quadsf::OutputStatusCode(status, 1), outputCode) << int(output);
    }
}

// Common ground for the window tests. Tests that must prepare the simulated card or the records
// before the window loads them call AddCard and OpenWindow themselves instead of Open.
class QuadSf : public CardWindowFixture {
protected:
    // The cast is unchecked and relies on OpenWindow having just put a window of this very type
    // into the member.
    Karte_Quad_SF_Sheet& Open(CardTypeCode type) {
        AddCard(kSlot, type);
        OpenWindow<Karte_Quad_SF_Sheet>();
        return static_cast<Karte_Quad_SF_Sheet&>(*window);
    }

    // Turns to the second tab and returns its page. Many tests call it just for the turn, because
    // visibility checks depend on the current tab.
    QWidget& OutputPage() { return On(1); }

    // Reads the tabs in display order, so a comparison with its result covers both the set of
    // pages and their sequence.
    QStringList TabTitles() const {
        auto& pages = Find<QTabWidget>(*window, "pages");
        QStringList titles;
        for (int i = 0; i < pages.count(); ++i)
            titles << pages.tabText(i);
        return titles;
    }

    // Asks whether the widget would show if the window did, so the window itself need not be on
    // screen. A widget on a tab that is not current counts as hidden, so turn to its page first.
    bool Shown(const QString& name) { return FindWidget(*window, name).isVisibleTo(window.get()); }

    // Refers to the project's own record, not a copy: a test writes here before opening to preset
    // the window, and reads here after closing to see what was stored.
    CardStreamRecord& stream = project.Stream(kSlot);
};

// The same four group boxes serve all the layouts and only their titles and visibility change. On
// type 151 the boxes named outputB1 and outputB2 are titled Output A3 and Output A4, so an object
// name does not tell what the user reads.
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
        QStringList pages{inputPage, "Output parameter", "SI-/PSI-Configuration"};
        // Type 195 has one page more than the other types in the table, and it comes last.
        if (type == 195)
            pages << "Online-Routing";
        EXPECT_EQ(TabTitles(), pages);
        // Called for its side effect: without turning to the page, every Shown below would be
        // false.
        OutputPage();
        QStringList shownTitles;
        // The boxes are visited in a fixed order and hidden ones are skipped, so the list of
        // titles also proves the order on cards with two outputs.
        for (const char* output : {"outputA1", "outputA2", "outputB1", "outputB2"}) {
            if (Shown(output))
                shownTitles << Find<QGroupBox>(*window, output).title();
        }
        EXPECT_EQ(shownTitles, titles);
        EXPECT_EQ(Shown("channelGridA"), gridShown);
        EXPECT_EQ(Shown("rfFilterA"), rfFilterA);
        EXPECT_EQ(Shown("rfFilterB"), rfFilterB);
        EXPECT_EQ(Find<QComboBox>(*window, "outputChannelA1").isEnabled(), titles.size() == 4);
        Snapshot(*window, QString("quad_sf_outputs_%1").arg(type));
        // The window goes before the next row puts another card type into the same slot.
        window.reset();
    }
}

// Covers the whole chain: channel sets frequency, frequency plus grid sets the second output, and
// that frequency selects the second channel. 306,0 plus 8,0 lands on S 22, whereas 306,0 plus 2,0
// is 308,0, which is no channel's centre and therefore shows as free.
TEST_F(QuadSf, ChoosingAChannelSetsTheFrequencyAndThePairFollowsOnItsGrid) {
    Open(149);
    OutputPage();
    Choose(*window, "outputChannelA1", "S 21");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA1"), "306,0");
    // A chosen channel dictates the frequency, so its line is locked until the free item is
    // selected.
    EXPECT_FALSE(Find<QLineEdit>(*window, "outputFrequencyA1").isEnabled());
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "314,0");
    EXPECT_EQ(TextOf(*window, "outputChannelA2"), "S 22");

    Choose(*window, "channelGridA", "2,00");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "308,0");
    EXPECT_EQ(TextOf(*window, "outputChannelA2"), "free ");

    // Going back to free unlocks the line but leaves 306,0 in it. The trailing blank is part of
    // the item's text and has to be matched.
    Choose(*window, "outputChannelA1", "free ");
    EXPECT_TRUE(Find<QLineEdit>(*window, "outputFrequencyA1").isEnabled());
    EXPECT_EQ(TextOf(*window, "outputFrequencyA1"), "306,0");

    Click(*window, "close");
    // Frequencies are stored in tenths of a MHz with one digit per nibble, so 306,0 is 0x3060 and
    // 308,0 is 0x3080.
    EXPECT_EQ(card.outputFrequencyA.Word(), 0x3060);
    EXPECT_EQ(card.outputFrequencyB.Word(), 0x3080);
    // The box was last set to free, yet S 21 is stored: the frequency left in the line is still
    // the one of that channel.
    EXPECT_EQ(card.channelNameA.Text(), "S 21");
    EXPECT_EQ(card.modulationA.Field(ModulationField::SpacingClass), 0);  // the 2 MHz item
}

// Type 151 has no grid to choose, so one typed frequency determines the other three: 306,0, then
// 314,0, 322,0 and 330,0. A2, B1 and B2 follow without being touched.
TEST_F(QuadSf, OnTheFixedRasterEveryOutputLiesEightMegahertzAboveTheOneBefore) {
    Open(151);
    OutputPage();
    Choose(*window, "outputChannelA1", "free ");
    Type(*window, "outputFrequencyA1", "306,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA2"), "314,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyB1"), "322,0");
    EXPECT_EQ(TextOf(*window, "outputFrequencyB2"), "330,0");

    Click(*window, "close");
    // Index 3 is the fourth output, and 330,0 is stored as 0x3300.
    EXPECT_EQ(stream.extensionOutput[3].frequency.Word(), 0x3300);
}

// The same choice is kept twice with opposite meaning: the card record has a bit for the filter
// being off, the stream record a bit for it being on. Both have to change together.
TEST_F(QuadSf, TheRfFiltersAreStoredInBothRecords) {
    Open(149);
    OutputPage();
    Choose(*window, "rfFilterA", "No");
    Choose(*window, "rfFilterB", "Yes");
    Click(*window, "close");

    // flagsA and flagsB belong to outputs A1 and A2, which share filter A. That is why both are
    // off here although filter B was set to Yes.
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::RfFilterOff));
    for (const int output : {0, 1, 2, 3})
        EXPECT_EQ(stream.output[output].flags.Has(OutputFlag::RfFilter), output >= 2) << output;
}

// The filter bits are set on purpose after opening, so their absence at the end shows that storing
// clears them on a type without a filter, even for outputs nobody touched.
TEST_F(QuadSf, ACardWithoutRfFilterHasItOffInEveryRecord) {
    Open(150);
    for (const int output : {0, 1, 2, 3})
        stream.output[output].flags.Set(OutputFlag::RfFilter);
    OutputPage();
    // The adjacent literals join to the single object name activeA1.
    Click(*window,
          "active"
          "A1");
    Click(*window, "close");

    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::RfFilterOff));
    for (const int output : {0, 1, 2, 3})
        EXPECT_FALSE(stream.output[output].flags.Has(OutputFlag::RfFilter)) << output;
    // Here too the records are opposites: the card record marks an output that is off, the stream
    // record one that is active.
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_FALSE(stream.output[0].flags.Has(OutputFlag::Active));
}

TEST_F(QuadSf, AnOutputFrequencyOutsideTheBandKeepsTheWindowOpenAndSendsNothing) {
    Open(152);
    // The free channel leaves the frequency line open for typing. The record changes after the
    // window has loaded, so the output page must load again to take it up.
    card.channelNameA.SetBytes(kFreeChannel);
    window->findChild<Karte_Quad_SF_Output*>()->Load();
    OutputPage();
    Type(*window, "outputFrequencyA1", "46,9");
    // Clears what opening put into the log, so the count of 0 below speaks for Program and Close
    // alone.
    headEnd.log.Clear();
    std::vector<std::pair<QString, int>> shownAtMessage;
    // Status and progress are captured at the moment the message appears, because they move on
    // afterwards and could not be told apart at the end of the test.
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(*window, "status"),
                                    Find<QProgressBar>(*window, "progress").value());
    };
    Click(*window, "program");
    Click(*window, "close");
    // The hook holds a reference to a local vector, while the prompter belongs to the fixture and
    // outlives it. It is detached before the vector goes out of scope.
    prompter.onShow = nullptr;

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz",
                            "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"));
    EXPECT_EQ(prompter.messages.front().caption, "Ouput A");
    // Programming says so before it stores the pages; the refusal of Close comes over an empty status.
    EXPECT_THAT(shownAtMessage, ElementsAre(std::pair<QString, int>("Programming the card parameters...", 5),
                                            std::pair<QString, int>("", 0)));
    EXPECT_EQ(TextOf(*window, "outputFrequencyA1"), "46,9");
    EXPECT_EQ(headEnd.log.Count(), 0);
    EXPECT_TRUE(window->isVisible());
}

// Only what is typed is held to the band: a card that reported 30,0 MHz on its active output A is looked
// at, closed and programmed from any page without a word, and gets its frequency back.
TEST_F(QuadSf, AnOutputFrequencyThatTheCardReportedOutsideTheBandIsSentBack) {
    sim::Card& installed = AddCard(kSlot, 152);
    // The value is in tenths of a MHz, so 300 stands for 30,0 MHz, below the 47,0 that a typed
    // value must reach.
    installed.SetBcd(17, 300);  // output A
    OpenWindow<Karte_Quad_SF_Sheet>();
    Click(*window, "read");
    // Without an active output the band would not apply at all and the rest of the test would
    // prove nothing.
    ASSERT_TRUE(Find<QCheckBox>(*window, "activeA1").isChecked());
    VisitEveryPageAndClose();

    const int pages = Find<QTabWidget>(*window, "pages").count();
    for (int page = 0; page < pages; ++page) {
        OpenWindow<Karte_Quad_SF_Sheet>();
        On(page);
        // Puts 474,0 MHz on the card before each run, so that finding 30,0 again can only come
        // from the programming that follows.
        installed.SetBcd(17, 4740);
        Click(*window, "program");
        EXPECT_THAT(prompter.Shown(), IsEmpty()) << page;
        // The digits 0300 lie low byte first: 0x00 in parameter 17 and 0x03 in parameter 18.
        EXPECT_EQ(installed.Parameter(17), 0x00) << page;
        EXPECT_EQ(installed.Parameter(18), 0x03) << page;
    }
}

// The simulated card counts inputs and outputs from 0 while the widgets are named by pair: index 1
// is A2, index 2 is B1 and index 3 is B2. Faults are spread over different positions so that a
// mix-up of indexes shows.
TEST_F(QuadSf, TheStatusLinesTellWhatTheCardReported) {
    sim::Card& installed = AddCard(kSlot, 192);
    installed.inputs[1].signal = false;
    installed.auxStates[2] = 0x02;  // locked on the wrong stream
    installed.outputStates[3] = 0x01;
    installed.errorInfo = {0x00, 0x01, 0x00, 0x00};  // a demodulator
    OpenWindow<Karte_Quad_SF_Sheet>();
    // Nothing has been read yet, so the line stays empty instead of claiming a good or bad input.
    EXPECT_EQ(TextOf(*window, "inputStatusA2"), "");
    Click(*window, "read");

    EXPECT_EQ(TextOf(*window, "inputStatusA1"), "OK");
    EXPECT_EQ(TextOf(*window, "inputStatusA2"), "No Input-Signal!");
    // Bold type marks a fault. The good input is checked as well, so that a line which is bold all
    // the time would not pass.
    EXPECT_TRUE(Find<QLabel>(*window, "inputStatusA2").font().bold());
    EXPECT_FALSE(Find<QLabel>(*window, "inputStatusA1").font().bold());
    EXPECT_EQ(TextOf(*window, "inputStatusB1"), "Locked on wrong TS!");
    EXPECT_TRUE(Shown("errorInfo"));
    OutputPage();
    // Output state 0x01 is reported as code 0x80, the same translation that the status code rule
    // makes.
    EXPECT_TRUE(TextOf(*window, "statusB2").startsWith(" (0x80) -> "))
        << TextOf(*window, "statusB2").toStdString();
    EXPECT_FALSE(Shown("errorInfo"));  // the board reports no fault
}

TEST_F(QuadSf, OpeningForgetsTheStreamsLastReceived) {
    AddCard(kSlot, 192);
    // Fills in identifiers before opening, since zeros that were there from the start would prove
    // nothing.
    for (ReceivedIdsRecord& ids : stream.receivedIds)
        ids = {.spare = {}, .tsId = 1079, .onId = 1};
    OpenWindow<Karte_Quad_SF_Sheet>();
    for (const ReceivedIdsRecord& ids : stream.receivedIds)
        EXPECT_EQ(ids.tsId + ids.onId, 0);
}

// Tracing alone is not enough, as type 192 shows, and neither is the card type, as type 149 shows
// without tracing.
TEST_F(QuadSf, TheLogbookIsOfferedOnlyWhileTracingOnTheCardsThatKeepOne) {
    const struct {
        CardTypeCode type;
        bool tracing;
        bool offered;
    } cases[] = {{149, false, false}, {149, true, true}, {156, true, true}, {192, true, false}};
    for (const auto& [type, tracing, offered] : cases) {
        // Tracing has to be set before the window is built, because that is when the button is
        // created or left out. The check is for its existence, not its visibility.
        link.traceLogEnabled = tracing;
        Open(type);
        EXPECT_EQ(window->findChild<QPushButton*>("logbook") != nullptr, offered) << type;
        window.reset();
    }
}

// The wait is part of the action: the click returns after at least fifteen seconds on the
// fixture's clock, with one restart counted on the card and a single message shown.
TEST_F(QuadSf, RestartingByTableWaitsFifteenSecondsAndSaysSo) {
    sim::Card& installed = AddCard(kSlot, 192);
    OpenWindow<Karte_Quad_SF_Sheet>();
    // Marks the project saved after opening, so that a modification found at the end could only
    // come from the restart.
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
    // Refuses every table block, so that a repeated attempt cannot succeed either. The fault is
    // set after opening, to strike the restart alone.
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kTableBlock}).Always();
    Click(*window, "reset");
    EXPECT_EQ(prompter.Count("The card was restarted!"), 0);
}

TEST_F(QuadSf, ProgrammingShowsItsProgressFromBeforeTheUnitIsIdentified) {
    AddCard(kSlot, 149);
    OpenWindow<Karte_Quad_SF_Sheet>();
    std::vector<int> positions;
    // Connected before the click so that the first step is caught. The bar signals only real
    // changes, so a value set twice in a row appears once.
    QObject::connect(window->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                     [&](int value) { positions.push_back(value); });
    Click(*window, "program");
    // Stops the test before the iterator arithmetic below would run outside a short vector. Seven
    // is the sum of the three leading and the four trailing steps compared.
    ASSERT_GE(positions.size(), 7u);
    EXPECT_THAT(std::vector(positions.begin(), positions.begin() + 3), ElementsAre(5, 10, 20));
    // After 100 the bar returns to 0, ready for the next run.
    EXPECT_THAT(std::vector(positions.end() - 4, positions.end()), ElementsAre(85, 90, 100, 0));
}

// After programming the input and output pages keep what the user typed; the card has its value.
TEST_F(QuadSf, ProgrammingLeavesTheTextsAsTyped) {
    Open(149);
    // The text 6,9 is deliberately shorter than the 6,900 that the page writes itself, so a reload
    // of the page after programming would show up as a change.
    Type(OutputPage(), "outputSymbolRateA1", "6,9");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(*window, "outputSymbolRateA1"), "6,9");
    EXPECT_EQ(project.Card(kSlot).outputSymbolRateA.Word(), 0x6900);
}

// Measures two runs that differ only in the signal of a used input. The difference must lie from
// 10,5 up to but not including 12 seconds, that is seven waits of 1,5 seconds and a remainder
// shorter than one more.
TEST_F(QuadSf, ProgrammingWaitsForTheUsedInputsToReceive) {
    // Each call starts afresh with a card and a window in the same slot and returns the time on
    // the fixture's clock from the click until the window is gone.
    const auto programmingTime = [this](bool signal) {
        sim::Card& installed = AddCard(kSlot, 149);
        installed.inputs[1].signal = signal;
        installed.inputs[2].signal = false;  // not used
        OpenWindow<Karte_Quad_SF_Sheet>();
        // Clears all inputs and activates just the second. The third has no signal in either run,
        // so waiting for it would spoil both measurements.
        stream.inputFlags = {};
        stream.inputFlags[1].Set(InputFlag::Active);
        const Milliseconds start = clock.Now();
        Click(*window, "program");
        window.reset();
        return clock.Now() - start;
    };
    programmingTime(true);  // by now the link knows that the line sends each reply once
    stream.inputFlags[1].Set(InputFlag::Active);
    const Milliseconds withSignal = programmingTime(true);
    stream.inputFlags[1].Set(InputFlag::Active);
    const Milliseconds withoutSignal = programmingTime(false);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_GE(withoutSignal - withSignal, 7 * 1500ms);
    EXPECT_LT(withoutSignal - withSignal, 8 * 1500ms);
}

// The default name goes only to an input that is on. Input B is switched off before the window
// opens, and its empty name stays empty.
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

namespace nexo {
namespace {

// Every channel's frontend is on, so that its controls can be used.
class QuadSfInputs : public QuadSf {
protected:
    // Hides the Open of the base fixture. The inputs are activated between adding the card and
    // opening the window, because the window takes the enabled state of its controls from the
    // flags it loads.
    Karte_Quad_SF_Sheet& Open(CardTypeCode type) {
        AddCard(kSlot, type);
        ActivateAll();
        OpenWindow<Karte_Quad_SF_Sheet>();
        return static_cast<Karte_Quad_SF_Sheet&>(*window);
    }

    void ActivateAll() {
        for (Flags<InputFlag>& flags : stream.inputFlags)
            flags.Set(InputFlag::Active);
    }

    // The card input lists offer SAT inputs that have a name, so this decides how long they get.
    // Numbers count from 1 in the names and from 0 in the records, and all get the same band,
    // hence item texts such as "Sat 1 - horz./ High".
    void NameSatInputs(int count) {
        AddUnit();
        for (int input = 0; input < count; ++input) {
            SatInputRecord& record = project.baseUnits[0].satInput[input];
            record.satelliteName.Set(QString("Sat %1").arg(input + 1));
            record.bandCode = BandCode::HorizontalHigh;
        }
    }

    // The fourth channel, named B2 among the widgets, is called Input D in this question.
    const QString kQuestion = "All PID-Filter for Input D will be deleted!";
};

// Sixteen named inputs plus the open item make 17 entries, eight make 9. The unit's configuration
// bit lifts the limit for the lower card inputs.
TEST_F(QuadSfInputs, TheLowerCardInputsReachOnlyTheFirstEightSatInputsWithoutTheSwitch) {
    NameSatInputs(16);
    Open(149);
    EXPECT_EQ(ItemsOf(*window, "cardInput1").size(), 17);
    EXPECT_EQ(ItemsOf(*window, "cardInput2").size(), 17);
    EXPECT_EQ(ItemsOf(*window, "cardInput3").size(), 9);
    EXPECT_EQ(ItemsOf(*window, "cardInput4").at(1), "Sat 1 - horz./ High");
    // The window is rebuilt after the unit's configuration changes, and its lists are then read
    // from the new state.
    window.reset();

    project.baseUnits[0].configBits.Set(UnitConfig::NoSatInputSwitch);
    OpenWindow<Karte_Quad_SF_Sheet>();
    EXPECT_EQ(ItemsOf(*window, "cardInput4").size(), 17);
}

// Opened and closed without an edit: a SAT input that the list lacks shows "open", and is stored so.
TEST_F(QuadSfInputs, ACardInputThatTheListLacksShowsOpenAndIsStoredSo) {
    NameSatInputs(4);
    const struct {
        std::uint16_t source;
        const char* shown;
        std::uint16_t stored;
        Byte inputSelectB;
    } cases[] = {
        {0x0000, "open", 0x0000, 0xFF},
        {0x0002, "Sat 2 - horz./ High", 0x0002, 0x01},
        {0x0005, "open", 0x0000, 0xFF},  // SAT input 5 has no name
        {0x8025, "open", 0x0000, 0xFF},
    };
    for (const auto& [source, shown, stored, inputSelectB] : cases) {
        SCOPED_TRACE(source);
        stream.tuning[1].source.SetRaw(source);
        Open(149);
        EXPECT_EQ(TextOf(*window, "cardInput2"), shown);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stream.tuning[1].source.Raw(), stored);
        // The card record counts SAT inputs from 0 and the stream record from 1: source 2 is
        // stored as 0x01 here, and no input as 0xFF.
        EXPECT_EQ(card.inputSelectB, inputSelectB);
        window.reset();
    }
}

TEST_F(QuadSfInputs, AChannelIsStoredAsItsFlagsWordAndTheCardInputsAsTheirSatInputs) {
    NameSatInputs(4);
    // Starts with bits set beyond the input number, so the plain 3 expected at the end shows that
    // the choice replaces the whole word.
    stream.tuning[1].source.SetRaw(0xFF01);
    stream.tuning[3].source.SetRaw(0x8022);  // SAT input 2, shown and stored as the whole word
    Open(192);
    Choose(*window, "cardInput1", "open");
    Choose(*window, "cardInput2", "Sat 3 - horz./ High");
    Choose(*window, "inputB1", "In3");
    Choose(*window, "searchModeB1", "DVB-S2");
    Click(*window, "lockOnIdsB1");
    Type(*window, "inputSymbolRateB1", "27,5");
    Type(*window, "satFrequencyB1", "1420");
    Click(*window, "close");

    EXPECT_EQ(stream.tuning[0].source.Field(InputSourceField::SatInput), 0);
    EXPECT_EQ(stream.tuning[1].source.Raw(), 3);
    EXPECT_EQ(stream.tuning[3].source.Raw(), 2);
    EXPECT_EQ(card.inputSelectA, 255);
    EXPECT_EQ(card.inputSelectB, 2);
    // The flags word put together: 0x0200 for the DVB-S2 search mode, In3 as index 2 shifted left
    // by two, 0x02 for the lock on identifiers and 0x01 for active, 0x020B in all.
    EXPECT_EQ(stream.inputFlags[2].Raw(), 0x0200 | 2 << 2 | 0x02 | 0x01);
    EXPECT_EQ(stream.extensionInput[2].symbolRate.Word(), 0x2750);
    EXPECT_EQ(stream.extensionInput[2].frequency.Word(), 0x1420);
}

// Storing goes on past a refused value. Only the frequency of A1 is left out, while the symbol
// rate of the same channel and the frequency of the last one are kept. The user sees one message
// and has one value to correct.
TEST_F(QuadSfInputs, ARefusedValueOfOneChannelLosesNoEditOfTheOthers) {
    Open(149);
    Type(*window, "satFrequencyA1", "abc");
    Type(*window, "inputSymbolRateA1", "27,5");
    Type(*window, "satFrequencyB2", "1275");
    Click(*window, "close");

    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(prompter.Shown(), ElementsAre("The entered frequency is invalid!"));
    EXPECT_EQ(card.inputFrequencyA.Word(), 0x0000);
    EXPECT_EQ(card.inputSymbolRateA.Word(), 0x2750);
    EXPECT_EQ(stream.extensionInput[3].frequency.Word(), 0x1275);
}

// With two channels, the boxes A1 and A2 stand for Channel A and Channel B. The chosen SAT input
// goes to the base unit's record, and the card input field of the flags stays 0.
TEST_F(QuadSfInputs, TheTwoChannelCardsChooseTheirSatInputsDirectly) {
    AddUnit(BaseUnitType::Lisse);
    Open(153);
    EXPECT_FALSE(Shown("channelB1"));
    EXPECT_FALSE(Shown("cardInput3"));
    EXPECT_FALSE(Shown("lockOnIdsA1"));
    EXPECT_FALSE(Find<QComboBox>(*window, "programPacketA1").isEnabled());
    EXPECT_EQ(Find<QGroupBox>(*window, "channelA2").title(), "Channel B");
    // Item 5 is chosen by position, and the same number 5 is expected in the unit's record below.
    Choose(*window, "inputA2", ItemsOf(*window, "inputA2").at(5));
    Click(*window, "close");

    EXPECT_EQ(project.baseUnits[0].SatInputOf(kSlot.slot, Channel::B), 5);
    EXPECT_EQ(stream.inputFlags[1].Field(InputFlag::CardInput), 0);
}

TEST_F(QuadSfInputs, APacketOfTheDatabaseBringsItsTuningAlong) {
    NameSatInputs(2);
    AddCard(kSlot, 149);
    // Card inputs 1 and 3 both lead to SAT input 2. The entry below names that input as 1,
    // counting from 0.
    stream.tuning[0].source.SetField(InputSourceField::SatInput, 2);
    stream.tuning[2].source.SetField(InputSourceField::SatInput, 2);
    SatProgramEntryRecord entry{.input = 1, .kind = SatProgramKind::DvbS2, .ifFrequency = 1234};
    entry.name.Set("Astra 1079");
    entry.symbolRate = 27500;
    entry.tsId = 1079;
    entry.onId = 1;
    entry.streamNames[0].Set("Das Erste");
    project.satPrograms[0] = {entry};
    card.programNameB.Set("Gone");
    ActivateAll();
    OpenWindow<Karte_Quad_SF_Sheet>();

    // A stored name that the database does not have is shown between question marks and offered
    // first, so that opening and closing cannot lose it. The marks are for display and are not
    // stored.
    EXPECT_EQ(TextOf(*window, "programPacketA2"), "?Gone?");
    EXPECT_THAT(ItemsOf(*window, "programPacketA2"), ElementsAre("?Gone?", "Astra 1079"));
    Choose(*window, "programPacketA1", "Astra 1079");
    EXPECT_EQ(TextOf(*window, "satFrequencyA1"), "1234");
    // The entry's rate is in kBd, so 27500 is shown as 27,50.
    EXPECT_EQ(TextOf(*window, "inputSymbolRateA1"), "27,50");
    EXPECT_EQ(TextOf(*window, "searchModeA1"), "DVB-S2");
    EXPECT_EQ(TextOf(*window, "inputA1"), "In3");  // the higher of two card inputs on that SAT input
    EXPECT_EQ(TextOf(*window, "tsIdA1"), "1079");
    // The stream names reach the card record as soon as the packet is chosen, before anything is
    // stored by closing.
    EXPECT_EQ(card.streamNamesA[0].Text(), "Das Erste");

    Click(*window, "close");
    EXPECT_EQ(card.programNameA.Text(), "Astra 1079");
    EXPECT_EQ(card.programNameB.Text(), "Gone");
    EXPECT_EQ(card.tsIdA, 1079);
    EXPECT_EQ(stream.tuning[0].tsId, 1079);
    EXPECT_EQ(stream.idOverride[0].tsId, 1079);  // never set, so it follows its channel
}

TEST_F(QuadSfInputs, SwitchingAChannelOffDropsItsFiltersOnlyWhenConfirmed) {
    Open(149);
    // The second index is the input, so index 3 means Input D. Entries under different first
    // indexes show that the removal goes across them all.
    stream.pidRemap[0][3].count = 2;
    stream.pidFilter[2][3] = {.flags = {}, .count = 1, .entry = {}};
    stream.pidFilter[2][3].flags.Set(FilterFlag::Drop);

    prompter.answers = {Answer::Cancel};
    // Cancelling has to put the tick back and leave the filters untouched.
    Click(*window, "frontendActiveB2");
    EXPECT_TRUE(Find<QCheckBox>(*window, "frontendActiveB2").isChecked());
    EXPECT_EQ(stream.pidRemap[0][3].count, 2);

    prompter.answers = {Answer::Ok};
    Click(*window, "frontendActiveB2");
    EXPECT_THAT(prompter.Shown(), ElementsAre(kQuestion, kQuestion));
    EXPECT_EQ(stream.pidRemap[0][3].count, 0);
    EXPECT_EQ(stream.pidFilter[2][3].count, 0);
    // The drop flag must go as well as the count, or a filter without entries would still carry
    // its old setting.
    EXPECT_FALSE(stream.pidFilter[2][3].flags.Has(FilterFlag::Drop));
    EXPECT_FALSE(Find<QLineEdit>(*window, "satFrequencyB2").isEnabled());
}

TEST_F(QuadSfInputs, IdentifiersFollowTheNumberBaseBothWays) {
    AddCard(kSlot, 149);
    card.tsIdA = 4660;
    project.hexDisplay = true;
    ActivateAll();
    OpenWindow<Karte_Quad_SF_Sheet>();
    EXPECT_EQ(TextOf(*window, "tsIdA1"), "1234");
    EXPECT_EQ(TextOf(*window, "decHexA1"), "hex.\n\nhex.");

    // Typed while the display is hexadecimal, so ABCD means 43981 and has to be converted, not
    // reinterpreted, when the base changes.
    Type(*window, "onIdA1", "ABCD");
    Type(*window, "tsIdA2", "nonsense");
    // The button of one channel switches the base for the project, and the texts of all channels
    // follow. The click is on B2 while A1 and A2 are checked.
    Click(*window, "decHexB2");
    EXPECT_FALSE(project.hexDisplay);
    EXPECT_EQ(TextOf(*window, "onIdA1"), "43981");
    EXPECT_EQ(TextOf(*window, "decHexA2"), "dec.\n\ndec.");
    // 65613 is 65536 plus 77, so 77 remains. Leading zeros do no harm.
    Type(*window, "tsIdB1", "0065613");  // of any length: the low 16 bits count
    Click(*window, "close");
    EXPECT_EQ(card.onIdA, 0xABCD);
    // Text that is not a number is stored as 0 and does not keep the window from closing.
    EXPECT_EQ(card.tsIdB, 0);
    EXPECT_EQ(project.Stream(kSlot).tuning[2].tsId, 77);
}

class QuadSfMultiStandard : public QuadSf {
protected:
    // Standard and active flag must be in the record before the window opens, since the input page
    // arranges its controls from them while loading.
    void OpenWithStandard(CardTypeCode type, InputStandardCode standard) {
        AddCard(kSlot, type);
        stream.mode.input[0].SetStandard(standard);
        stream.inputFlags[0].Set(InputFlag::Active);
        OpenWindow<Karte_Quad_SF_Sheet>();
    }

    // Takes the frequency in tenths of a MHz, so 4740 is 474,0. It has to be the exact centre of a
    // channel in the plan, because the result of the search is dereferenced unchecked.
    QString ChannelAt(int tenths) const {
        return project.channelPlan.FindByFrequency(Bcd4::FromInt(tenths), ChannelColumn::Centre)
            ->altName.Text();
    }
};

// An empty bandwidth list in the table means that the box is hidden. Type 156 is set apart: it
// shows neither channel nor symbol rate, and its standard cannot be changed.
TEST_F(QuadSfMultiStandard, TheStandardDecidesWhatAnInputShows) {
    const struct {
        CardTypeCode type;
        InputStandardCode standard;
        QStringList bandwidths;
        bool plpId;
    } cases[] = {
        {155, InputStandardCode::DvbC, {}, false},
        {155, InputStandardCode::DvbT, {"6 MHz", "7 MHz", "8 MHz"}, false},
        {155, InputStandardCode::DvbT2, {"5 MHz", "6 MHz", "7 MHz", "8 MHz"}, true},
        {156, InputStandardCode::DvbC, {}, false},
    };
    for (const auto& [type, standard, bandwidths, plpId] : cases) {
        // Joins type and standard into one number for the failure trace, the last digits being the
        // standard.
        SCOPED_TRACE(type * 10 + int(standard));
        OpenWithStandard(type, standard);
        EXPECT_EQ(Shown("bandwidthA"), !bandwidths.isEmpty());
        if (!bandwidths.isEmpty()) {
            EXPECT_EQ(ItemsOf(*window, "bandwidthA"), bandwidths);
        }
        EXPECT_EQ(Shown("remoteSupplyA"), !bandwidths.isEmpty());
        EXPECT_EQ(Shown("symbolRateA"), bandwidths.isEmpty() && type != 156);
        EXPECT_EQ(Shown("plpIdA"), plpId);
        EXPECT_EQ(Shown("lockA"), plpId);
        EXPECT_EQ(Shown("channelA"), type != 156);
        EXPECT_EQ(Find<QComboBox>(*window, "standardA").isEnabled(), type != 156);
        Snapshot(*window, QString("quad_sf_multi_standard_%1_%2").arg(type).arg(int(standard)));
        window.reset();
    }
}

// The channel decides frequency and bandwidth together: 474,0 comes with 8 MHz and 177,5 with 7
// MHz.
TEST_F(QuadSfMultiStandard, ATerrestrialChannelBringsItsBandwidth) {
    OpenWithStandard(155, InputStandardCode::DvbT2);
    Choose(*window, "channelA", ChannelAt(4740));
    EXPECT_EQ(TextOf(*window, "inputFrequencyA"), "474,0");
    EXPECT_EQ(TextOf(*window, "bandwidthA"), "8 MHz");
    EXPECT_FALSE(Find<QLineEdit>(*window, "inputFrequencyA").isEnabled());
    Choose(*window, "channelA", ChannelAt(1775));
    EXPECT_EQ(TextOf(*window, "bandwidthA"), "7 MHz");
    Click(*window, "remoteSupplyA");
    Type(*window, "plpIdA", "7");
    Click(*window, "close");

    EXPECT_EQ(card.inputFrequencyA.Word(), 0x1775);
    // A terrestrial input has no symbol rate, and the high byte of that field holds the bandwidth
    // instead: 7 MHz is code 3, shifted left by three.
    EXPECT_EQ(card.inputSymbolRateA.High(), 3 << 3);
    // The PLP-ID 7 fills the high byte, 0x04 is the remote supply and 0x01 the active flag. The
    // mask leaves out bits 4 to 7, which this test does not set.
    EXPECT_EQ(stream.inputFlags[0].Raw() & 0xFF0F, 0x0700 | 0x04 | 0x01);
}

// The range of 0 to 255 is enforced on an input that is on. Once it is off, 300 is accepted and
// only its low byte is kept, which is 44.
TEST_F(QuadSfMultiStandard, APlpIdBeyondAByteIsRefusedOnAnActiveInput) {
    OpenWithStandard(154, InputStandardCode::DvbT2);
    Type(*window, "plpIdA", "256");
    Click(*window, "close");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The entered PLP-ID is invalid!\n\nValid inputs: 0 to 255"));
    EXPECT_EQ(prompter.messages.front().caption, "Input A");
    EXPECT_TRUE(window->isVisible());

    // Agrees in advance to the question that switching an input off may raise.
    prompter.answers = {Answer::Ok};
    Click(*window, "frontendActiveA");  // which stores the page
    Type(*window, "plpIdA", "300");
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stream.inputFlags[0].Field(InputFlag::PlpId), 300 % 256);
}

TEST_F(QuadSfMultiStandard, ACableInputKeepsNoSymbolRateOrLock) {
    OpenWithStandard(155, InputStandardCode::DvbT2);
    // Sets every bit, so that the word at the end shows exactly which ones a cable input gives up.
    // The page has to load again because the record changed after it was opened.
    stream.inputFlags[0].SetRaw(0xFFFF);
    window->findChild<Karte_Quad_SF_M_Input*>()->Load();
    Choose(*window, "standardA", "DVB-C");
    EXPECT_EQ(TextOf(*window, "symbolRateA"), "auto");
    Click(*window, "close");

    EXPECT_EQ(stream.mode.input[0].Standard(), InputStandardCode::DvbC);
    // Of 0xFFFF, the active flag and bits 4 to 7 remain. The PLP-ID in the high byte, the remote
    // supply and the lock are cleared.
    EXPECT_EQ(stream.inputFlags[0].Raw(), 0x00F1);
    EXPECT_EQ(card.inputSymbolRateA, Bcd4{});
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);
}

}  // namespace
}  // namespace nexo

namespace nexo {
namespace {

// The page as the router and transcoder windows host it.
class MultiStandardPage : public UiFixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    // Builds the page directly, without a card window around it, so the test does the loading,
    // showing and storing itself. The inputs are activated before Load, which reads their flags.
    Karte_Quad_SF_M_Input& Open(CardTypeCode type) {
        AddCard(kSlot, type);
        for (Flags<InputFlag>& flags : stream.inputFlags)
            flags.Set(InputFlag::Active);
        page = std::make_unique<Karte_Quad_SF_M_Input>(context, kSlot);
        page->Load();
        page->show();
        return *page;
    }

    CardRecord& card = project.Card(kSlot);
    CardStreamRecord& stream = project.Stream(kSlot);
    // Belongs to the derived fixture and is therefore destroyed before the base, whose context it
    // was constructed with.
    std::unique_ptr<Karte_Quad_SF_M_Input> page;
};

TEST_F(MultiStandardPage, TheRouterAlsoHasItsAsiInputsAndLocksOnIdentifiers) {
    Open(248);
    EXPECT_EQ(Find<QGroupBox>(*page, "inputC").title(), "Input C (ASI)");
    EXPECT_EQ(TextOf(*page, "lockA"), "Lock on TS-/ ON-ID");
    Type(*page, "programNameD", "Studio");
    Type(*page, "tsIdD", "0065613");  // of any length; the low 16 bits give 77
    Click(*page, "lockA");
    Click(*page, "lockD");
    // The second index is the input, so this remapping belongs to Input B, the one switched off
    // below.
    stream.pidRemap[3][1].count = 1;
    prompter.answers = {Answer::Ok};
    Click(*page, "frontendActiveB");
    EXPECT_EQ(prompter.Count("All PID-Filter for Input B will be deleted!"), 1);
    EXPECT_EQ(stream.pidRemap[3][1].count, 0);
    ASSERT_TRUE(page->Store());

    EXPECT_EQ(stream.tuning[3].name.Text(), "Studio");
    EXPECT_EQ(stream.tuning[3].tsId, 77);
    // Just the active flag and the lock: 0x01 and 0x02.
    EXPECT_EQ(stream.inputFlags[3].Raw(), 0x0003);
    EXPECT_TRUE(stream.inputFlags[0].Has(InputFlag::Lock));  // whatever the standard
    EXPECT_FALSE(stream.inputFlags[1].Has(InputFlag::Active));
}

TEST_F(MultiStandardPage, TheTranscodersCheckTheFrequencyAndKeepTheirIdentifiersAndFilters) {
    Open(204).SetFrequencyCheckEnabled(true);
    // Input B goes off through the record, so the page must load again before its Store would skip
    // that input.
    stream.inputFlags[1] = {};  // an input that is off is not checked
    page->Load();
    EXPECT_FALSE(Find<QLineEdit>(*page, "tsIdA").isEnabled());
    EXPECT_FALSE(Find<QGroupBox>(*page, "inputC").isVisibleTo(page.get()));
    const struct {
        const char* frequency;
        bool accepted;
    } cases[] = {{"30,0", false}, {"47,0", true}, {"870,0", true}, {"870,1", false}};
    for (const auto& [frequency, accepted] : cases) {
        // Emptied for each row, so the count of 0 or 1 belongs to that row alone.
        prompter.messages.clear();
        Choose(*page, "channelA", "free");
        Type(*page, "inputFrequencyA", frequency);
        EXPECT_EQ(page->Store(), accepted) << frequency;
        EXPECT_EQ(prompter.Count("The entered input frequency is invalid!"), accepted ? 0 : 1);
    }
    EXPECT_EQ(prompter.messages.back().caption, "Input A");

    // On a transcoder, switching an input off neither asks nor deletes. The one message expected
    // below is left over from the last row, 870,1, so no question was added.
    stream.pidFilter[0][0].count = 3;
    Click(*page, "frontendActiveA");
    EXPECT_EQ(stream.pidFilter[0][0].count, 3);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The entered input frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"));
}

// Changing a standard or switching an input stores the whole page first. If one input refuses, the
// page still has to follow the click, and it must not reload old record values over what was typed
// for the others.
TEST_F(MultiStandardPage, ARefusalOnAStandardChangeOrSwitchKeepsWhatWasTypedAndClicked) {
    Open(204).SetFrequencyCheckEnabled(true);
    Choose(*page, "channelA", "free");
    Type(*page, "inputFrequencyA", "30,0");
    Type(*page, "programNameB", "Kabel Neu");
    Choose(*page, "channelB", "free");
    Type(*page, "inputFrequencyB", "450,0");
    Choose(*page, "standardA", "DVB-T");  // which stores the page, and input A refuses
    ASSERT_EQ(prompter.Count("The entered input frequency is invalid!"), 1);
    EXPECT_EQ(TextOf(*page, "inputFrequencyA"), "30,0");
    EXPECT_TRUE(Find<QComboBox>(*page, "bandwidthA").isVisibleTo(page.get()))
        << "the new standard's controls";
    EXPECT_EQ(TextOf(*page, "programNameB"), "Kabel Neu");
    EXPECT_EQ(TextOf(*page, "inputFrequencyB"), "450,0");

    // Input A still holds 30,0, so this switch stores and is refused as well. Input B must end up
    // off with its controls disabled all the same.
    Click(*page, "frontendActiveB");
    ASSERT_EQ(prompter.Count("The entered input frequency is invalid!"), 2);
    EXPECT_FALSE(Find<QCheckBox>(*page, "frontendActiveB").isChecked());
    EXPECT_FALSE(Find<QLineEdit>(*page, "programNameB").isEnabled());

    // With a valid frequency the pending edits all go through at once, including name and
    // frequency of input B, which is off by now.
    Type(*page, "inputFrequencyA", "474,0");
    ASSERT_TRUE(page->Store());
    EXPECT_EQ(stream.mode.input[0].Standard(), InputStandardCode::DvbT);
    EXPECT_EQ(card.inputFrequencyA.Word(), 0x4740);
    EXPECT_EQ(card[Channel::B].programName.Text(), "Kabel Neu");
    EXPECT_EQ(card.inputFrequencyB.Word(), 0x4500);
    EXPECT_FALSE(stream.inputFlags[1].Has(InputFlag::Active));
}

// A card never programmed before: what its window shows on every page is what it stores and sends.
class QuadSfNewCard : public QuadSf {
protected:
    // Every page looked at, nothing edited.
    void VisitEveryPageAndClose() {
        auto& pages = Find<QTabWidget>(*window, "pages");
        for (int page = 0; page < pages.count(); ++page)
            pages.setCurrentIndex(page);
        Click(*window, "close");
        // An assertion in a helper ends the helper, not the calling test. The prompts are printed
        // with it because a refused value is what keeps the window open.
        ASSERT_FALSE(window->isVisible()) << prompter.Shown().join('|').toStdString();
    }

    // Copies raw bytes out of a record. The offsets used with it are fixed numbers, so moving a
    // field in a record breaks these tests.
    template <typename Record>
    static Bytes At(const Record& record, std::size_t offset, std::size_t size) {
        const ByteView bytes = BytesOf(record).subspan(offset, size);
        return {bytes.begin(), bytes.end()};
    }

    // The tables written whose first record has this tag.
    std::vector<Bytes> TablesOf(const sim::Card& installed, Byte tag) const {
        std::vector<Bytes> tables;
        for (const Bytes& table : installed.tables.written) {
            // A table starts with one byte and a three-byte length, and its first record follows
            // with the tag: in "03 000011 45" the tag 0x45, or 69, is at index 4. Shorter tables
            // are skipped before that byte is read.
            if (table.size() > 4 && table[4] == tag)
                tables.push_back(table);
        }
        return tables;
    }
};

// The chain is followed from the texts shown, through the bytes stored on closing, to the tables
// and parameters sent after reopening. No value is typed on the way, so the defaults have to agree
// at all three stages.
TEST_F(QuadSfNewCard, ShowsAndProgramsSixtyFourQamAtSixNineHundredOnEveryOutput) {
    sim::Card& installed = AddCard(kSlot, 149);
    OpenWindow<Karte_Quad_SF_Sheet>();
    QWidget& page = OutputPage();
    for (const char* output : {"A1", "A2", "B1", "B2"}) {
        EXPECT_EQ(TextOf(page, QString("modulation") + output), "64 QAM") << output;
        EXPECT_EQ(TextOf(page, QString("outputSymbolRate") + output), "6,900") << output;
    }
    VisitEveryPageAndClose();

    // Outputs A1 and A2: channel name, flags, frequency, then modulation (the grid class of a pair whose
    // second output has no frequency is 3) and symbol rate in kBd.
    EXPECT_EQ(At(card, 21, 5), Hex("66726565 00"));  // "free"
    EXPECT_EQ(At(card, 29, 1), Hex("00"));
    EXPECT_EQ(At(card, 36, 2), Hex("0000"));
    // The modulation byte comes first, then the rate as digits 6900 with the low byte in front,
    // which reads 00 69.
    EXPECT_EQ(At(card, 43, 3), Hex("33 0069"));
    EXPECT_EQ(At(card, 827, 5), Hex("66726565 00"));
    EXPECT_EQ(At(card, 835, 1), Hex("00"));
    EXPECT_EQ(At(card, 845, 5), Hex("30 0069 0000"));
    // Outputs B1 and B2: frequency word, symbol-rate word, modulation byte.
    EXPECT_EQ(At(stream, 305360 + 2 * 6, 5), Hex("0000 0069 33"));
    EXPECT_EQ(At(stream, 305360 + 3 * 6, 5), Hex("0000 0069 30"));
    // The switches of all four: A1 and A2 active with their RF filter, B1 and B2 as they came, off.
    for (int output = 0; output < 4; ++output)
        EXPECT_EQ(At(stream, 200 + 8 * output, 2), Hex(output < 2 ? "0500" : "0000")) << output;

    OpenWindow<Karte_Quad_SF_Sheet>();
    // Opening may have left traffic in the log, and the comparison below is with the complete list
    // of parameter writes.
    headEnd.log.Clear();
    installed.tables.written.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    // Output A1: identifiers 0 and 0, a level byte, the switches (active, RF filter on), frequency 0,
    // 6900 kBd, 64 QAM and its level.
    EXPECT_THAT(TablesOf(installed, 69),
                ElementsAre(Hex("03 000011 45 0F 01 0000 0000 00 05 00000000 1AF4 03 00"),
                            Hex("03 000011 45 0F 02 0000 0000 00 05 00000000 1AF4 03 00"),
                            Hex("03 000011 45 0F 03 0000 0000 00 00 00000000 1AF4 03 00"),
                            Hex("03 000011 45 0F 04 0000 0000 00 00 00000000 1AF4 03 00")));
    // The card parameters, from the card type on, with channel B from its input frequency on. The open
    // card inputs In1 and In2 are SAT input 255, none.
    EXPECT_THAT(headEnd.log.Hex({.command = sim::command::kWriteParameters}),
                ElementsAre("55 AA 20 01 03 DC 01 95 00 00 00 00 00 00 33 00 69 00 00 FF 00 00 00 00 00 00 "
                            "00 30 00 69 00 00 FF 00 37"));
}

// A card that holds a rate outside 1,000 to 7,500 MS/s on an output with a program: its window reads it,
// closes and programs it without a word, until the user types another rate.
TEST_F(QuadSfNewCard, ARateOfTheCardOutsideTheRangeOfAProgramNeverKeepsTheWindowOpen) {
    sim::Card& installed = AddCard(kSlot, 149);
    installed.SetBcd(15, 8000);  // output A1
    // The name makes this an output with a program, to which the range of symbol rates applies.
    card.programNameA.Set("Das Erste");
    OpenWindow<Karte_Quad_SF_Sheet>();
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(OutputPage(), "outputSymbolRateA1"), "8,000");
    VisitEveryPageAndClose();
    // 8,000 as digits is 0x8000, stored low byte first.
    EXPECT_EQ(At(card, 44, 2), Hex("0080"));

    OpenWindow<Karte_Quad_SF_Sheet>();
    OutputPage();
    installed.tables.written.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Output A1's row: the rate in kBd, big-endian, before the modulation.
    const std::vector<Bytes> rows = TablesOf(installed, 69);
    // Stops before the first row is used, since indexing an empty vector is undefined.
    ASSERT_FALSE(rows.empty());
    // Bytes 17 and 18 hold the rate as a plain number, not as digits: 0x1F40 is 8000.
    EXPECT_EQ(Bytes(rows[0].begin() + 17, rows[0].begin() + 19), Hex("1F40"));

    // The text is the same as the one already shown. What makes it count is that the user typed
    // it, and now the range applies.
    Type(*window, "outputSymbolRateA1", "8,000");
    Click(*window, "close");
    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s"));
}

TEST_F(QuadSfNewCard, ALookAtTheSiPsiPageOfACardWithoutServiceFilterSwitchesItsProcessingOn) {
    sim::Card& installed = AddCard(kSlot, 149);
    OpenWindow<Karte_Quad_SF_Sheet>();
    // Turning to the SI/PSI page is the only action before closing. That alone makes storing write
    // the defaults checked below.
    On(2);
    Click(*window, "close");

    for (int output = 0; output < 4; ++output) {
        SCOPED_TRACE(output);
        // SI/PSI processing and buffering; Drop-Filter without entries and unreferenced PIDs passed; the
        // PIDs are dropped only by remapping them.
        EXPECT_EQ(At(stream, 0x148 + 44 * output, 2), Hex("1100"));
        // An output's block of 67616 bytes holds four entries of 16904, one per input. Adding both
        // steps picks the entry where input and output have the same number. The block of 2048
        // bytes with entries of 512 below works likewise.
        EXPECT_EQ(At(stream, 0x1F8 + 67616 * output + 16904 * output, 1), Hex("03"));
        EXPECT_EQ(At(stream, 0x1F8 + 67616 * output + 16904 * output + 6, 1), Hex("00"));
        EXPECT_EQ(At(stream, 0x42278 + 2048 * output + 512 * output, 1), Hex("01"));
    }

    OpenWindow<Karte_Quad_SF_Sheet>();
    // Drops the tables written so far, so that the four rows compared below must come from this
    // programming.
    installed.tables.written.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Per output its number and the 22 words of its SI configuration, big-endian: word 0 the switches, and
    // the defaults that programming gives these cards: 0x12 in words 14, 16, 19 and 21, the output's own
    // number in word 17.
    EXPECT_THAT(
        TablesOf(installed, 76),
        ElementsAre(Hex("03 00002F 4C 2D 01 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
                        "0000 0000 0012 0000 0012 0001 0000 0012 0000 0012"),
                    Hex("03 00002F 4C 2D 02 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
                        "0000 0000 0012 0000 0012 0002 0000 0012 0000 0012"),
                    Hex("03 00002F 4C 2D 03 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
                        "0000 0000 0012 0000 0012 0003 0000 0012 0000 0012"),
                    Hex("03 00002F 4C 2D 04 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
                        "0000 0000 0012 0000 0012 0004 0000 0012 0000 0012")));
}

}  // namespace
}  // namespace nexo
