/*
 * Drives the window of a transcoder card against a simulated head-end and checks both ends of each
 * action: the card and stream records in the project, and the telegrams and XML sections that the
 * simulated card received. A test usually fills records or a simulated card, opens the window on a
 * page, clicks by control name, and then compares records, shown messages or the log. Pages write
 * to the records when the window opens, when another page comes to the front and on close or
 * programming, so the moment at which a snapshot is taken matters. Messages go to a scripted
 * prompter and waits run on a simulated clock. Tests that run through several card types destroy
 * the window before the next one is opened.
 */
#include "cards/quadtc/output_page.h"
#include "cards/quadtc/quad_tc_window.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "support/card_window_fixture.h"
#include "support/transcoder_sample.h"
#include "ui/lamp.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// These are positions in the tab widget "pages", passed to On() as plain ints, so their order has
// to be that of the window's tabs. kProgramSelection being 3 matches the four pages that the tests
// count.
enum Tab { kHardware, kInput, kOutput, kProgramSelection };

// Holds the shorthands for the usual ways into the window. A test that starts from stored settings
// writes the records and calls Open(); one that starts from what the card holds calls OpenRead(),
// which overwrites the records with the read.
class QuadTc : public CardWindowFixture {
protected:
    // Puts a card into the slot and lets its simulated inputs carry services: two on input A
    // (index 0) and one on input B (index 1). The returned reference is the simulated card itself,
    // so a test can change signals, states or XML answers later, even with the window already
    // open.
    sim::Card& Plan(CardTypeCode type) {
        sim::Card& installed = AddCard(kSlot, type);
        installed.inputs[0].services = {sim::Service::Tv(28106, "Das Erste HD", 0x100),
                                        sim::Service::Tv(28107, "arte HD", 0x110)};
        installed.inputs[1].services = {sim::Service::Tv(10301, "ZDF HD", 0x200)};
        return installed;
    }

    // Opens a new window and brings a page to the front. Opening already stores every page into
    // the records, so a test that wants to prove that something leaves them alone takes its copy
    // after this call, not before it.
    QWidget& Open(int tab = kInput) {
        OpenWindow<Karte_Quad_TC_Sheet>();
        return On(tab);
    }

    // Reads the card with the input page in front and only then goes to the wanted page, so that
    // page is entered with the settings that the read brought.
    sim::Card& OpenRead(CardTypeCode type, int tab = kInput) {
        sim::Card& installed = Plan(type);
        Open();
        Click(*window, "read");
        On(tab);
        return installed;
    }

    // Output A2 in PID mode, on arte HD of input A, with French sound and English subtitles.
    TcDecoderOptionRecord& PidModeOutput() {
        // Index 1 is the second output, which is section "decoder" number 2 in the card's XML. The
        // input field counts from 1, with 0 for no input, so the 1 set here means input A.
        TcDecoderOptionRecord& decoder = transcoder.decoders[1];
        decoder.serviceId = 28107;
        decoder.serviceName.Set("arte HD");
        decoder.flags.SetField(TcDecoderFlag::InputSelection, 1);
        decoder.flags.Set(TcDecoderFlag::PidMode);
        decoder.flags.Set(TcDecoderFlag::Subtitles);
        decoder.audios[0].language.Set("fra");
        decoder.subtitleLanguage.Set("eng");
        return decoder;
    }

    // Counts since the last headEnd.log.Clear(). A test that judges a single programming therefore
    // clears the log directly before its click, or the reads of earlier steps would be counted
    // too.
    int StateReads() const { return headEnd.log.Count({.command = sim::command::kReadCardState, .slot = 0}); }

    // Both references lead into the project's own record, not to copies: what a test sets here is
    // what the window loads, and after a store the same names show what the window wrote.
    CardStreamRecord& stream = project.Stream(kSlot);
    TranscoderSettings& transcoder = stream.transcoder;
};

// A card read from the head-end can be looked at on every page without a word: each page comes to the
// front, the program selection lists what the card's inputs carry, and both dialogs of an output open.
TEST_F(QuadTc, EveryPageIsLookedAt) {
    // The types differ in how outputs are named: 203 and 204 have two outputs, A and B, while 198
    // and 200 have pairs, so that their first output is A1.
    for (const CardTypeCode type : {198, 200, 203, 204}) {
        SCOPED_TRACE(type);
        OpenRead(type);
        auto& pages = Find<QTabWidget>(*window, "pages");
        for (int page = 0; page < pages.count(); ++page) {
            On(page);
            EXPECT_EQ(pages.currentIndex(), page);
            EXPECT_TRUE(pages.currentWidget()->isVisible());
            if (page == kProgramSelection) {
                // The services are known to the page only after the card has been asked. The list
                // then runs over the inputs in order, each entry with its input's letter in
                // brackets.
                Click(*window, "readStreamInfo");
                EXPECT_THAT(ItemsOf(*window, "service0"),
                            ElementsAre("[A] Das Erste HD", "[A] arte HD", "[B] ZDF HD"));
            }
            Snapshot(*window, QString("quadtc_%1_%2").arg(type).arg(page));
        }
        EXPECT_EQ(pages.count(), 4);
        const QString firstOutput = type == 203 || type == 204 ? "A" : "A1";
        // The handler has to exist before the click, since it is what meets the dialog that the
        // click opens. The same holds for the sound dialog below.
        const NextDialog options([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Options - Output " + firstOutput);
            Snapshot(dialog, QString("quadtc_%1_options").arg(type));
        });
        Click(*window, "options0");
        // The options button was reachable because the loop ended on the program selection. The
        // button for the sound standard is on the output page, so that page has to come to the
        // front first.
        On(kOutput);
        const NextDialog sound([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Settings of the sound standard for output " + firstOutput);
            Snapshot(dialog, QString("quadtc_%1_sound").arg(type));
        });
        Click(*window, "soundStandard0");
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        // The next round opens a window for another card type in the same slot, so this one has to
        // go first.
        window.reset();
    }
}

TEST_F(QuadTc, EachTypeHasItsInputPageAndFourPages) {
    // Each type is paired with a control by which its input page can be told from the others. The
    // control must be visible once the page is in front, so a hidden leftover of another page
    // would not pass.
    const std::pair<CardTypeCode, const char*> kTypes[] = {{198, "frontendActiveA"},
                                                           {200, "frontendActiveB2"},
                                                           {201, "cardInput4"},
                                                           {203, "frontendActiveB"},
                                                           {205, "inputFrequencyB"}};
    for (const auto& [type, control] : kTypes) {
        AddCard(kSlot, type);
        Open();
        EXPECT_EQ(Find<QTabWidget>(*window, "pages").count(), 4) << type;
        EXPECT_TRUE(Find<QWidget>(On(kInput), control).isVisible()) << type;
    }
}

// A search mode that no item stands for stays until one is chosen; a frequency without a number is refused.
TEST_F(QuadTc, TheTwoTunerPageKeepsAnUnlistedSearchModeAndRefusesNoNumber) {
    AddCard(kSlot, 198);
    // Bit 0 is the switch and bits 2 and 3 hold the search mode: 0x0D is 1 + (3 << 2). The list
    // has no item for mode 3, so it shows an empty text.
    stream.inputFlags[1].SetRaw(0x0D);  // on, search mode 3
    QWidget& page = Open();
    EXPECT_EQ(TextOf(page, "searchModeB"), "");
    // Text without a number keeps the window open with one message. The following valid entry
    // closes it, and the flags must still be 0x0D, which shows that neither the refused nor the
    // accepted close turned the unlisted mode into some listed one.
    Type(page, "satIfFrequencyB", "abc");
    Click(*window, "close");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.Shown().size(), 1);
    Type(page, "satIfFrequencyB", "1420");
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0D);
    EXPECT_EQ(card.inputFrequencyB.ToInt(), 1420);
}

// A read must take effect as a whole or not at all. The refusal sets in only after a number of XML
// blocks have gone through, so sections have already arrived by then, and none of them may show up
// in either record.
TEST_F(QuadTc, ACardThatRefusesASectionMidwayLeavesTheSettingsAsTheyWere) {
    Plan(200);
    FillTranscoder(project, kSlot, 200);
    Open();
    // The copies are taken after Open(), since opening stores the pages and gives untouched
    // outputs their usual values. Copies made before it would differ from the records even without
    // a read.
    const CardRecord before = card;
    const auto streamBefore = std::make_unique<CardStreamRecord>(stream);
    headEnd.Inject(sim::Fault::Refuse).On({.command = sim::command::kXmlBlock}).From(20);
    Click(*window, "read");

    EXPECT_GT(prompter.Count("Error during data communication!\n\nRetry?"), 0);
    EXPECT_TRUE(SameBytes(before, card));
    EXPECT_TRUE(SameBytes(*streamBefore, stream));
}

// "No card" to the parameter read, after the card has given its settings, ends the read without a message;
// programming says it.
TEST_F(QuadTc, NoCardAtTheParameterReadIsReportedOnlyWhenProgramming) {
    // Both parameter commands are refused with the same status, so the difference in the outcome
    // comes from the action alone: the read ends silently, the programming shows the message.
    Plan(198);
    Open();
    headEnd.Inject(sim::Fault::Refuse).Status(0x90).On({.command = sim::command::kReadParameters}).Always();
    headEnd.Inject(sim::Fault::Refuse).Status(0x90).On({.command = sim::command::kWriteParameters}).Always();
    Click(*window, "read");
    // The log proves that the read really got as far as the parameters before it ended, and that
    // it then went no further, as no card state was asked for.
    EXPECT_GT(headEnd.log.Count({.command = sim::command::kReadParameters}), 0);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kReadCardState}), 0);

    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The card is not addressable!"));
}

// An output counts as having sound carriers as soon as one of its two frequencies is set. Output 1
// has 5.5 and 0.0 here, so it keeps its 0.0 and its level 0, while output 0 with two zeros gets
// both frequencies and both levels.
TEST_F(QuadTc, OnlyOutputsWithoutSoundCarriersGetTheUsualOnes) {
    AddCard(kSlot, 198);
    transcoder.outputs[1].soundCarrierMHz = {5.5, 0.0};
    Open();

    EXPECT_EQ(transcoder.outputs[0].soundCarrierMHz[1], 5.7421875);
    // Levels are kept in tenths of a decibel: -130 is sent to the card as -13.0, and -200 as
    // -20.0.
    EXPECT_EQ(transcoder.outputs[0].soundCarrierLevels[0], -130);
    EXPECT_EQ(transcoder.outputs[0].soundCarrierLevels[1], -200);
    EXPECT_EQ(transcoder.outputs[1].soundCarrierMHz[1], 0.0);
    EXPECT_EQ(transcoder.outputs[1].soundCarrierLevels[0], 0);
    // Untouched outputs start in stereo at 0 dB deviation, with teletext and the usual test lines.
    EXPECT_EQ(transcoder.outputs[2].AudioMode(), TcAudioMode::Stereo);
    // Deviation codes count in steps of 1 dB with 20 as 0 dB, so 23 is +3 dB and 26 is +6 dB.
    EXPECT_EQ(transcoder.outputs[2].deviationCodes[1], 20);
    EXPECT_TRUE(transcoder.decoders[2].flags.Has(TcDecoderFlag::Teletext));
    EXPECT_EQ(transcoder.decoders[2].testLines[5], 331);
}

TEST_F(QuadTc, ProgrammingWaitsForTheCardAndPollsWhileASwitchedOnDecoderFails) {
    // One programming: the state bytes that the card reports for its outputs, whether the outputs
    // are switched on, and what should follow. A failing output is polled five times instead of
    // once, and each further poll costs 1 s: 6000 ms with one poll become 10000 ms with five.
    struct Case {
        CardTypeCode type;
        std::array<Byte, 4> states;
        bool outputsOn;
        int polls;
        int waitedMs;  // for the restart and the polls
    };
    const Case kCases[] = {
        {198, {}, true, 1, 6000},
        {202, {}, true, 1, 8000},
        {198, {0, 0, 0, 0x04}, true, 5, 10000},
        {198, {0, 0, 0, 0x04}, false, 1, 6000},
        {202, {0, 0, 0, 0x04}, true, 1, 8000},  // a fourth output that this card doesn't have
    };
    for (const Case& test : kCases) {
        sim::Card& installed = Plan(test.type);
        Open(kOutput);
        Click(*window, "read");
        // A click toggles, so only boxes that differ from the wanted state are clicked. The number
        // of boxes depends on the type, because a two-output card has no "active2" and "active3"
        // to find.
        for (int output = 0; output < (IsTwoOutputTcCard(test.type) ? 2 : 4); ++output) {
            const QString name = QString("active%1").arg(output);
            if (Find<QCheckBox>(*window, name).isChecked() != test.outputsOn)
                Click(*window, name);
        }
        // The state bytes are set and the log is cleared after the read and the clicks, so that
        // what is counted and timed below belongs to the programming alone.
        installed.state = test.states;
        headEnd.log.Clear();
        const Milliseconds start = clock.Now();
        Click(*window, "program");
        const auto waited = std::chrono::duration_cast<Milliseconds>(clock.Now() - start).count();
        EXPECT_EQ(StateReads(), test.polls) << test.type;
        EXPECT_GE(waited, test.waitedMs) << test.type;
        // The upper bound lies 1 s above the expected wait, which is the distance between two
        // polls, so one poll too many would break it just as one too few breaks the lower bound.
        EXPECT_LT(waited, test.waitedMs + 1000) << test.type;
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        window.reset();
    }
}

// Programming ends in polls of the card's state, 1 s apart after the restart's waits, whose failure fails
// nothing. The parameters before them (command 03) are answered T + 1.3 s late (T = 5 s), after their repeat
// has gone at T + 1.2 s: that old answer is taken for the repeat's, and the card's refusal of the repeat
// comes 100 ms behind it. Before the first state read goes the user is asked about the refusal
// ("Communication error! (0x05)"). No fails the programming, which leaves the project unmarked and reads no
// state; Yes sends the parameters again, reads the state and the programming is done.
TEST_F(QuadTc, NoToARefusalOfTheParametersAnswerFailsTheProgramming) {
    const sim::Match kParameters{.command = 0x03, .slot = kSlot.slot};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        OpenRead(198);
        // A first programming without faults shows that the card and the settings are in order.
        // The project is then marked as saved, so that IsModified() further down tells only of the
        // second programming.
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        project.MarkSaved();
        clock.Advance(30s);
        headEnd.log.Clear();
        // The two faults are met in order: the first telegram gets the late answer and its repeat
        // gets the refusal. The 6300 ms are the 5 s of T plus 1.3 s, which is 100 ms after the
        // repeat has gone. Swapping these lines would set up a different case.
        headEnd.Inject(sim::Fault::LateReply).DelayMs(6300).On(kParameters);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(kParameters);
        prompter.answers = {answer};

        Click(*window, "program");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        // Two telegrams are the original and its repeat. After Yes the parameters go once more,
        // which makes three, and only then does the single state read follow.
        EXPECT_EQ(headEnd.log.Count(kParameters), answer == Answer::Yes ? 3 : 2);
        EXPECT_EQ(StateReads(), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(project.IsModified(), answer == Answer::Yes);
        headEnd.ClearFaults();
        prompter.messages.clear();
        window.reset();
    }
}

TEST_F(QuadTc, TheMultiStandardCardsRefuseActiveOutputsOutsideTheirBand) {
    // The value as typed is checked, not as it is stored: 46,95 would be stored as 47,0.
    const std::pair<const char*, bool> kTexts[] = {{"47,0", true},    {"46,9", false},  {"46,95", false},
                                                   {"870,0", true},   {"870,1", false}, {"870,04", false},
                                                   {"870,001", true}, {"", false}};
    AddCard(kSlot, 204);
    // Output B has no frequency in this fresh card. Switched off, it is left out of the check, so
    // each result below depends on output A's text alone.
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    // The texts also bound how finely the check looks: 870,04 is refused although one decimal
    // would store it as 870,0, while 870,001 passes. A text without a number is refused with the
    // same message.
    for (const auto& [text, accepted] : kTexts) {
        Open(kOutput);
        // Choosing "free " comes first because it opens the frequency to be typed; with a channel
        // chosen the field is closed.
        Choose(*window, "outputChannel0", "free ");
        Type(*window, "outputFrequency0", text);
        Click(*window, "close");
        EXPECT_EQ(!window->isVisible(), accepted) << text;
        EXPECT_EQ(
            prompter.Count("The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"),
            accepted ? 0 : 1)
            << text;
        prompter.messages.clear();
        window.reset();
    }
    // An output that is off isn't looked at.
    card.flagsA.Set(ChannelFlag::SwitchedOff);
    Open(kOutput);
    Choose(*window, "outputChannel0", "free ");
    Type(*window, "outputFrequency0", "20,0");
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
}

// Outputs are stored one after the other, and a refusal does not take back those already stored.
// Output A therefore holds its new 100,0 MHz, kept as 1000 tenths, although the window stays open
// because of output B.
TEST_F(QuadTc, ARefusedSecondOutputKeepsTheFirst) {
    AddCard(kSlot, 205);
    Open(kOutput);
    Choose(*window, "outputChannel0", "free ");
    Type(*window, "outputFrequency0", "100,0");
    Choose(*window, "outputChannel1", "free ");
    Type(*window, "outputFrequency1", "900,0");
    Click(*window, "close");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 1000);
    EXPECT_NE(card.outputFrequencyB.ToInt(), 9000);
}

// Programming says so before it stores the pages, so a page's refusal comes under that text and the bar
// goes back to 0; a run that passes every page steps once for each of the two-output card's eight sections.
TEST_F(QuadTc, ProgrammingSaysSoBeforeItStoresThePages) {
    Plan(205);
    Open(kOutput);
    Choose(*window, "outputChannel0", "free ");
    Type(*window, "outputFrequency0", "900,0");
    std::vector<std::pair<QString, int>> shownAtMessage;
    // Runs at the moment a message is shown and notes what the user sees behind it. Looking only
    // after the click would find the status text and the bar already cleared.
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(*window, "status"),
                                    Find<QProgressBar>(*window, "progress").value());
    };
    headEnd.log.Clear();
    EXPECT_THAT(BarPositionsOf("program"), ElementsAre(5, 0));
    prompter.onShow = nullptr;
    EXPECT_THAT(shownAtMessage,
                ElementsAre(std::pair<QString, int>("Programming the card parameters...", 5)));
    EXPECT_EQ(TextOf(*window, "status"), "");
    // The refusal comes before anything is sent: not one telegram went to this slot.
    EXPECT_EQ(headEnd.log.Count({.slot = kSlot.slot}), 0);

    Type(*window, "outputFrequency0", "100,0");
    prompter.messages.clear();
    // The steps from 10 up to 50 are the eight sections at 5 each: 10 + 8 * 5 = 50. The positions
    // after that belong to the rest of the programming, and the bar ends at 0 as it does after a
    // refusal.
    EXPECT_THAT(BarPositionsOf("program"),
                ElementsAre(5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 85, 90, 100, 0));
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// The band holds for what the user types, not for what the card reported: a card that holds a frequency
// outside 47 to 870 MHz on an active output or multi-standard input is looked at, closed and programmed
// from any page without a word, and gets its frequency back. Typed, the same text is refused.
TEST_F(QuadTc, AFrequencyThatTheCardReportedOutsideTheBandIsSentBack) {
    // One reported frequency and the controls that show it. The card keeps it as two BCD bytes,
    // the low digits first: 9000 tenths of a MHz are 0x00 and 0x90, and 300 are 0x00 and 0x03. The
    // input page writes three digits before the comma, so 30 MHz is shown as "030,0".
    const struct {
        CardTypeCode type;
        int frameByte;  // of the frequency, low digits first
        int reported;   // 0.1 MHz
        Byte low, high;
        int tab;
        const char *active, *channel, *free, *frequency, *shown, *refusal;
    } cases[] = {
        {204, 17, 9000, 0x00, 0x90, kOutput, "active0", "outputChannel0", "free ", "outputFrequency0",
         "900,0", "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"},
        {205, 17, 9000, 0x00, 0x90, kOutput, "active0", "outputChannel0", "free ", "outputFrequency0",
         "900,0", "The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"},
        {204, 8, 300, 0x00, 0x03, kInput, "frontendActiveA", "channelA", "free", "inputFrequencyA", "030,0",
         "The entered input frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        sim::Card& installed = Plan(c.type);
        installed.SetBcd(c.frameByte, c.reported);
        Open(kInput);
        Click(*window, "read");
        On(c.tab);
        ASSERT_TRUE(Find<QCheckBox>(*window, c.active).isChecked());
        ASSERT_EQ(TextOf(*window, c.frequency), c.shown);
        // Every page is stored on this round without being edited. The reported value has to
        // survive it, or the programming below would have nothing to send back.
        VisitEveryPageAndClose();

        // The page in front may be treated differently from the others when programming stores
        // them, so the programming is tried from each of the four.
        for (const int page : {kHardware, kInput, kOutput, kProgramSelection}) {
            Open(page);
            // The card is moved to 474,0 MHz first. If it still held the old bytes, the checks
            // below would pass even if the programming sent no frequency at all.
            installed.SetBcd(c.frameByte, 4740);
            Click(*window, "program");
            EXPECT_THAT(prompter.Shown(), IsEmpty()) << page;
            EXPECT_EQ(installed.Parameter(c.frameByte), c.low) << page;
            EXPECT_EQ(installed.Parameter(c.frameByte + 1), c.high) << page;
            window.reset();
        }

        // Choosing the free channel and typing makes the value the user's own, although the text
        // is the one that was shown before. From then on the limits count, and the window stays
        // open.
        Open(c.tab);
        Choose(*window, c.channel, c.free);
        Type(*window, c.frequency, c.shown);
        Click(*window, "close");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(prompter.Count(c.refusal), 1);
        prompter.messages.clear();
        window.reset();
    }
}

// The two-tuner input page refuses nothing: a rate below 1 MS/s that the card holds is read, closed and
// programmed as it was, and the code rates and flags of both frontends are stored all the same.
TEST_F(QuadTc, TheTwoTunerInputPageTakesEveryRateTheCardHolds) {
    sim::Card& installed = Plan(198);
    // Frame byte 11 holds the symbol rate of frontend A in hundredths of an MS/s as BCD, low
    // digits first: 50 becomes the bytes 0x50 and 0x00, and 2750 would be 27,50 MS/s.
    installed.SetBcd(11, 50);  // 00,50 MS/s on frontend A
    Open(kInput);
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(*window, "symbolRateA"), "00,50");
    // These are set behind the page's back after the read. The close must put both code rates to
    // automatic and clear the flag bits, which proves that the low rate did not stop the page from
    // storing the rest.
    card.codeRateA = CodeRateCode::Rate3_4;
    card.codeRateB = CodeRateCode::Rate3_4;
    stream.inputFlags[1].SetRaw(0xFF02);
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    // The same two BCD bytes, this time in the card record, where the symbol rate of frontend A
    // begins at byte 40.
    EXPECT_EQ(BytesOf(card)[40], 0x50);
    EXPECT_EQ(BytesOf(card)[41], 0x00);
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);
    EXPECT_EQ(card.codeRateB, CodeRateCode::Auto);
    // The mask 0xFFF2 is everything except bit 0 (the switch) and bits 2 and 3 (the search mode).
    // Of the 0xFF02 set above, nothing may remain under it.
    EXPECT_EQ(stream.inputFlags[1].Raw() & 0xFFF2, 0x0000);  // only the switch and the search mode stay

    Open(kInput);
    // The card gets another rate, so that finding 00,50 in it afterwards can only be the work of
    // the programming.
    installed.SetBcd(11, 2750);
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(installed.Parameter(11), 0x50);
    EXPECT_EQ(installed.Parameter(12), 0x00);
}

// The bar steps by 5 after every section, the last one included: from 20, two inputs, four modulators and
// four decoders end at 70, four inputs more at 80, and the eight sections of the two-output cards at 60.
TEST_F(QuadTc, ReadingStepsTheBarAfterEverySection) {
    for (const auto& [type, last] : {std::pair<CardTypeCode, int>{198, 70}, {200, 80}, {203, 60}}) {
        SCOPED_TRACE(int(type));
        Plan(type);
        Open();
        // The expected positions are built up: 10 and 20, then one step of 5 for each section.
        // Type 198 has ten sections and ends at 20 + 50 = 70.
        std::vector<int> expected{10, 20};
        for (int position = 25; position <= last; position += 5)
            expected.push_back(position);
        // After the sections the bar goes to 80. Type 200 is there already with its twelve
        // sections, and a bar that does not move adds no second 80 to the list.
        if (last < 80)
            expected.push_back(80);
        expected.insert(expected.end(), {100, 0});
        EXPECT_EQ(BarPositionsOf("read"), expected);
        window.reset();
    }
}

// A name that the list lacks shows "free " and leaves the frequency closed, but the window stores every page
// as it opens, and so names the output after its frequency before the page is entered: a frequency of the
// plan shows its channel, closed; one of no channel shows "free", open to be typed.
TEST_F(QuadTc, AStoredNameThatTheListLacksIsRenamedAfterItsFrequency) {
    // Frequencies are in tenths of a MHz: 1752 is 175,2 MHz, which the channel plan knows as K 5,
    // while 900,0 MHz belongs to no channel. The list's item is "free " with a blank at its end,
    // unlike the stored name "free".
    struct Case {
        int frequency;
        const char* shown;
        bool open;
    };
    for (const Case& c : {Case{1752, "K 5", false}, Case{9000, "free ", true}}) {
        SCOPED_TRACE(c.frequency);
        AddCard(kSlot, 202);
        card.channelNameA.Set("K99");
        card.outputFrequencyA = Bcd4::FromInt(c.frequency);
        Open(kOutput);
        EXPECT_EQ(TextOf(*window, "outputChannel0"), c.shown);
        EXPECT_EQ(Find<QWidget>(*window, "outputFrequency0").isEnabled(), c.open);
    }
}

// A name as a card or an older file may write it, in other letters than the plan's, still shows its channel.
TEST_F(QuadTc, TheOutputPageFindsTheStoredChannelIgnoringCase) {
    AddCard(kSlot, 202);
    card.channelNameA.Set("k 5");
    card.outputFrequencyA = Bcd4::FromInt(1752);
    // The page is made and loaded on its own here. Opened through the window, the pages would be
    // stored first and the name rewritten from the frequency 175,2 MHz, so "K 5" would appear even
    // if the search did mind the case.
    Karte_Quad_TC_Output page(context, kSlot);
    page.Load();
    EXPECT_EQ(TextOf(page, "outputChannel0"), "K 5");
}

// Only an output stored as "free" opens with its frequency to type; once open, only choosing a channel
// closes it again.
TEST_F(QuadTc, AFreeOutputsFrequencyCanBeTyped) {
    // Four outputs with different names: "free" on the first and third, an unknown name on the
    // second, none on the fourth. The first two names are in the card record, that of the third is
    // in the stream record's extension names.
    AddCard(kSlot, 198);
    card.channelNameA.Set("free");
    card.outputFrequencyA = Bcd4::FromInt(1752);  // K 5
    card.channelNameB.Set("K 99");
    project.Stream(kSlot).extensionNames[2].channelName.Set("free");
    Open(kOutput);
    EXPECT_TRUE(Find<QWidget>(*window, "outputFrequency0").isEnabled());
    EXPECT_EQ(TextOf(*window, "outputChannel1"), "free ");
    EXPECT_FALSE(Find<QWidget>(*window, "outputFrequency1").isEnabled());  // the second of a pair
    EXPECT_TRUE(Find<QWidget>(*window, "outputFrequency2").isEnabled());
    EXPECT_FALSE(Find<QWidget>(*window, "outputFrequency3").isEnabled());

    // Stored, the frequency names its channel, and the page shows it with the frequency still open.
    On(kInput);
    // Going to another page stores the output page, and that is what gives the 175,2 MHz its
    // channel name. The frequency stays open on return, since it was open before and no channel
    // has been chosen.
    EXPECT_EQ(card.channelNameA, "K 5");
    On(kOutput);
    EXPECT_EQ(TextOf(*window, "outputChannel0"), "K 5");
    EXPECT_TRUE(Find<QWidget>(*window, "outputFrequency0").isEnabled());
    Choose(*window, "outputChannel0", "K 6");
    EXPECT_FALSE(Find<QWidget>(*window, "outputFrequency0").isEnabled());

    QStringList groups;
    // The titles are sorted before they are compared, so the order in which the groups were made
    // does not matter.
    for (const QGroupBox* group : On(kOutput).findChildren<QGroupBox*>())
        groups << group->title();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"Output A1", "Output A2", "Output B1", "Output B2:"}));
}

// After programming the pages keep what the user typed, as the program selection does unless in front; the
// card has the value.
TEST_F(QuadTc, ProgrammingLeavesTheTextsAsTyped) {
    Plan(198);
    Open(kOutput);
    Choose(*window, "outputChannel0", "free ");
    Type(*window, "outputFrequency0", "474");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // The text stays "474" and is not rewritten as "474,0", while the record has the value in
    // tenths, 4740.
    EXPECT_EQ(TextOf(*window, "outputFrequency0"), "474");
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 4740);
}

// Choosing or typing the frequency of the first output of a pair also sets the second to the next
// channel up. K 5 lies at 175,2 MHz, so its partner goes 7 MHz higher to 182,2 MHz, which is K 6.
// The second pair of values shows that the partner's channel name is looked up in the plan in the
// special channels too.
TEST_F(QuadTc, TheSecondOutputOfAPairFollowsTheFirstChannelUp) {
    const std::array<std::array<const char*, 3>, 2> kPairs{
        {{"K 5", "182,2", "K 6"}, {"S 20", "303,2", "S 21"}}};
    AddCard(kSlot, 198);
    Open(kOutput);
    for (const auto& [first, frequency, second] : kPairs) {
        Choose(*window, "outputChannel0", first);
        EXPECT_EQ(TextOf(*window, "outputFrequency1"), frequency);
        EXPECT_EQ(TextOf(*window, "outputChannel1"), second);
    }
    Choose(*window, "outputChannel2", "free ");
    // A frequency typed on a free output takes its partner along as well: 48,2 + 7 = 55,2. The
    // point is accepted as a decimal sign, and the field then shows a comma.
    Type(*window, "outputFrequency2", "48.2");
    EXPECT_EQ(TextOf(*window, "outputFrequency3"), "55,2");
    EXPECT_EQ(TextOf(*window, "outputFrequency2"), "48,2");
    Click(*window, "close");
    // What was last shown is what is stored: output A2 follows S 20 to 303,2 MHz. The first two
    // outputs keep their frequency in the card record, while the fourth has it in the stream
    // record as its picture carrier.
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 3032);
    EXPECT_EQ(card.channelNameB, "S 21");
    EXPECT_EQ(transcoder.outputs[3].pictureCarrier.ToInt(), 552);
}

TEST_F(QuadTc, TheLevelsOfAPairStayWithinTwoDecibels) {
    // Positions in the two level lists, where one step is 0.5 dB, so 2 dB are four steps. With A2
    // at 24 the 20 of A1 is just within reach; at 26 it moves up to 26 - 4 = 22, and at 10 it
    // moves down to 10 + 4 = 14.
    struct Case {
        int a1;
        int a2;
        int adjustedA1;
    };
    const Case kCases[] = {{20, 24, 20}, {20, 26, 22}, {20, 10, 14}};
    AddCard(kSlot, 200);
    Open(kOutput);
    // One answer for each of the two cases that need an adjustment: No keeps the notice coming,
    // Yes switches it off. The first case needs none and so takes no answer.
    prompter.answers = {Answer::No, Answer::Yes};
    for (const Case& test : kCases) {
        // A1 is put back to 20 each time, since the case before may have moved it.
        Find<QComboBox>(*window, "rfLevel0").setCurrentIndex(test.a1);
        Choose(*window, "rfLevel1", ItemsOf(*window, "rfLevel1")[test.a2]);
        EXPECT_EQ(Find<QComboBox>(*window, "rfLevel0").currentIndex(), test.adjustedA1) << test.a2;
    }
    // The second answer suppressed the notice; the levels are still adjusted.
    Choose(*window, "rfLevel1", ItemsOf(*window, "rfLevel1")[31]);
    // 31 - 4 = 27: the limit works as before, and the count of two below shows that it did so
    // silently.
    EXPECT_EQ(Find<QComboBox>(*window, "rfLevel0").currentIndex(), 27);
    EXPECT_EQ(prompter.Count(
                  "The max. RF-Level difference within\na channel pair is 2 dB!\n\nThe RF-Level for output "
                  "A1 is adjusted!\n\nSuppress further information?"),
              2);
    EXPECT_FALSE(settings.rfLevelPairNotice);
}

TEST_F(QuadTc, DeviationListsEndAtTheCardsLoudestDeviation) {
    // The list of a type ends at its loudest step. With code 20 as 0 dB and 1 dB a step, 27 items
    // end at code 26, which is +6 dB, and 24 items end at code 23, which is +3 dB.
    for (const auto& [type, count] : {std::pair{203, 27}, std::pair{206, 24}}) {
        AddCard(kSlot, type);
        // The first sound is stored with the last code that the list has, so a list with one item
        // too few would show no text for it.
        transcoder.outputs[0].deviationCodes = {static_cast<Byte>(count - 1), 20};
        Open(kOutput);
        EXPECT_EQ(ItemsOf(*window, "deviation1_0").size(), count);
        EXPECT_EQ(TextOf(*window, "deviation1_0"), type == 206 ? "+ 3,0 dB" : "+ 6,0 dB");
        EXPECT_EQ(TextOf(*window, "deviation2_0"), "  0,0 dB");
        window.reset();
    }
}

TEST_F(QuadTc, TheHardwarePageShowsWhatTheCardReported) {
    // Of the option bits 0x91 only 0x80, the CI interface, is kept, and only for type 203, whose
    // page shows it checked. Type 198 ends with 0x00.
    for (const auto& [type, kept] : {std::pair{203, 0x80}, std::pair{198, 0x00}}) {
        AddCard(kSlot, type);
        stream.mode.options.SetRaw(0x91);
        QWidget& page = Open(kHardware);
        EXPECT_EQ(Find<QCheckBox>(page, "ciInterface").isChecked(), type == 203);
        EXPECT_FALSE(Find<QCheckBox>(page, "ac3Decoder").isChecked());
        EXPECT_EQ(Find<QComboBox>(page, "tunerC").isVisible(), false);
        // Leaving the hardware page stores it, which is what the check of the option bits needs.
        On(kInput);
        EXPECT_EQ(stream.mode.options.Raw(), kept) << type;
        window.reset();
    }
    // The number of tuner rows follows the type: four for 201, so "tunerD" is visible, and two for
    // 204.
    for (const auto& [type, tuner, rows] : {std::tuple{201, "DVB-S2", 4}, std::tuple{204, "DVB-CT2", 2}}) {
        AddCard(kSlot, type);
        QWidget& page = Open(kHardware);
        EXPECT_EQ(TextOf(page, "tunerB"), tuner);
        EXPECT_EQ(Find<QWidget>(page, "tunerD").isVisible(), rows == 4) << type;
        window.reset();
    }
}

// 0x0306 has bits 1, 2, 8 and 9 set. The click adds the switch, bit 0, and the page keeps only
// that and the search mode in bits 2 and 3, which leaves 0x0005: switched on, search mode 1.
TEST_F(QuadTc, ATwoTunerPageKeepsOnlyTheSwitchAndSearchMode) {
    AddCard(kSlot, 199);
    card.codeRateA = CodeRateCode::Rate3_4;
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[1].SetRaw(0x0306);
    Open();
    // A frontend that is off has its fields closed, and its switch opens them at once, without the
    // page being stored or entered again.
    EXPECT_FALSE(Find<QWidget>(*window, "symbolRateB").isEnabled());
    Click(*window, "frontendActiveB");
    EXPECT_TRUE(Find<QWidget>(*window, "symbolRateB").isEnabled());
    Type(*window, "symbolRateA", "5");
    Click(*window, "close");
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0005);
    // Symbol rates are kept in hundredths, so the "5" typed above is 5,00 MS/s.
    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 500);
}

TEST_F(QuadTc, TheTwoTunerPageShowsThePacketNameAndItsFieldsEndInOneLine) {
    AddCard(kSlot, 198);
    card.programNameA.Set("Astra TP 1");
    stream.inputFlags[0].Set(InputFlag::Active);
    Open();
    EXPECT_EQ(TextOf(*window, "programNameA"), "Astra TP 1");
    // Qt lays widgets out when it handles the posted layout requests. Handling them here makes
    // sure that the positions measured below are the final ones.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto right = [&](const QString& name) {
        const auto& field = Find<QWidget>(*window, name);
        // The right edge is taken in the window's coordinates, as the two fields need not have the
        // same parent and their own x values could then not be compared.
        return field.mapTo(window.get(), QPoint(field.width(), 0)).x();
    };
    EXPECT_EQ(right("symbolRateA"), right("satIfFrequencyA"));  // "MS/s" is wider than "MHz"
}

// One switch of the number base stands beside each frontend's TS-ID and ON-ID and names the base for both.
TEST_F(QuadTc, TheTwoTunerPageNamesItsFieldsAndBaseAsTheCardWindowDoes) {
    AddCard(kSlot, 198);
    QWidget& page = Open();
    QStringList labels;
    for (const QLabel* label : page.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("SAT-IF-Freq.:"));
    // The one label carries two lines with an empty one between, so that it names the base beside
    // both fields. That is why no label "onIdABase" exists.
    EXPECT_EQ(TextOf(page, "tsIdABase"), "dec.\n\ndec.");
    EXPECT_EQ(page.findChild<QWidget*>("onIdABase"), nullptr);
    window.reset();
    // The setting is changed while no window is open, and the page built afterwards takes it up.
    project.hexDisplay = true;
    EXPECT_EQ(TextOf(Open(), "tsIdBBase"), "hex.\n\nhex.");
}

TEST_F(QuadTc, AnXmlTestFileGoesToTheCardAsItIs) {
    sim::Card& installed = Plan(198);
    const std::string document =
        "<?xml version=\"1.0\"?>\n<write><decoder num=\"1\"><mode>pid</mode></decoder></write>";
    // The prompter hands out one file name for each time a file is asked for. With only one in the
    // list, the second call below gets none, as if the user had cancelled.
    prompter.files = {WriteFile("trial.xml", document)};
    OpenWindow<Karte_Quad_TC_Sheet>();
    // The fixture holds the window as a more general type, and this call exists only on the card's
    // own window.
    static_cast<Karte_Quad_TC_Sheet&>(*window).SendXmlTestFile();
    EXPECT_THAT(prompter.Shown(), ElementsAre("XML-Testdaten erfolgreich übertragen!"));
    EXPECT_THAT(installed.xml.documents, ElementsAre(document));

    // Without a file chosen nothing is sent, and nothing more is said.
    static_cast<Karte_Quad_TC_Sheet&>(*window).SendXmlTestFile();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(installed.xml.documents.size(), 1u);
}

// Counts the stream information requests for one input among the documents that the card got.
// `input` starts at 0 while the XML numbers start at 1, so input 0 is found as num="1". The
// closing quote and bracket belong to the text sought, so 1 does not also match 10.
int StreamInfoRequests(const sim::Card& installed, int input) {
    const std::string request = "<streaminfo num=\"" + std::to_string(input + 1) + "\">";
    return static_cast<int>(std::ranges::count_if(installed.xml.documents, [&](const std::string& document) {
        return document.find(request) != document.npos;
    }));
}

// A round trip: chosen in the window, programmed, wiped from the project, read back from the card.
// Whatever is right at the end must have travelled through the card.
TEST_F(QuadTc, WhatIsChosenForAnOutputIsProgrammedAndReadBack) {
    OpenRead(203, kOutput);
    Choose(*window, "outputChannel0", "K 30");
    On(kProgramSelection);
    Click(*window, "readStreamInfo");
    Choose(*window, "service0", "[B] ZDF HD");
    // Choosing a service of input B sets the CAM slot of the same letter without a further click.
    EXPECT_EQ(TextOf(*window, "cam0"), "Slot B");
    Click(*window, "program");
    EXPECT_FALSE(Find<QWidget>(*window, "changeHint").isVisible());
    window.reset();
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    // Both records are emptied, or the values looked at below could be those from before the
    // programming. The card type has to be put back, because the window to be opened depends on
    // it.
    Zero(card);
    project.cardStreams.Clear(kSlot);
    card.cardType = 203;
    Open(kOutput);
    Click(*window, "read");
    EXPECT_EQ(TextOf(*window, "outputChannel0"), "K 30");
    // The record is asked for again after the clearing and the read. Input and CAM slot both count
    // from 1 here, so 2 stands for input B and for slot B.
    const TcDecoderOptionRecord& decoder = project.Stream(kSlot).transcoder.decoders[0];
    EXPECT_EQ(decoder.serviceId, 10301);
    EXPECT_EQ(decoder.serviceName, "ZDF HD");
    EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::InputSelection), 2);
    EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::CamSelection), 2);
}

// A stored service is the only entry in its list, and the list is closed until the card has been
// asked. Asking with no input in use opens the list but changes nothing, and the stored service
// survives the close. Once a real answer comes without that service, the first one reported takes
// its place.
TEST_F(QuadTc, AStoredServiceShowsAloneUntilTheCardIsAsked) {
    sim::Card& installed = Plan(198);
    TcDecoderOptionRecord& decoder = transcoder.decoders[1];
    decoder.serviceId = 777;
    decoder.serviceName.Set("Stored");
    decoder.flags.SetField(TcDecoderFlag::InputSelection, 2);
    decoder.audios[0].language.Set("fra");
    QWidget& page = Open(kProgramSelection);
    // Taken after the opening, which may give an untouched output its usual values, so the
    // comparison below tells only of the asking and the close.
    const TcDecoderOptionRecord before = decoder;
    EXPECT_THAT(ItemsOf(page, "service1"), ElementsAre("[B] Stored"));
    EXPECT_EQ(TextOf(page, "firstAudio1"), "fra");
    EXPECT_FALSE(Find<QWidget>(page, "service1").isEnabled());
    Click(page, "readStreamInfo");  // with no input in use, the card isn't asked
    EXPECT_THAT(prompter.Shown(), ElementsAre("No Input active!"));
    EXPECT_EQ(StreamInfoRequests(installed, 0), 0);
    EXPECT_TRUE(Find<QWidget>(page, "service1").isEnabled());
    Click(*window, "close");
    EXPECT_TRUE(SameBytes(before, decoder));
    prompter.messages.clear();

    // Input B is not in use, so only input A is asked, and it answers at once.
    stream.inputFlags[0].Set(InputFlag::Active);
    // A service with an ECM entry is an encrypted one, and the list marks it with "#" after the
    // input's letter. The service before it has none and stays unmarked.
    installed.inputs[0].services[1].ecms = {{0x1702, 0x1FF0}};
    Open(kProgramSelection);
    Click(*window, "readStreamInfo");
    EXPECT_THAT(ItemsOf(*window, "service1"), ElementsAre("[A] Das Erste HD", "[A]# arte HD"));
    EXPECT_EQ(StreamInfoRequests(installed, 0), 1);
    EXPECT_EQ(StreamInfoRequests(installed, 1), 0);
    EXPECT_EQ(decoder.audios[1].language, "???");  // the stored service is gone, and with it its languages
    Click(*window, "close");
    // The first service in the list was taken over, together with input A, which is 1 in the
    // field. The old field value was 2.
    EXPECT_EQ(decoder.serviceId, 28106);
    EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::InputSelection), 1);
}

// An output in PID mode is programmed without a service, and keeps the one chosen for it, with its languages,
// when the page is shown again.
TEST_F(QuadTc, AnOutputInPidModeKeepsItsServiceWhenItIsProgrammed) {
    sim::Card& installed = Plan(198);
    TcDecoderOptionRecord& decoder = PidModeOutput();
    Open(kProgramSelection);
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Sections are kept under name and number, the number starting at 1, so decoder index 1 is
    // found under 2.
    const std::string& sent = installed.xml.sections.at({"decoder", 2});
    EXPECT_THAT(sent, testing::HasSubstr("<mode>pid</mode>"));
    EXPECT_THAT(sent, testing::HasSubstr("<serv_name>arte HD</serv_name>\n<sid>0</sid>\n"));
    // The copy is made after the programming, and showing the page again and closing it must not
    // alter a byte. The service number is still 28107 in the record although 0 went to the card.
    const TcDecoderOptionRecord programmed = decoder;
    EXPECT_EQ(decoder.serviceId, 28107);
    window.reset();

    QWidget& page = Open(kProgramSelection);
    EXPECT_THAT(ItemsOf(page, "service1"), ElementsAre("[A] arte HD"));
    EXPECT_EQ(TextOf(page, "firstAudio1"), "fra");
    Click(*window, "close");
    EXPECT_TRUE(SameBytes(programmed, decoder));
    EXPECT_EQ(decoder.subtitleLanguage, "eng");
}

// The card can only report the 0 that it was sent for the service of an output in PID mode: a read keeps the
// service, and with it the languages and the subtitle that the page shows.
TEST_F(QuadTc, AnOutputInPidModeKeepsItsServiceWhenTheCardIsRead) {
    sim::Card& installed = Plan(198);
    TcDecoderOptionRecord& decoder = PidModeOutput();
    Open(kProgramSelection);
    Click(*window, "program");
    // Makes sure that the card really holds 0 as the service, since otherwise the read below would
    // bring the right number back by itself.
    ASSERT_THAT(installed.xml.sections.at({"decoder", 2}), testing::HasSubstr("<sid>0</sid>"));
    window.reset();

    Open(kProgramSelection);
    Click(*window, "read");
    QWidget& page = On(kProgramSelection);
    EXPECT_EQ(decoder.serviceId, 28107);
    EXPECT_THAT(ItemsOf(page, "service1"), ElementsAre("[A] arte HD"));
    EXPECT_EQ(TextOf(page, "firstAudio1"), "fra");
    Click(*window, "close");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(decoder.serviceId, 28107);
    EXPECT_EQ(decoder.audios[0].language, "fra");
    EXPECT_TRUE(decoder.flags.Has(TcDecoderFlag::Subtitles));
    EXPECT_EQ(decoder.subtitleLanguage, "eng");
}

// A CAM slot of 3 has no item: it shows none, and is kept until one is chosen.
TEST_F(QuadTc, ACamSlotThatTheListLacksIsKept) {
    // Three stored slots: 0 and 2 have items, 3 has none and shows an empty text. Each one must
    // come out of the close as it went in.
    const struct {
        int stored;
        const char* shown;
    } cases[] = {{0, "none"}, {2, "Slot B"}, {3, ""}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        Plan(203);
        // Only inputs in use are asked for their services, so input A has to be switched on before
        // the list can be filled.
        stream.inputFlags[0].Set(InputFlag::Active);
        TcDecoderOptionRecord& decoder = transcoder.decoders[0];
        decoder.serviceId = 28106;
        decoder.serviceName.Set("Das Erste HD");
        decoder.flags.SetField(TcDecoderFlag::InputSelection, 1);
        decoder.flags.SetField(TcDecoderFlag::CamSelection, stored);
        Open(kProgramSelection);
        Click(*window, "readStreamInfo");
        EXPECT_EQ(TextOf(*window, "service0"), "[A] Das Erste HD");
        EXPECT_EQ(TextOf(*window, "cam0"), shown);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::CamSelection), stored);
        window.reset();
    }
}

// Before the card is asked, the stored service is marked with its input field plus 9, as a hexadecimal digit.
TEST_F(QuadTc, AStoredServiceIsMarkedWithItsInputField) {
    // The field value plus 9 is written in hexadecimal: 1 gives A, 4 gives D, 0 gives 9 and 7
    // gives 16, which is "10". The mark is thus the input's letter for 1 to 4 and still legible
    // for any other stored value.
    for (const auto& [input, shown] : std::initializer_list<std::pair<int, const char*>>{
             {0, "[9] Stored"}, {1, "[A] Stored"}, {4, "[D] Stored"}, {7, "[10] Stored"}}) {
        Plan(200);
        TcDecoderOptionRecord& decoder = transcoder.decoders[0];
        decoder.serviceId = 777;
        decoder.serviceName.Set("Stored");
        decoder.flags.SetField(TcDecoderFlag::InputSelection, input);
        QWidget& page = Open(kProgramSelection);
        const TcDecoderOptionRecord before = decoder;  // with what an untouched card gets on opening
        EXPECT_THAT(ItemsOf(page, "service0"), ElementsAre(shown));
        Click(*window, "close");
        EXPECT_TRUE(SameBytes(before, decoder)) << input;
        window.reset();
    }
}

TEST_F(QuadTc, AnInputThatNeverReportsServicesIsAskedUntilTheTimeIsUp) {
    sim::Card& installed = OpenRead(202, kProgramSelection);
    // The inputs fail in different ways: A is never ready, so it is asked again and again, while B
    // answers with an empty list. Neither adds a service, which is why the message appears. The
    // lists are opened all the same.
    installed.inputs[0].ready = false;
    installed.inputs[1].services.clear();
    Click(*window, "readStreamInfo");
    EXPECT_EQ(prompter.Count("No service informationen present!"), 1);
    EXPECT_EQ(StreamInfoRequests(installed, 0), 5);  // a pass every three seconds until 12 s are over
    EXPECT_TRUE(Find<QWidget>(*window, "service0").isEnabled());
}

// An input without signal is found before the services are asked for. Output B2 (index 3) has its
// service from input C, as its field is 3, so the user is warned that it will be lost. After Yes,
// input C is skipped and input D is asked as usual.
TEST_F(QuadTc, ASilentInputIsLeftOutAfterAsking) {
    sim::Card& installed = OpenRead(200, kProgramSelection);
    installed.inputs[2].signal = false;
    installed.inputs[3].services = {sim::Service::Tv(11100, "3sat HD", 0x300)};
    transcoder.decoders[3].flags.SetField(TcDecoderFlag::InputSelection, 3);
    prompter.answers = {Answer::Yes};
    Click(*window, "readStreamInfo");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("No Input signal!\n\nAttention, selected services of input C will be "
                            "deleted!\n\nContinue?"));
    EXPECT_EQ(StreamInfoRequests(installed, 2), 0);
    EXPECT_EQ(StreamInfoRequests(installed, 3), 1);
}

// However the stream read ends, it sets the bus to 19200 baud (settings 00 00) once at its end; only a read
// that reaches the card's inputs raised it to 115200 (06 00) before.
TEST_F(QuadTc, TheStreamReadLeavesTheBusAtItsUsualSpeed) {
    // Each case spoils something after the card has been read, as a read would set the input
    // switches again. `speeds` is the list of settings expected on the bus, in their order.
    const struct {
        const char* name;
        CardTypeCode type;
        std::function<void(sim::Card&)> arrange;
        std::vector<std::string> speeds;
    } cases[] = {
        {"read", 202, [](sim::Card&) {}, {"06 00", "00 00"}},
        {"no input in use",
         198,
         [this](sim::Card&) {
             for (Flags<InputFlag>& flags : stream.inputFlags)
                 flags.Set(InputFlag::Active, false);
         },
         {"00 00"}},
        {"silent input declined",
         202,
         [this](sim::Card& installed) {
             installed.inputs[1].signal = false;
             prompter.answers = {Answer::No};
         },
         {"00 00"}},
    };
    for (const auto& [name, type, arrange, speeds] : cases) {
        SCOPED_TRACE(name);
        sim::Card& installed = OpenRead(type, kProgramSelection);
        arrange(installed);
        // The read of the card above talks on the bus too, so its telegrams are dropped from the
        // log here.
        headEnd.log.Clear();
        Click(*window, "readStreamInfo");
        std::vector<std::string> sent;
        // A frame is logged as hexadecimal bytes with blanks between them. Its last eight
        // characters are three bytes, such as "06 00 xx", and the first five of these are the two
        // settings bytes in front of the frame's final byte.
        for (const std::string& frame : headEnd.log.Hex({.command = sim::command::kWriteSettings}))
            sent.push_back(frame.substr(frame.size() - 8, 5));
        EXPECT_EQ(sent, speeds);
        window.reset();
        prompter.messages.clear();
    }
}

// Two outputs may use one CAM slot only if their services come from the same input. The slot
// follows the input when a service is chosen, but a slot that the other output holds is avoided,
// and a clash made by hand is put right with a message.
TEST_F(QuadTc, CamSlotsFollowTheInputsAndAreFixedWhenTheyClash) {
    OpenRead(202, kProgramSelection);
    Click(*window, "readStreamInfo");
    Choose(*window, "service1", "[B] ZDF HD");
    EXPECT_EQ(TextOf(*window, "cam1"), "Slot B");
    Choose(*window, "service0", "[B] ZDF HD");  // input B, but B's slot is taken
    EXPECT_EQ(TextOf(*window, "cam0"), "Slot A");
    // Output A takes its service from input A again while output B still descrambles input B in
    // slot B. Choosing slot B for output A as well would mix two inputs in one slot, so it goes
    // back to slot A.
    Choose(*window, "service0", "[A] arte HD");
    Choose(*window, "cam0", "Slot B");
    EXPECT_EQ(prompter.Count("This CAM Congfiguration is invalid!\n\nThe settings will be fixed!"), 1);
    EXPECT_EQ(TextOf(*window, "cam0"), "Slot A");
    // Services of one input may share a slot.
    Choose(*window, "service0", "[B] ZDF HD");
    Choose(*window, "cam0", "Slot B");
    EXPECT_EQ(TextOf(*window, "cam0"), "Slot B");
    // Still the one message from the clash above: sharing a slot within one input is accepted
    // without a word.
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(QuadTc, SoundsThatTheCardCannotPlayAreReported) {
    sim::Card& installed = OpenRead(203, kProgramSelection);
    using namespace sim::stream_type;
    // The first of these services has no sound but AC-3, the second has an MPEG sound and an AC-3
    // one. They are set before the card is asked, since the page learns the sounds from that
    // answer.
    installed.inputs[0].services[1].components = {{kVideo, 0x111}, {kAc3, 0x112, "deu"}};
    installed.inputs[1].services[0].components = {
        {kVideo, 0x201}, {kAudio, 0x202, "deu"}, {kAc3, 0x203, "eng"}};
    // The decoder named here is one that plays no AC-3. Without such an answer the choice of an
    // AC-3 sound would not be reported.
    installed.xml.sections[{"hardware_info", 0}] = "<decoder>h61</decoder>";
    Click(*window, "readStreamInfo");
    prompter.messages.clear();
    const QString kAc3Only =
        "The selected service can not be decoded because\nthis service includes only AC-3 sounds!";
    Choose(*window, "service0", "[A] arte HD");
    EXPECT_EQ(prompter.Count(kAc3Only), 1);
    Choose(*window, "service0", "[B] ZDF HD");
    // The count is still 1 from the service before: an MPEG sound beside the AC-3 one is enough,
    // so no second message may come.
    EXPECT_EQ(prompter.Count(kAc3Only), 1);
    EXPECT_THAT(ItemsOf(*window, "firstAudio0"), ElementsAre("deu (mpg)", "eng (ac3)"));
    Choose(*window, "firstAudio0", "eng (ac3)");
    EXPECT_EQ(prompter.Count("The Decoding of AC-3 sounds (Dolby Digital)\nis not supported by this hardware "
                             "version!"),
              1);
    // The second audio plays MPEG only, when the output uses one.
    On(kOutput);
    // The second sound counts only in a mode that takes two sounds. The mode belongs to the output
    // page, so the test goes there and back before it chooses the sound.
    Choose(*window, "audioMode0", "auto 2PIDs");
    On(kProgramSelection);
    Choose(*window, "secondAudio0", "eng (ac3)");
    EXPECT_EQ(prompter.Count("Only mpg sounds (MPEG-2) are supported for the 2. Audio!"), 1);
}

// Both outputs have something to report, but the check stops at the first finding, so only output
// A is named. The message does not hold the programming up, as the parameters are sent once all
// the same. With output A put right, the next programming gets as far as output B.
TEST_F(QuadTc, ProgrammingTellsOfSoundsThatTheCardCannotPlayAndGoesOn) {
    sim::Card& installed = OpenRead(203, kOutput);
    installed.xml.sections[{"hardware_info", 0}] = "<decoder>h61</decoder>";
    // Output B needs a mode with two sounds, since its wrong type is in the second one, which is
    // not looked at otherwise.
    Choose(*window, "audioMode1", "auto 2PIDs");
    transcoder.decoders[0].audios[0].type.Set("ac3");
    transcoder.decoders[1].audios[1].type.Set("ac3");
    Click(*window, "program");
    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre(
            "The Decoding of AC-3 sounds (Dolby Digital)\nis not supported by this hardware version!"));
    EXPECT_EQ(prompter.messages.front().caption, "Output A");
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters, .slot = 0}), 1);

    prompter.messages.clear();
    transcoder.decoders[0].audios[0].type.Set("mpg");
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Only mpg sounds (MPEG-2) are supported for the 2. Audio!"));
    EXPECT_EQ(prompter.messages.front().caption, "Output B");
}

TEST_F(QuadTc, OutputStatusLinesAndTheDecoderReport) {
    // A state byte of the card and how the page shows it: 0x02 is plain "OK", 0x04 is a decoder
    // error in bold and the only one with a button for details, and 0x80 is in bold with its
    // number but without that button.
    struct Case {
        Byte state;
        const char* text;
        bool bold;
        bool errorInfo;
    };
    const Case kCases[] = {
        {0x04, "Decoder error!", true, true},
        {0x02, "OK", false, false},
        {0x80, " (0x80) -> Hardware Error!", true, false},
    };
    sim::Card& installed = Plan(198);
    for (const Case& test : kCases) {
        installed.state[1] = test.state;
        Open(kProgramSelection);
        Click(*window, "refresh");
        const auto& status = Find<QLabel>(*window, "outputStatus1");
        EXPECT_EQ(status.text(), test.text);
        EXPECT_EQ(status.font().bold(), test.bold) << test.text;
        EXPECT_EQ(Find<QWidget>(*window, "errorInfo1").isVisible(), test.errorInfo) << test.text;
        window.reset();
    }
    installed.state[1] = 0x04;
    // 8194 is 8192 + 2, so two bits are set, and the message has one line for each. The section
    // carries number 2 because the output's index is 1.
    installed.xml.sections[{"decoder_info", 2}] = "<status>8194</status>";
    Open(kProgramSelection);
    Click(*window, "refresh");
    Click(*window, "errorInfo1");
    EXPECT_THAT(prompter.Shown(), ElementsAre("- no stream\n- video decoder error"));
    EXPECT_EQ(prompter.messages.back().caption, "Error info - Output A2");
}

TEST_F(QuadTc, ACardThatRefusesThePagesOwnRequestsIsReported) {
    Plan(202);
    QWidget& page = Open(kProgramSelection);
    // The refusal begins after the window is open, so that it meets only the request that the page
    // itself sends for the CAM state.
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kXmlBlock}).Always();
    Click(page, "refreshCamState");
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1)
        << prompter.Shown().join('|').toStdString();
    EXPECT_EQ(TextOf(page, "camModuleA"), "Installation");
}

// The XML of a programming, worked out from what each section carries.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

// Builds a whole document around sections: the declaration, then the root element with the body in
// it. Document("read", x) gives "<read>", x and "</read>". The std::string in the middle is
// needed, as two C strings cannot be added with +.
std::string Document(const char* root, const std::string& body) {
    return kDeclaration + std::string("<") + root + ">\n" + body + "</" + root + ">\n";
}

// The decoder of a card of types 202 to 205, as far as this test sets it.
std::string DecoderXml(int decoder, const std::string& head, const std::string& sounds, const char* teletext,
                       const std::string& subtitle) {
    // The parameters are the parts in which the two expected decoders differ. Everything else is
    // what a decoder gets that nobody edited: ticker off, times and dates of zero, and the usual
    // colours and positions. If a default of the decoder section changes, this is the text to
    // adapt.
    return "<decoder num=\"" + std::to_string(decoder) + "\">\n" + head +
           "<pcr>0</pcr>\n<video>\n<norm>pal</norm>\n<pid>0</pid>\n<pid_type></pid_type>\n</video>\n" +
           sounds + "<teletext>\n<ena>" + teletext + "</ena>\n<pid>0</pid>\n</teletext>\n" + subtitle +
           "<wss>\n<mode>auto</mode>\n</wss>\n<conv>\n<mode>16_9</mode>\n</conv>\n<quality>0</quality>\n"
           "<vps>\n<mode>auto</mode>\n<ena>off</ena>\n<cni>0</cni>\n</vps>\n"
           // Test line numbers count only while their lines are switched on.
           "<testlines>\n<ccir17>0</ccir17>\n<ccir18>0</ccir18>\n<ccir330>0</ccir330>\n<ccir331>0</ccir331>\n"
           "<ramp>0</ramp>\n<sinxx>0</sinxx>\n</testlines>\n"
           "<osd>\n<ena>off</ena>\n<time_sync_source>0</time_sync_source>\n<period>0</period>\n"
           "<duration>0</duration>\n<date_on>00.00.0</date_on>\n<time_on>00:00</time_on>\n"
           "<date_off>00.00.0</date_off>\n<time_off>00:00</time_off>\n<text></text>\n<dir>0</dir>\n"
           "<error_text_ena>off</error_text_ena>\n<error_time>0</error_time>\n<error_text></error_text>\n"
           "<y_pos_4_3>31</y_pos_4_3>\n<y_pos_16_9>95</y_pos_16_9>\n<txt_color>00000001</txt_color>\n"
           "<bkg_color>00000000</bkg_color>\n<brd_color>00000008</brd_color>\n<brd_thickn>0</brd_thickn>\n"
           "<speed>0</speed>\n</osd>\n</decoder>\n";
}

// Two halves. First the window is opened, every page visited and closed without an edit, and the
// records must equal the old ones plus the changes spelled out below. Then the card is programmed,
// and every XML document it gets is compared as text, so order, line breaks and number formats
// count as well.
TEST_F(QuadTc, EveryPageLeftUneditedStoresWhatItShowsAndTheCardGetsIt) {
    sim::Card& installed = Plan(202);
    card.programNameA.Set("Astra TP 1");
    card.inputFrequencyA = Bcd4::FromInt(1420);
    card.inputSymbolRateA = Bcd4::FromInt(2750);
    // The record counts card inputs from 0 and the XML from 1, so this 4 is sent as
    // <in_num>5</in_num>. The symbol rate above goes out in kS/s: 2750 hundredths become 27500.
    card.inputSelectA = 4;
    card.tsIdA = 1051;
    card.onIdA = 1;
    card.codeRateA = CodeRateCode::Rate3_4;
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[0].SetField(InputFlag::SearchMode, 2);
    stream.inputFlags[0].Set(InputFlag::Lock);  // not this card's
    // 471,2 MHz in tenths. The XML carries it as 471.250000, because 0.05 MHz is added to what the
    // record can hold. Output B with its 0 is accordingly sent as 0.050000.
    card.outputFrequencyA = Bcd4::FromInt(4712);
    card.flagsA.Set(ChannelFlag::SpectrumInverted);  // not this card's either
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    card.flagsB.Set(ChannelFlag::RfFilterOff);  // a card without RF filter
    // Levels are steps of 0.5 dB downwards, so 4 is sent as -2.0.
    card.levels[0] = 4;
    stream.output[1].flags.SetRaw(0x0107);  // switch, filter, spectrum of output B, and a high bit of others
    // With an audio mode and deviations of its own, output index 1 no longer counts as untouched.
    // It therefore keeps these values and is missing from the list of outputs that get the usual
    // ones below.
    transcoder.outputs[1].SetAudioMode(TcAudioMode::Mono);
    transcoder.outputs[1].deviationCodes = {23, 23};
    TcDecoderOptionRecord& first = transcoder.decoders[0];
    first.serviceId = 28106;
    first.serviceName.Set("Das Erste HD");
    first.flags.SetField(TcDecoderFlag::InputSelection, 1);
    first.flags.SetField(TcDecoderFlag::CamSelection, 1);
    first.audios[0] = {.language = {}, .type = {}};
    first.audios[0].language.Set("deu");
    first.audios[0].type.Set("mpg");
    // These bytes stand for "no second sound". They are written to the card as blanks, which is
    // the <lang1> of three blanks in the expected CAM section.
    first.audios[1].language.SetBytes(kNoAudioLanguage);
    TcDecoderOptionRecord& second = transcoder.decoders[1];
    // This output has a subtitle and a language but no service. Storing it must take both away
    // again.
    second.flags.Set(TcDecoderFlag::Subtitles);
    second.subtitleLanguage.Set("deu");
    second.audios[0].language.Set("eng");

    // The expectation starts from the records as they are before the window opens, and each rule
    // is then applied to it by hand. A byte that some page changes without such a rule makes the
    // comparison fail.
    CardRecord expected = card;
    const auto expectedStream = std::make_unique<CardStreamRecord>(stream);
    Open();
    VisitEveryPageAndClose();

    // The window gives outputs without sound carriers the usual ones; the output page gives an untouched
    // output stereo at 0 dB, teletext and the usual test lines.
    for (TcOutputRecord& output : expectedStream->transcoder.outputs) {
        output.soundCarrierMHz = {5.5, 5.7421875};
        output.soundCarrierLevels = {-130, -200};
    }
    // The outputs with index 2 and 3 are filled too, although this card has only two, since the
    // stream record has room for four.
    for (const int output : {0, 2, 3}) {
        expectedStream->transcoder.outputs[output].SetAudioMode(TcAudioMode::Stereo);
        expectedStream->transcoder.outputs[output].deviationCodes = {20, 20};
        TcDecoderOptionRecord& decoder = expectedStream->transcoder.decoders[output];
        decoder.flags.Set(TcDecoderFlag::Teletext);
        decoder.testLines[0] = 17;
        decoder.testLines[1] = 18;
        decoder.testLines[2] = 330;
        decoder.testLines[5] = 331;
    }
    // The input page keeps the switch and the search mode of each input, and the automatic code rate.
    expectedStream->inputFlags[0].Set(InputFlag::Lock, false);
    expected.codeRateA = CodeRateCode::Auto;
    // The output page keeps each output's switch alone, names it after its frequency, and writes the
    // stream record's words of outputs A and B from that.
    expected.flagsA = {};
    expected.flagsB = {};
    expected.flagsB.Set(ChannelFlag::SwitchedOff);
    // 471,2 MHz is channel K 21 of the plan. Output B has no frequency, no channel fits it, and
    // its name becomes "free".
    expected.channelNameA.Set("K 21");
    expected.channelNameB.Set("free");
    expectedStream->output[0].flags.SetRaw(0x0001);
    // Of the 0x0107 set above, the low bits go because output B is off and has neither filter nor
    // inverted spectrum. The high bit belongs to others and stays.
    expectedStream->output[1].flags.SetRaw(0x0100);
    // An output without a service takes any languages, and no subtitle.
    for (TcAudioChoice& audio : expectedStream->transcoder.decoders[1].audios)
        audio.language.Set("???");
    expectedStream->transcoder.decoders[1].subtitleLanguage.Set("???");
    expectedStream->transcoder.decoders[1].flags.Set(TcDecoderFlag::Subtitles, false);
    EXPECT_TRUE(SameBytes(expected, card));
    EXPECT_TRUE(SameBytes(*expectedStream, stream));

    Open();
    // Whatever the opening may have sent is dropped, so the list holds the programming alone.
    installed.xml.documents.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    const std::string modulatorSounds =
        "<audio1_carrier_frequency>5.5000000</audio1_carrier_frequency>\n"
        "<audio1_carrier_level>-13.0</audio1_carrier_level>\n";
    const std::vector<std::string> documents{
        Document("read", "<hardware_info>\n</hardware_info>\n"),
        Document("write",
                 "<input num=\"1\">\n<in_on>on</in_on>\n<in_num>5</in_num>\n<tp_name>Astra TP 1</tp_name>\n"
                 "<freq>1420</freq>\n<symrate>27500</symrate>\n<search_mode>dvbs2</search_mode>\n"
                 "<ts_id>1051</ts_id>\n<on_id>1</on_id>\n</input>\n"),
        Document("write",
                 "<input num=\"2\">\n<in_on>off</in_on>\n<in_num>1</in_num>\n<tp_name></tp_name>\n"
                 "<freq>0</freq>\n<symrate>0</symrate>\n<search_mode>auto</search_mode>\n"
                 "<ts_id>0</ts_id>\n<on_id>0</on_id>\n</input>\n"),
        Document("write",
                 "<modulator num=\"1\">\n<rf_on>on</rf_on>\n<audio1_modulation>0</audio1_modulation>\n" +
                     modulatorSounds +
                     "<audio1_deviation>0.0</audio1_deviation>\n<audio2_modulation>0</audio2_modulation>\n"
                     "<audio2_carrier_frequency>5.7421875</audio2_carrier_frequency>\n"
                     "<audio2_carrier_level>-20.0</audio2_carrier_level>\n"
                     "<audio2_deviation>0.0</audio2_deviation>\n<audio_dual_mode>normal</audio_dual_mode>\n"
                     "<picture_carrier_frequency>471.250000</picture_carrier_frequency>\n"
                     "<picture_carrier_level>-2.0</picture_carrier_level>\n<rf_filter>off</rf_filter>\n"
                     "<rf_chan>K 21</rf_chan>\n<modulation>on</modulation>\n</modulator>\n"),
        Document("write",
                 "<modulator num=\"2\">\n<rf_on>off</rf_on>\n<audio1_modulation>0</audio1_modulation>\n" +
                     modulatorSounds +
                     "<audio1_deviation>3.0</audio1_deviation>\n<audio2_modulation>0</audio2_modulation>\n"
                     "<audio2_carrier_frequency>5.7421875</audio2_carrier_frequency>\n"
                     "<audio2_carrier_level>-20.0</audio2_carrier_level>\n"
                     "<audio2_deviation>3.0</audio2_deviation>\n<audio_dual_mode>normal</audio_dual_mode>\n"
                     "<picture_carrier_frequency>0.050000</picture_carrier_frequency>\n"
                     "<picture_carrier_level>0.0</picture_carrier_level>\n<rf_filter>off</rf_filter>\n"
                     "<rf_chan>free</rf_chan>\n<modulation>on</modulation>\n</modulator>\n"),
        Document(
            "write",
            DecoderXml(1,
                       "<input_sel>1</input_sel>\n<cam_sel>1</cam_sel>\n<mode>auto</mode>\n<tsid>0</tsid>\n"
                       "<onid>0</onid>\n<audio_mode>stereo</audio_mode>\n"
                       "<serv_name>Das Erste HD</serv_name>\n<sid>28106</sid>\n",
                       "<audio num=\"1\">\n<lang>deu</lang>\n<type>mpg</type>\n<lang_2></lang_2>\n"
                       "<pid>0</pid>\n<pid_type>mpg</pid_type>\n</audio>\n",
                       "on",
                       "<subtitle>\n<ena>off</ena>\n<pid>0</pid>\n<lang></lang>\n<lang_2></lang_2>\n"
                       "</subtitle>\n")),
        Document(
            "write",
            DecoderXml(2,
                       "<input_sel>0</input_sel>\n<cam_sel>0</cam_sel>\n<mode>auto</mode>\n<tsid>0</tsid>\n"
                       "<onid>0</onid>\n<audio_mode>mono</audio_mode>\n<serv_name></serv_name>\n"
                       "<sid>0</sid>\n",
                       "<audio num=\"1\">\n<lang>\?\?\?</lang>\n<type></type>\n<lang_2></lang_2>\n"
                       "<pid>0</pid>\n<pid_type></pid_type>\n</audio>\n"
                       "<audio num=\"2\">\n<ena>off</ena>\n<lang>\?\?\?</lang>\n<type></type>\n"
                       "<lang_2></lang_2>\n<pid>0</pid>\n<pid_type></pid_type>\n</audio>\n",
                       "off",
                       "<subtitle>\n<ena>off</ena>\n<pid>0</pid>\n<lang>\?\?\?</lang>\n<lang_2></lang_2>\n"
                       "</subtitle>\n")),
        // The first decoder descrambles in slot A: what it decodes, its first sound, its second (none) and
        // its subtitle (none).
        Document("write",
                 "<cam num=\"1\">\n<services>\n<service sid=\"28106\">\n<selective>1</selective>\n"
                 "<element>\n<method>1</method>\n<content>0</content>\n</element>\n"
                 "<element>\n<method>1</method>\n<content>1</content>\n<lang1>deu</lang1>\n<lang2></lang2>\n"
                 "</element>\n"
                 "<element>\n<method>1</method>\n<content>1</content>\n<lang1>   </lang1>\n<lang2></lang2>\n"
                 "</element>\n"
                 "<element>\n<method>1</method>\n<content>3</content>\n<lang1></lang1>\n<lang2></lang2>\n"
                 "</element>\n</service>\n</services>\n</cam>\n"),
        Document("write", "<cam num=\"2\">\n<services>\n</services>\n</cam>\n"),
    };
    // The number is asserted first, because the loop below takes an element of the card's list for
    // each expected document and would run past its end if fewer had come.
    ASSERT_EQ(installed.xml.documents.size(), documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ(installed.xml.documents[i], documents[i]) << i;
}

TEST_F(QuadTc, TheOutputPageRewritesTheBitsItShowsAndKeepsTheInputsOfFourInputUnits) {
    // The page gets every bit set and writes back only those it knows. In the card's flags 0x10 is
    // "switched off" and 0x40 is "filter off", the latter kept only by the type with a filter. The
    // last unit has four inputs, which need the low two bits 0x03, so these survive there: 0x10
    // becomes 0x13.
    struct Case {
        BaseUnitType unit;
        CardTypeCode type;
        Byte flagsA;  // after the page stored 0xFF
        std::uint16_t wordA;
    };
    const Case cases[] = {
        {BaseUnitType::Lisse, 199, 0x50, 0x8080},  // switched off, filter off
        {BaseUnitType::Lisse, 198, 0x10, 0x8080},  // no filter to keep off
        {BaseUnitType::Pikko, 198, 0x13, 0x8080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AddCard(kSlot, c.type);
        // The unit decides whether the low bits are kept, so it has to be set before the window
        // opens and stores its pages for the first time.
        project.baseUnits[0].unitType = c.unit;
        card.flagsA.SetRaw(0xFF);
        stream.output[0].flags.SetRaw(0x80FF);
        stream.output[2].flags.SetRaw(0x80FF);
        // Bit 0 is the switch of the output in this word, so 0x00FE is an output that is off and
        // 0x80FF one that is on. The bits 0x8000 and 0x0080 are not the page's and must come
        // through in both.
        stream.output[3].flags.SetRaw(0x00FE);
        Open(kOutput);
        Click(*window, "close");
        EXPECT_EQ(card.flagsA.Raw(), c.flagsA);
        EXPECT_EQ(stream.output[0].flags.Raw(), c.wordA);
        // The words of the outputs with index 2 and 3 are their own source, so their filter bit
        // 0x0004 stays on a card with filter. The word of output A is written from the card's
        // flags instead, which say that its filter is off, and so it lacks the bit.
        const std::uint16_t filter = c.type == 199 ? 0x0004 : 0;
        EXPECT_EQ(stream.output[2].flags.Raw(), 0x8081 | filter);
        EXPECT_EQ(stream.output[3].flags.Raw(), 0x0080 | filter);
    }
}

// 255 is the stored value for "no input". Both 3 and 7 end there when the page is stored, even
// though nobody touched the lists.
TEST_F(QuadTc, AnOpenCardInputIsStoredAsNone) {
    AddCard(kSlot, 200);
    card.inputSelectA = 3;
    card.inputSelectB = 7;
    Open(kInput);
    Click(*window, "close");
    EXPECT_EQ(card.inputSelectA, 255);
    EXPECT_EQ(card.inputSelectB, 255);
}

// This card shows no CAM lists, so the page has no choice to store for them. The first two outputs
// keep the slot that the record has, while the third is set to 0.
TEST_F(QuadTc, HiddenCamListsKeepTheSlotOfTheFirstTwoOutputs) {
    OpenRead(198, kProgramSelection);
    stream.inputFlags[0].Set(InputFlag::Active);
    for (const int output : {0, 1, 2})
        transcoder.decoders[output].flags.SetField(TcDecoderFlag::CamSelection, 2);
    // The records were changed while the page was in front. Going away and back makes the page
    // load them.
    On(kHardware);
    On(kProgramSelection);
    Click(*window, "readStreamInfo");
    Click(*window, "close");
    EXPECT_EQ(transcoder.decoders[0].flags.Field(TcDecoderFlag::CamSelection), 2);
    EXPECT_EQ(transcoder.decoders[1].flags.Field(TcDecoderFlag::CamSelection), 2);
    EXPECT_EQ(transcoder.decoders[2].flags.Field(TcDecoderFlag::CamSelection), 0);
}

// For the first CAM the card gives no module name, so the page says "Installed" in its place, and
// "running" turns the later lamps good as well. For the second one, a missing module alone puts
// all three lamps on fault. The reset button then turns the lamps dark.
TEST_F(QuadTc, TheCamLampsShowWhatTheCardSays) {
    sim::Card& installed = Plan(204);
    installed.xml.sections[{"cam_info", 0}] =
        "<status><cam num=\"1\"><module_name></module_name><installed>1</installed><status>running</status>"
        "</cam><cam num=\"2\"><installed>0</installed></cam></status>";
    QWidget& page = Open(kProgramSelection);
    Click(page, "refreshCamState");
    EXPECT_EQ(TextOf(page, "camModuleA"), "Installed");
    EXPECT_EQ(TextOf(page, "camModuleB"), "No CAM");
    const auto lamp = [&](const char* name) { return Find<Lamp>(page, name).State(); };
    EXPECT_EQ(lamp("camInitializationA"), LampState::Good);
    EXPECT_EQ(lamp("camDecryptionA"), LampState::Good);
    for (const char* name : {"camInstallationB", "camInitializationB", "camDecryptionB"})
        EXPECT_EQ(lamp(name), LampState::Fault) << name;
    Click(*window, "reset");
    EXPECT_EQ(lamp("camInstallationA"), LampState::Dark);
}

// Adds the way into an output's options. The button for them is on the program selection, so that
// page has to be in front before Edit() is called.
class DecoderOptions : public QuadTc {
protected:
    // Opens the options of an output from the program selection, lets `drive` work on them, and closes them.
    void Edit(int output, const std::function<void(QDialog&)>& drive) {
        const NextDialog options(drive);
        Click(*window, QString("options%1").arg(output));
    }
};

TEST_F(DecoderOptions, TheCaptionNamesTheOutputAsTheCardDoes) {
    // Index 1 is the second output in both cases: B where each letter is one output, A2 where a
    // letter stands for a pair.
    for (const auto& [type, caption] :
         {std::pair{203, "Options - Output B"}, std::pair{198, "Options - Output A2"}}) {
        AddCard(kSlot, type);
        Open(kProgramSelection);
        Edit(1, [&](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle(), caption); });
        window.reset();
    }
}

// A line outside the usual ones, or an empty text, keeps the dialog open with the message. 22 is
// taken and stored in place 4, whose box sets the Ramp flag.
TEST_F(DecoderOptions, OnlyTheUsualTestLinesAreTaken) {
    AddCard(kSlot, 198);
    Open(kProgramSelection);
    TcDecoderOptionRecord& decoder = transcoder.decoders[0];
    for (const auto& [line, accepted] :
         {std::pair{"19", false}, std::pair{"", false}, std::pair{"22", true}}) {
        Edit(0, [&](QDialog& dialog) {
            // A click toggles the box, so it is clicked only when it is off. Switched off, the
            // line's number would not be the thing under test.
            if (!Find<QCheckBox>(dialog, "testLineOn4").isChecked())
                Click(dialog, "testLineOn4");
            Type(dialog, "testLine4", line);
            Click(dialog, "close");
            EXPECT_EQ(dialog.isVisible(), !accepted) << line;
        });
    }
    EXPECT_EQ(prompter.Count(
                  "The test lines could only be inserted in the\nfollowing lines: 17, 18, 22, 329, 330, 331, "
                  "335!\n\nPlease check your inputs!"),
              2);
    EXPECT_TRUE(decoder.flags.Has(TcDecoderFlag::Ramp));
    EXPECT_EQ(decoder.testLines[4], 22);
}

// Shows which edits reach the record at once and which wait for the close. The ticker's switch and
// the manual input selection are stored as they are clicked, whereas the PID typed in between is
// lost with Escape.
TEST_F(DecoderOptions, AnUntouchedRecordShowsTheUsualLookAndTickerSwitchesStoreAtOnce) {
    AddCard(kSlot, 202);
    // Only inputs in use are offered as a time source, so the list below holds input B alone.
    stream.inputFlags[1].Set(InputFlag::Active);
    Open(kProgramSelection);
    TcDecoderOptionRecord& decoder = transcoder.decoders[1];
    Edit(1, [&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "colourText"), "white");
        EXPECT_EQ(TextOf(dialog, "transparencyBackground"), "75%");
        EXPECT_EQ(TextOf(dialog, "errorTickerDelay"), "10 seconds");
        EXPECT_THAT(ItemsOf(dialog, "timeSource"), ElementsAre("Input B"));
        EXPECT_FALSE(Find<QWidget>(dialog, "colourText").isEnabled());
        Click(dialog, "tickerActive");
        EXPECT_TRUE(decoder.flags.Has(TcDecoderFlag::Ticker));
        Click(dialog, "timeControlled");
        // Switching the ticker off and on again clears the time control that was chosen before.
        Click(dialog, "tickerActive");
        Click(dialog, "tickerActive");
        EXPECT_FALSE(Find<QCheckBox>(dialog, "timeControlled").isChecked());
        // Choosing an input by hand puts the output into PID mode and opens the PID fields. The
        // record keeps this after Escape, which the checks below the dialog confirm.
        Choose(dialog, "manualSelection", "Input B");
        EXPECT_TRUE(Find<QWidget>(dialog, "videoPid").isEnabled());
        Type(dialog, "videoPid", "1ff");
        Choose(dialog, "tickerSpeed", "fast");
        PressEscape(dialog);
    });
    EXPECT_TRUE(decoder.flags.Has(TcDecoderFlag::PidMode));
    EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::InputSelection), 2);
    EXPECT_EQ(decoder.tickerColours[kTickerText], 2);
    EXPECT_EQ(decoder.videoPid, 0);  // Escape keeps only what was stored on the way
    EXPECT_TRUE(Find<QWidget>(*window, "manualSelection1").isVisible());
    EXPECT_TRUE(Find<QWidget>(*window, "changeHint").isVisible());
}

// Options are copied to the other outputs of the card and to other cards of the same type. The
// card in slot 3 has type 198 too and gets them, while the 199 in slot 4 is passed over, hence "1
// plug-in card". Each target keeps its own input and service, but its PID mode is ended.
TEST_F(DecoderOptions, CopyingKeepsEachOutputsInputAndLeavesPidMode) {
    AddCard(SlotId{0, 0}, 198);
    AddCard(SlotId{0, 3}, 198);
    AddCard(SlotId{0, 4}, 199);
    TranscoderSettings& other = project.Stream(SlotId{0, 3}).transcoder;
    other.decoders[2].flags.SetField(TcDecoderFlag::InputSelection, 2);
    other.decoders[2].serviceId = 99;
    transcoder.decoders[1].flags.SetField(TcDecoderFlag::InputSelection, 1);
    transcoder.decoders[1].flags.Set(TcDecoderFlag::PidMode);
    // The time source belongs to the card, not to one output. It has to arrive in the other card
    // too.
    transcoder.TimeSource() = 2;
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[1].Set(InputFlag::Active);
    Open(kProgramSelection);
    prompter.answers = {Answer::Yes, Answer::Yes};
    Edit(0, [&](QDialog& dialog) {
        Click(dialog, "vps");
        Click(dialog, "fixedCni");
        Type(dialog, "cniCode", "1a2");
        Click(dialog, "copyOptions");
    });
    EXPECT_EQ(prompter.Count("Options copied succesfully!"), 1);
    EXPECT_EQ(prompter.Count("Options in 1 plug-in card[s] copied!"), 1);
    EXPECT_FALSE(transcoder.decoders[1].flags.Has(TcDecoderFlag::PidMode));
    EXPECT_EQ(transcoder.decoders[1].flags.Field(TcDecoderFlag::InputSelection), 1);
    // The code is typed in hexadecimal, and the last output of the same card has got it along with
    // the other options.
    EXPECT_EQ(transcoder.decoders[3].cniCode, 0x1a2);
    EXPECT_TRUE(other.decoders[2].flags.Has(TcDecoderFlag::Vps));
    EXPECT_EQ(other.decoders[2].flags.Field(TcDecoderFlag::InputSelection), 2);
    EXPECT_EQ(other.decoders[2].serviceId, 99);
    EXPECT_EQ(other.TimeSource(), 2);
    EXPECT_FALSE(project.Stream(SlotId{0, 4}).transcoder.decoders[0].flags.Has(TcDecoderFlag::Vps));
}

// A date or a delay without an item shows the first, or the usual one, and is stored so; any other index that
// a list lacks shows no item and is kept.
TEST_F(DecoderOptions, StoredValuesWithoutAnItemShowTheFirstOrAreKeptAndTheProgramSelectionStays) {
    AddCard(kSlot, 198);
    stream.inputFlags[0].Set(InputFlag::Active);
    TcDecoderOptionRecord& decoder = transcoder.decoders[0];
    decoder.serviceId = 0x2B66;  // a service chosen before, which the card has not been asked about
    // Neither 2031 nor a delay of 7 has an item. The lists show 2013 and 10 seconds instead, and
    // the close stores those.
    decoder.tickerStart.year = 2031;
    decoder.errorTickerDelay = 7;
    decoder.flags.Set(TcDecoderFlag::Subtitles);
    decoder.flags.SetField(TcDecoderFlag::CamSelection, 2);
    decoder.tickerSpeed = 9;
    decoder.tickerPosition = 9;
    decoder.borderThickness = 15;
    decoder.pictureFormat.SetField(TcPictureField::Wss, 7);
    transcoder.TimeSource() = 1;
    Open(kProgramSelection);
    Edit(0, [&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "tickerPosition"), "");
        EXPECT_EQ(TextOf(dialog, "borderThickness"), "");
        EXPECT_EQ(TextOf(dialog, "wss"), "");
        EXPECT_EQ(TextOf(dialog, "startYear"), "2013");
        EXPECT_EQ(TextOf(dialog, "errorTickerDelay"), "10 seconds");
        // The same stored 9 is shown as "fast" for the speed and as nothing for the position. In
        // both places it is still 9 after the close.
        EXPECT_EQ(TextOf(dialog, "tickerSpeed"), "fast");
        Click(dialog, "tickerActive");
        Click(dialog, "timeControlled");
        Choose(dialog, "timeSource", "Input A");  // the one it has: nothing to say
        Click(dialog, "close");
    });
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_TRUE(decoder.flags.Has(TcDecoderFlag::Subtitles));
    EXPECT_EQ(decoder.flags.Field(TcDecoderFlag::CamSelection), 2);
    EXPECT_EQ(decoder.tickerStart.year, 2013);
    EXPECT_EQ(decoder.errorTickerDelay, 10);
    EXPECT_EQ(decoder.tickerSpeed, 9);
    EXPECT_EQ(decoder.tickerPosition, 9);
    EXPECT_EQ(decoder.borderThickness, 15);
    EXPECT_EQ(decoder.pictureFormat.Field(TcPictureField::Wss), 7);
}

TEST_F(DecoderOptions, TheCardsClockIsShown) {
    sim::Card& installed = OpenRead(198, kProgramSelection);
    // The three outputs get three kinds of answer: a complete one, one with "?" for the date, and
    // one with an empty date beside a valid time. The last two both count as no time information,
    // so a time without a date is not shown.
    installed.xml.sections[{"decoder_info", 1}] =
        "<status>0</status><date_act>28.12.2026</date_act><time_act>19:30</time_act>"
        "<date_last_sync>28.12.2026</date_last_sync><time_last_sync>19:00</time_last_sync>";
    installed.xml.sections[{"decoder_info", 2}] = "<status>0</status><date_act>?</date_act>";
    installed.xml.sections[{"decoder_info", 3}] =
        "<status>0</status><date_act></date_act><time_act>19:30</time_act>";
    for (const int output : {0, 1, 2}) {
        Edit(output, [&](QDialog& dialog) {
            Click(dialog, "tickerActive");
            Click(dialog, "timeControlled");
            Click(dialog, "readTimeInformation");
        });
    }
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Time base of the plug-in card: 28.12.2026 - 19:30\n\nLast time "
                            "synchronisation: 28.12.2026 - 19:00",
                            "No time info present!", "No time info present!"));
}

// The types that decode more than the first stream type of each list show the types stored, let them be
// chosen, and program them.
TEST_F(DecoderOptions, StreamTypesAreChosenWhereTheCardTakesThem) {
    // The record holds h264 and aac in every case. Where the card takes them they are shown and
    // kept. Type 198 shows its first types, mpeg2 and mpg, in closed lists, and the close stores
    // these over the old ones.
    const struct {
        CardTypeCode type;
        const char* video;
        const char* audio;
        bool choosable;
    } cases[] = {{206, "h264", "aac", true}, {202, "h264", "aac", true}, {198, "mpeg2", "mpg", false}};
    for (const auto& [type, video, audio, choosable] : cases) {
        SCOPED_TRACE(type);
        sim::Card& installed = Plan(type);
        stream.inputFlags[0].Set(InputFlag::Active);
        TcDecoderOptionRecord& decoder = transcoder.decoders[0];
        decoder.flags.SetField(TcDecoderFlag::InputSelection, 1);
        decoder.flags.Set(TcDecoderFlag::PidMode);
        decoder.videoPidType.Set("h264");
        decoder.audioPidTypes[0].Set("aac");
        decoder.audios[0].language.Set("fra");
        Open(kProgramSelection);
        Edit(0, [&](QDialog& dialog) {
            EXPECT_EQ(TextOf(dialog, "videoType"), video);
            EXPECT_EQ(TextOf(dialog, "audioType1"), audio);
            EXPECT_EQ(Find<QWidget>(dialog, "videoType").isEnabled(), choosable);
            EXPECT_EQ(Find<QWidget>(dialog, "audioType1").isEnabled(), choosable);
            Click(dialog, "close");
        });
        EXPECT_EQ(decoder.videoPidType, video);
        EXPECT_EQ(decoder.audioPidTypes[0], audio);
        Click(*window, "program");
        // The tag that closes the video or the audio element is part of the text sought, because
        // both kinds use <pid_type> and one could be mistaken for the other.
        const std::string& sent = installed.xml.sections.at({"decoder", 1});
        EXPECT_THAT(sent, testing::HasSubstr("<pid_type>" + std::string(video) + "</pid_type>\n</video>"));
        EXPECT_THAT(sent, testing::HasSubstr("<pid_type>" + std::string(audio) + "</pid_type>\n</audio>"));
        window.reset();
    }
}

// A number is read as far as it goes: "12g" is 12, and 0x12 as a PID. An edit that starts with no number
// leaves its field as it was.
TEST_F(DecoderOptions, NumbersAreReadAsFarAsTheyGo) {
    AddCard(kSlot, 198);
    TcDecoderOptionRecord& decoder = transcoder.decoders[0];
    decoder.tickerDuration = 4;
    // The ticker, its timer and the PID mode are switched on in the record beforehand, so that the
    // fields typed into below are open.
    decoder.flags.Set(TcDecoderFlag::Ticker);
    decoder.flags.Set(TcDecoderFlag::TickerByTimer);
    decoder.flags.Set(TcDecoderFlag::PidMode);
    decoder.flags.SetField(TcDecoderFlag::InputSelection, 1);
    stream.inputFlags[0].Set(InputFlag::Active);
    Open(kProgramSelection);
    Edit(0, [&](QDialog& dialog) {
        Click(dialog, "testLineOn0");
        Type(dialog, "testLine0", "17x");
        Type(dialog, "tickerPeriod", "12g");
        // Without a leading digit there is nothing to read, so the duration stays 4. For a PID the
        // "g" would end the number as well, but "12" before it counts as hexadecimal there.
        Type(dialog, "tickerDuration", "g");
        Type(dialog, "videoPid", "12g");
        Type(dialog, "pcrPid", "");
        Click(dialog, "close");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(decoder.testLines[0], 17);
    EXPECT_EQ(decoder.tickerPeriod, 12);
    EXPECT_EQ(decoder.tickerDuration, 4);
    EXPECT_EQ(decoder.videoPid, 0x12);
}

}  // namespace
}  // namespace nexo
