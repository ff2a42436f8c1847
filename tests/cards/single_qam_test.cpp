#include "cards/qam/single_qam_window.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 0};

class SingleQam : public UiFixture {
protected:
    sim::Card& Plan(CardTypeCode type) {
        sim::Card& installed = AddCard(kSlot, type);
        CardRecord& card = project.Card(kSlot);
        card.programNameA.Set("ARD Digital");
        card.inputSymbolRateA = Bcd4::FromInt(2750);
        card.codeRateA = CodeRateCode::Rate3_4;
        card.modulationA.SetCode(ModulationCode::Qam64);
        return installed;
    }

    int Writes() const { return headEnd.log.Count({.command = 0x03}); }
};

TEST_F(SingleQam, TransparentModeDerivesTheSymbolRateAndRefusesOneThatIsTooHigh) {
    Plan(97);
    Karte_D_Dlg window(context, kSlot);
    Click(window, "spectrumInverted");
    Click(window, "transparent");
    EXPECT_EQ(TextOf(window, "outputSymbolRate"), "6,875");
    Choose(window, "modulation", "256 QAM");
    EXPECT_EQ(TextOf(window, "outputSymbolRate"), "5,156");
    EXPECT_TRUE(Find<QRadioButton>(window, "spectrumInverted").isChecked());

    Choose(window, "modulation", "16 QAM");
    Click(window, "program");
    EXPECT_EQ(prompter.Count("The entered output symbol rate is invalid!"), 1);
    EXPECT_EQ(Writes(), 0);

    Click(window, "transparent");
    EXPECT_EQ(TextOf(window, "outputSymbolRate"), "6,900");
}

// The transparent switch (bit 6 of byte 29) and the modulation (byte 43, the code in the high nibble) are in
// the record as soon as they are chosen; Escape keeps them and drops the other edits.
TEST_F(SingleQam, TransparentModeAndModulationAreStoredAtOnce) {
    Plan(97);
    CardRecord& card = project.Card(kSlot);
    card.modulationA = {};
    card.modulationA.SetRaw(0x37);
    Karte_D_Dlg window(context, kSlot);
    window.show();
    Click(window, "spectrumInverted");
    Click(window, "transparent");
    Choose(window, "modulation", "256 QAM");
    PressEscape(window);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&card);
    EXPECT_EQ(bytes[29], 0x40);
    EXPECT_EQ(bytes[43], 0x50);
    EXPECT_EQ(bytes[44], 0x00) << "the derived rate is stored with the other fields";
}

TEST_F(SingleQam, EarlyCardsRefuseWhatTheirVersionLacks) {
    const struct {
        Byte version;
        const char* control;
        bool programmed;
    } cases[] = {{0x90, "active", false},
                 {0x91, "active", true},
                 {0xAF, "transparent", false},
                 {0xB0, "transparent", true}};

    for (const auto& c : cases) {
        Zero(project.Card(kSlot));
        Plan(96);
        headEnd.log.Clear();
        Bytes block(15);
        block[0] = 1, block[1] = 96, block[13] = c.version;
        headEnd.ClearScripts();
        headEnd.Script({.command = 0x00}, sim::Reply::Data(block));

        Karte_D_Dlg window(context, kSlot);
        Click(window, c.control);
        Click(window, "program");
        EXPECT_EQ(Writes(), c.programmed) << int{c.version};
    }
}

TEST_F(SingleQam, OnlyAFreeChannelHasAnEditableFrequency) {
    Plan(103);
    project.Card(kSlot).channelNameA.Set("free");
    {
        Karte_D_Dlg window(context, kSlot);
        EXPECT_FALSE(Find<QWidget>(window, "program").isEnabled());
        Type(window, "outputFrequency", "474,");
        Click(window, "close");
    }
    EXPECT_EQ(project.Card(kSlot).channelNameA.Text(), "K 21");
    EXPECT_FALSE(Find<QWidget>(Karte_D_Dlg(context, kSlot), "outputFrequency").isEnabled());
}

// A digit beyond the tenths is cut from 100 MHz on: 474,05 and 474,09 go to the card as 474,0.
TEST_F(SingleQam, AnOutputFrequencyIsCutToItsTenths) {
    sim::Card& installed = Plan(97);
    for (const char* typed : {"474,05", "474,09"}) {
        project.Card(kSlot).channelNameA.Set("free");
        Karte_D_Dlg window(context, kSlot);
        Type(window, "outputFrequency", typed);
        Click(window, "program");
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty()) << typed;
        EXPECT_EQ(installed.Parameter(17), 0x40) << typed;
        EXPECT_EQ(installed.Parameter(18), 0x47) << typed;
        installed.Tune(0, 1236, 4820);
    }
}

// In service mode the output frequency shows a second decimal, which reads back to the same digits: a window
// left unedited programs 474,0 MHz as it was.
TEST_F(SingleQam, InServiceModeTheOutputFrequencyShowsASecondDecimal) {
    struct Case {
        bool serviceMode;
        int digits;
        const char* shown;
        Byte low, high;  // bytes 36 and 37
    };
    const Case cases[] = {{true, 4740, "474,00", 0x40, 0x47},
                          {true, 505, "050,50", 0x05, 0x05},
                          {false, 4740, "474,0", 0x40, 0x47}};
    sim::Card& installed = Plan(97);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        settings.serviceMode = c.serviceMode;
        project.Card(kSlot).outputFrequencyA = Bcd4::FromInt(c.digits);
        Karte_D_Dlg window(context, kSlot);
        EXPECT_EQ(TextOf(window, "outputFrequency"), c.shown);
        Snapshot(window, QString("single_qam_%1").arg(c.shown));
        Click(window, "program");
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
        EXPECT_EQ(installed.Parameter(17), c.low);
        EXPECT_EQ(installed.Parameter(18), c.high);
        EXPECT_EQ(TextOf(window, "outputFrequency"), c.shown);
    }
}

// A read probes the card's parameter block (command 00), reads it (command 00 again) and then its identity
// for the version, whose failure fails nothing. The read of the block is answered T + 1.3 s late (T = 3 s, an
// even command), after its repeat has gone at T + 1.2 s: that old answer is taken for the repeat's, and the
// card's refusal of the repeat comes 100 ms behind it. Before the identity read goes the user is asked about
// the refusal ("Communication error! (0x05)"). No fails the read, which leaves the project unmarked and asks
// no identity; Yes reads the block again, then the identity, and the read is done.
TEST_F(SingleQam, NoToARefusalOfTheBlocksAnswerFailsTheRead) {
    const sim::Match kBlockRead{.command = 0x00, .slot = kSlot.slot};
    const sim::Match kIdentityRead{.command = 0xE6, .slot = kSlot.slot};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Plan(97);
        Karte_D_Dlg window(context, kSlot);
        Click(window, "read");
        ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
        project.MarkSaved();
        clock.Advance(30s);
        headEnd.log.Clear();
        headEnd.Inject(sim::Fault::LateReply).DelayMs(4300).After(1).On(kBlockRead);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).After(1).On(kBlockRead);
        prompter.answers = {answer};

        Click(window, "read");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        EXPECT_EQ(headEnd.log.Count(kBlockRead), answer == Answer::Yes ? 4 : 3);
        EXPECT_EQ(headEnd.log.Count(kIdentityRead), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(project.IsModified(), answer == Answer::Yes);
        headEnd.ClearFaults();
        prompter.messages.clear();
    }
}

}  // namespace
}  // namespace nexo
