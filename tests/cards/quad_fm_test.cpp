/*
 * Works the window of card type 162, with four FM inputs and four outputs, through its widgets and
 * checks the stored bytes, the shown texts and the requests that reach a simulated head end. A
 * typical test fills the record, opens the window so that its pages show those values, edits
 * widgets, clicks "close" and then looks at the record. Values set in the record after the window
 * is open would come too late for what it shows. Tests of reading and programming look at the head
 * end's log instead. The reception decoder and the signal quality dialog are also tested on their
 * own, without the card window.
 */
#include "cards/fm/eight_program_window.h"
#include "cards/fm/fm_signal_quality.h"
#include "cards/fm/quad_fm_view.h"
#include "cards/fm/quad_fm_window.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class QuadFm : public CardWindowFixture {
protected:
    // The simulated card in the slot, as opposed to the project's record `card`. What a test sets
    // here, such as services or a missing signal, reaches a window only through a request to the
    // head end.
    sim::Card& installed = AddCard(kSlot, 162);
    // A view onto the bytes of `card`, not a copy: what is set through it is what the window shows
    // when it opens, and after a close the same reference shows what was stored.
    FmView& fm = card.As<FmView>();
};

TEST_F(QuadFm, InputFrequenciesAttenuationsAndNamesGoToTheirOwnBytes) {
    // Frequencies are four BCD digits in hundredths of a MHz, with the leading 1 of 100 MHz and
    // above left out: 101,05 is held as 0105, 108,00 as 0800 and 87,50 as 8750. Attenuations count
    // half decibels, so 63 is 31.5 dB.
    card.inputFrequencyA = Bcd4::FromInt(105);  // 101,05
    card.As<QuadFmInputView>().frequency2 = Bcd4::FromInt(8750);
    card.inputFrequencyB = Bcd4::FromInt(800);  // 108,00
    card.As<QuadFmInputView>().attenuation4 = 63;
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    EXPECT_EQ(TextOf(window, "inputFrequency1"), "101,05");
    EXPECT_EQ(TextOf(window, "inputFrequency2"), "87,50");
    EXPECT_EQ(TextOf(window, "inputFrequency3"), "108,00");
    EXPECT_EQ(TextOf(window, "attenuation4"), "31.5 dB");
    EXPECT_EQ(Find<QPushButton>(window, "program").text(), "Program card");
    Snapshot(window, "quad_fm_inputs");

    // Decimals may be left out when typing: "87,5" must be stored as 8750 and "108" as 0800.
    Type(window, "inputFrequency1", "87,5");
    Type(window, "inputFrequency4", "108");
    Type(window, "programName1", "Radio One");
    Type(window, "programName3", "Klassik");
    Choose(window, "attenuation2", "0.5 dB");
    Choose(window, "attenuation3", "1.5 dB");
    Click(window, "close");

    const QuadFmInputView& inputs = card.As<QuadFmInputView>();
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 8750);
    EXPECT_EQ(inputs.frequency4.ToInt(), 800);
    EXPECT_EQ(inputs.attenuation2, 1);
    EXPECT_EQ(inputs.attenuation3, 3);
    EXPECT_EQ(inputs.attenuation4, 63);
    // The first name is held twice, in programNameA and names[0], and both copies must follow an
    // edit. The third goes to names[2] alone, so programNameB, the second copy of name 2, stays
    // empty here.
    EXPECT_EQ(card.programNameA.Text(), "Radio One");
    EXPECT_EQ(fm.names[0].Text(), "Radio One");
    EXPECT_EQ(fm.names[2].Text(), "Klassik");
    EXPECT_EQ(card.programNameB.Text(), "");
}

TEST_F(QuadFm, ANameTooLongForTheCardIsKeptUntilItIsEdited) {
    card.programNameA.Set("Deutschlandfunk Kult");  // 20 characters
    fm.names[0].Set("Deutschlandfunk Kult");
    card.programNameB.Set("Second Programme");
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    // A stored name over the limit shows as an empty field. Closing must not write that empty text
    // back, or the 20 characters would be lost without anyone having touched them.
    EXPECT_EQ(TextOf(window, "programName1"), "");
    // Editing the neighbouring name shows that keeping or storing is decided for each field and
    // not for the page as a whole.
    Type(window, "programName2", "Zwei");
    Click(window, "close");
    EXPECT_EQ(card.programNameA.Text(), "Deutschlandfunk Kult");
    EXPECT_EQ(fm.names[0].Text(), "Deutschlandfunk Kult");
    EXPECT_EQ(card.programNameB.Text(), "Zwei");
    EXPECT_EQ(fm.names[1].Text(), "Zwei");

    QWidget& again = OpenWindow<Karte_Quad_FMC_Sheet>();
    Type(again, "programName1", "DLF Kultur");
    Click(again, "close");
    EXPECT_EQ(card.programNameA.Text(), "DLF Kultur");
}

TEST_F(QuadFm, RdsNamesAreOfferedForTheInputsThatReceiveOne) {
    // Inputs are indexed from 0 here and numbered from 1 in the texts: inputs[1] is "Input 2" in
    // the question below.
    installed.inputs[1].services = {sim::Service::Radio(1, "Antenne Bayern 1", 100)};
    installed.inputs[3].services = {sim::Service::Radio(2, "Bayern 3", 200)};
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    // An edit that no close has stored yet. Taking over the names must fill the name fields alone
    // and not reload the page from the record.
    Type(window, "inputFrequency1", "99,90");

    // The answer is laid down before the click, because the question comes up while the click is
    // being handled.
    prompter.answers = {Answer::Yes};
    Click(window, "takeOverRdsNames");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Take over the RDS-Program names for the following inputs?\n\n"
              "Input 2:  Antenne Bayern 1\nInput 4:  Bayern 3\n");
    EXPECT_EQ(prompter.messages[0].caption, "Take over of RDS-Program names");
    EXPECT_EQ(TextOf(window, "programName2"), "Antenne Bayern 1");
    EXPECT_EQ(TextOf(window, "programName4"), "Bayern 3");
    EXPECT_EQ(TextOf(window, "inputFrequency1"), "99,90");  // what was typed stays

    // The card shows no more than 12 characters.
    Click(window, "close");
    // The takeover puts all 16 characters of "Antenne Bayern 1" into the field; the length is
    // checked on close, which then leaves the window open and the stored name empty.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.messages.back().text, "Please enter no more than 12 characters.");
    EXPECT_EQ(fm.names[1].Text(), "");
    // Exactly 12 characters, the longest name that passes.
    Type(window, "programName2", "Antenne BY 1");
    Click(window, "close");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fm.names[1].Text(), "Antenne BY 1");
    EXPECT_EQ(fm.names[3].Text(), "Bayern 3");
}

TEST_F(QuadFm, WithoutRdsNamesNothingIsOffered) {
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    Type(window, "programName1", "Mine");
    Click(window, "takeOverRdsNames");
    EXPECT_THAT(prompter.Shown(), ElementsAre("No RDS-Programm names found!"));
    EXPECT_EQ(TextOf(window, "programName1"), "Mine");

    // With group 0x28 refused, nothing is known about the names, so neither the question nor the
    // message that none were found may appear.
    headEnd.Inject(sim::Fault::Refuse).Always().On({.group = 0x28});
    prompter.messages.clear();
    Click(window, "takeOverRdsNames");
    EXPECT_EQ(prompter.Count("RDS-Program"), 0);
    EXPECT_EQ(prompter.Count("RDS-Programm"), 0);
}

TEST_F(QuadFm, OutputsShowAndStoreTheirRows) {
    // Output 1 is held twice, and the copies are made to differ: the hub is 40 in mirrorA and 22
    // in programs[0], the frequency 101,05 in the card's channel and 90,00 in programs[0].
    fm.mirrorA.hub = 40;
    card.outputFrequencyA = Bcd4::FromInt(105);
    fm.programs[0] = {{}, 22, Bcd4::FromInt(9000)};  // disagrees: the channel is shown
    fm.programs[2].flags.SetRaw(0x05);               // auto, with the kept bit
    fm.programs[2].hub = 58;
    fm.options[1].flags.SetRaw(0x07);
    card.flagsA.Set(ChannelFlag::SwitchedOff);
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    QWidget& outputs = On(1);
    EXPECT_EQ(TextOf(outputs, "outputFrequency1"), "101,05");
    EXPECT_EQ(TextOf(outputs, "audioHub1"), "  0,0 dB");
    EXPECT_EQ(TextOf(outputs, "audioHub3"), "+ 9,0 dB");
    EXPECT_EQ(TextOf(outputs, "audioMode3"), "Auto");
    EXPECT_TRUE(Find<QCheckBox>(outputs, "rds2").isChecked());
    Snapshot(window, "quad_fm_outputs");

    // A hub is stored as 40 plus 2 for each dB: 0,0 dB is 40, + 9,0 dB is 58 and - 9,0 dB is 22.
    Choose(window, "audioHub1", "+ 9,0 dB");
    Choose(window, "audioHub2", "- 9,0 dB");
    Click(window, "active3");
    Click(window, "rds2");
    Type(window, "outputFrequency2", "87,5");
    Click(window, "close");

    // Closing writes the shown values to both copies, which ends the disagreement set up above:
    // programs[0] takes over 101,05 although that frequency was never edited.
    EXPECT_EQ(fm.programs[0].hub, 58);
    EXPECT_EQ(fm.mirrorA.hub, 58);
    EXPECT_EQ(fm.programs[0].outputFrequency.ToInt(), 105);
    EXPECT_EQ(fm.programs[1].hub, 22);
    EXPECT_EQ(fm.mirrorB.hub, 22);
    EXPECT_EQ(fm.programs[1].outputFrequency.ToInt(), 8750);
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 8750);
    // Switching output 3 off sets bit 7 and leaves the rest: 0x05 becomes 0x85.
    EXPECT_EQ(fm.programs[2].flags.Raw(), 0x85);
    EXPECT_EQ(fm.options[1].flags.Raw(), 0);
    // Box "active1" was not clicked. The flags of programs[0] were empty from the start, and after
    // the close the channel's own switched-off flag is gone as well.
    EXPECT_FALSE(card.flagsA.Has(ChannelFlag::SwitchedOff));

    // A second click on the box must bring back exactly 0x05, so the mode and the kept bit survive
    // both directions.
    QWidget& again = OpenWindow<Karte_Quad_FMC_Sheet>();
    On(1);
    Click(again, "active3");
    Click(again, "close");
    EXPECT_EQ(fm.programs[2].flags.Raw(), 0x05);
}

// The "RDS" box stands for the whole first byte of the output's option block.
TEST_F(QuadFm, TheRdsBoxOfAnOutputWritesItsWholeOptionByte) {
    // The option bytes of the four outputs lie 5 bytes apart. Bit 0 decides what the box shows:
    // 0x06 has it clear and shows unticked, 0xFF has it set and shows ticked.
    const std::span<Byte> bytes = WritableBytesOf(card);
    for (const int at : {1082, 1087, 1092, 1097})
        bytes[at] = 0x06;  // RDS off, with bits that no control shows
    bytes[1087] = 0xFF;    // RDS on
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    On(1);
    EXPECT_TRUE(Find<QCheckBox>(window, "rds2").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, "rds1").isChecked());
    // No box is touched, yet closing rewrites each of these bytes from its box: 0xFF becomes 0x01
    // and 0x06 becomes 0x00.
    Click(window, "close");
    for (const auto& [at, stored] : {std::pair{1082, 0x00}, {1087, 0x01}, {1092, 0x00}, {1097, 0x00}})
        EXPECT_EQ(bytes[at], stored) << at;
}

TEST_F(QuadFm, OutputsNameTheProgramsAsTheInputPageHasThem) {
    card.programNameB.Set("Two");
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    // This name is typed but not yet stored by a close, and the output page must show it all the
    // same, next to name 2, which comes from the record.
    Type(window, "programName3", "Three");
    QWidget& outputs = On(1);
    EXPECT_EQ(TextOf(outputs, "outputProgram2"), "Two");
    EXPECT_EQ(TextOf(outputs, "outputProgram3"), "Three");
}

TEST_F(QuadFm, ReadingAndProgrammingExchangeTheirGroupsInOrder) {
    OpenWindow<Karte_Quad_FMC_Sheet>();
    EXPECT_THAT(GroupsOf("read"), ElementsAre(0x04, 0x04, 0x04, 0x04, 0x26, 0x26, 0x26, 0x26, 0x00, 0xA2,
                                              0xA4, 0x22, 0x22, 0x22, 0x22));
    // Clears what the reading above has marked as read, so that programming starts as for a card
    // whose parameters were not fetched.
    card.parametersRead = 0;
    // Programming opens with 0xA4, a group that reading uses too, before any group that reading
    // doesn't use. The order is part of the expectation, so a swapped or repeated group fails
    // here.
    EXPECT_THAT(GroupsOf("program"), ElementsAre(0xA4, 0x27, 0x27, 0x27, 0x27, 0x01, 0x03, 0x03, 0x03, 0x03,
                                                 0x23, 0x23, 0x23, 0x23, 0xA3, 0xA5));
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters}), 1);
    EXPECT_EQ(TextOf(*window, "status1"), "OK");
    EXPECT_EQ(TextOf(*window, "outputStatus4"), "OK");
}

TEST_F(QuadFm, WhatIsProgrammedIsReadBack) {
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    Click(window, "read");
    Type(window, "programName2", "Klassik");
    Type(window, "inputFrequency2", "94,30");
    On(1);
    Type(window, "outputFrequency3", "106,7");
    Choose(window, "audioMode3", "Mono");
    Click(window, "program");
    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(TextOf(window, "outputFrequency3"), "106,7") << "the pages keep what they show";
    window.close();

    // Emptying the record makes sure that the values seen below come back from the simulated card
    // and are not left over in the project.
    Zero(card);
    card.cardType = 162;
    QWidget& again = OpenWindow<Karte_Quad_FMC_Sheet>();
    Click(again, "read");
    EXPECT_EQ(TextOf(again, "programName2"), "Klassik");
    EXPECT_EQ(TextOf(again, "inputFrequency2"), "94,30");
    On(1);
    EXPECT_EQ(TextOf(again, "outputProgram2"), "Klassik");
    // Typed as "106,7" and kept so by the page, the frequency has two decimals once it is
    // formatted from the stored digits.
    EXPECT_EQ(TextOf(again, "outputFrequency3"), "106,70");
    EXPECT_EQ(TextOf(again, "audioMode3"), "Mono");
}

// A frequency that the card's field can't hold is refused, and "Program card" then sends nothing.
TEST_F(QuadFm, ARefusedPageStopsProgramming) {
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    Type(window, "inputFrequency3", "250");
    Click(window, "program");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The entered frequency is invalid!"));
    // The log holds nothing at all for the slot, so the page is checked before the installed card
    // is even probed, not just before the first write.
    EXPECT_THAT(headEnd.log.Find({.slot = kSlot.slot}), testing::IsEmpty());
}

TEST_F(QuadFm, StatusLinesOfInputsLeaveOutTheLowestBit) {
    SlotStatus& status = project.Status(kSlot);
    // Input 4 counts as not read, so its 0x02 gives no text, while the same value on input 2 reads
    // "No Input-Signal!". Input 1's 0x01 has only the lowest bit set and therefore reads "OK".
    status.statusRead = {true, true, true, false};
    status.channelStatus = {0x01, 0x02, 0x20, 0x02};
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    EXPECT_EQ(TextOf(window, "status1"), "OK");
    EXPECT_EQ(TextOf(window, "status2"), "No Input-Signal!");
    EXPECT_EQ(TextOf(window, "status3"), " (0x20) -> Hardware Error!");
    EXPECT_EQ(TextOf(window, "status4"), "");
    QWidget& outputs = On(1);
    // The card's own lowest bit means nothing to the texts, but is a fault all the same.
    EXPECT_EQ(TextOf(outputs, "outputStatus1"), "");
    EXPECT_TRUE(Find<QLabel>(outputs, "outputStatus1").font().bold());
    // The same 0x01 that makes the output's label bold leaves the input's in normal weight.
    EXPECT_FALSE(Find<QLabel>(window, "status1").font().bold());
}

TEST_F(QuadFm, EachInputOpensItsOwnSignalQuality) {
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    QString title;
    {
        // Set up before the click that opens the dialog. The title is copied out, so the check
        // doesn't depend on the dialog still existing.
        const NextDialog quality([&](QDialog& dialog) { title = dialog.windowTitle(); });
        Click(window, "signalQuality2");
    }
    EXPECT_EQ(title, "Signal quality (Input 2)");
}

TEST_F(QuadFm, OutputButtonsOpenTheirWindows) {
    QWidget& window = OpenWindow<Karte_Quad_FMC_Sheet>();
    On(1);
    const std::pair<const char*, const char*> cases[] = {
        {"rdsData4", "RDS-Configuration of the 4. Programs"},
        {"clockSource", "Source for the RDS-Time signal (CT)"},
        {"level", "Adjustment"},
    };
    for (const auto& [button, title] : cases) {
        QString shown;
        {
            const NextDialog next([&](QDialog& dialog) { shown = dialog.windowTitle(); });
            Click(window, button);
        }
        EXPECT_EQ(shown, title);
    }
}

TEST(FmReceptionTexts, ShowTheValuesOfALockedInputOnly) {
    const struct {
        // Six bytes per input: flags, level, a dB value, a signed offset in kHz and two
        // percentages. The level is unsigned, so 0xC8 is 200, while the offset 0xF6 is -10. In the
        // flags, bit 0 is lock, 1 pilot, 2 soft mute and 3 RDS: 0x0B gives lock, pilot and RDS. In
        // 0x0E bit 0 is clear, so the other three bits and the measured values are not shown.
        Bytes block;
        std::array<bool, 4> boxes;  // locked, pilot, soft mute, RDS
        QStringList texts;
    } cases[] = {
        {{0x0B, 0xC8, 30, 0xF6, 100, 3},
         {true, true, false, true},
         {"200 dBµV", "30 dB", "-10 kHz", "100 %", "3 %"}},
        {{0x05, 40, 12, 0x05, 0, 0}, {true, false, true, false}, {"40 dBµV", "12 dB", "5 kHz", "0 %", "0 %"}},
        {{0x0E, 40, 12, 5, 0, 0}, {false, false, false, false}, {"No Signal!   ", "", "", "", ""}},
    };
    for (const auto& [block, boxes, texts] : cases) {
        // Six zero bytes stand in front, so the block under test starts at offset 6 and must be
        // decoded as element 1.
        Bytes reply(6, 0);  // input 2's block
        reply.insert(reply.end(), block.begin(), block.end());
        const FmQualityTexts shown = DescribeFmReception(DecodeFmReception(reply)[1]);
        EXPECT_EQ((std::array{shown.locked, shown.pilot, shown.softMute, shown.rds}), boxes);
        QStringList values;
        for (const MeasurementRow& row : shown.rows)
            values << row.text;
        EXPECT_EQ(values, texts);
    }
}

TEST_F(QuadFm, SignalQualityPollsTheCardForOneInput) {
    installed.inputs[3].quality.level = 57;
    installed.inputs[2].signal = false;
    // The last argument counts inputs from 0, the title from 1.
    Bitfehler_UKW_Dlg fourth(context, kSlot, 3);
    EXPECT_EQ(fourth.windowTitle(), "Signal quality (Input 4)");
    EXPECT_EQ(TextOf(fourth, "level"), "") << "before the first reading";
    // One Tick takes one reading; until then the dialog has nothing to show.
    fourth.Tick();
    EXPECT_EQ(TextOf(fourth, "level"), "57 dBµV");
    EXPECT_TRUE(Find<QCheckBox>(fourth, "locked").isChecked());
    Snapshot(fourth, "quad_fm_signal_quality");

    Bitfehler_UKW_Dlg third(context, kSlot, 2);
    third.Tick();
    EXPECT_EQ(TextOf(third, "level"), "No Signal!   ");
    EXPECT_FALSE(Find<QCheckBox>(third, "locked").isChecked());

    // The dialog has to be visible first, or the check at the end would pass without the failed
    // reading having closed anything.
    third.show();
    headEnd.Inject(sim::Fault::Refuse).Always();
    third.Tick();
    // Lets events that are still queued run before the visibility is checked.
    QApplication::processEvents();
    EXPECT_FALSE(third.isVisible());
}

// Before programming, the FM cards read the installed card's block into a scratch copy: a card of another
// type gets nothing, and neither the record nor the slot's identity entry learns of it.
TEST_F(QuadFm, ACardOfAnotherTypeIsProbedIntoAScratchBlockAndGetsNothing) {
    // The window class is a template argument and must be fixed in the code, so the type picks
    // between two calls. The return type is spelled out to hand back a reference, as a QWidget
    // can't be copied.
    const auto open = [this](CardTypeCode type) -> QWidget& {
        if (type == 162)
            return OpenWindow<Karte_Quad_FMC_Sheet>();
        return OpenWindow<Karte_Quarnel_Sheet>();
    };
    for (const CardTypeCode type : {CardTypeCode{162}, CardTypeCode{128}}) {
        SCOPED_TRACE(int(type));
        AddCard(kSlot, type);
        project.SlotInfo(kSlot) = {type, 0x01, 0x20, 'A', {}};
        QWidget& window = open(type);
        // Exchanges the card in the head end only, 128 for 162 and the other way round, while the
        // record and the slot's entry still name the old type.
        headEnd.UnitAt(project.AddressOf(kSlot.unit)).Insert(kSlot.slot, type == 162 ? 128 : 162);
        headEnd.log.Clear();
        prompter.messages.clear();
        // A full copy, compared byte by byte after the click, so that a trace of the probe
        // anywhere in the record is found.
        const CardRecord before = card;
        Click(window, "program");

        EXPECT_THAT(prompter.Shown(),
                    ElementsAre("The selected card type and the installed card type are not equal!"));
        EXPECT_EQ(headEnd.log.Count({.command = sim::command::kReadParameters, .slot = kSlot.slot}), 1);
        EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters}), 0);
        EXPECT_THAT(headEnd.log.Groups({.slot = kSlot.slot}), testing::IsEmpty());
        EXPECT_EQ(project.SlotInfo(kSlot).cardType, type);
        EXPECT_EQ(project.SlotInfo(kSlot).firmwareMinor, 0x20);
        EXPECT_THAT(Differences(BytesOf(before), BytesOf(card)), testing::IsEmpty());
    }
}

}  // namespace
}  // namespace nexo
