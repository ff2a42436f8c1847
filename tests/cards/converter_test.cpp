/*
 * Works the converter card windows through their named controls and checks where the result must
 * show: in the simulated card's parameters, in the project's card record and in the head-end's
 * request log. A test puts a card into a slot, opens a window on the same slot and edits it;
 * "program" carries the settings to the card and "read" brings them back. The RDS tests go through
 * a second dialog, whose handler has to be in place before the click that opens it.
 */
#include <random>

#include "cards/analog/analog_windows.h"
#include "cards/dvbpal/dvb_pal_windows.h"
#include "core/project/fm_views.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 1};

// In the frame of the parameter block.
constexpr int kFlagsA = 10;
// Low BCD byte of the frequency, with the high byte after it. This frame counts seven more than
// the index into the card's parameters: 17 is parameters[10], and the subcode's 20 is
// parameters[13].
constexpr int kOutputFrequencyA = 17;
constexpr int kSubCode = 20;

class Converter : public UiFixture {
protected:
    // Fills the card with noise, has the window read it and program it back with a single edit,
    // then compares the bytes with a copy taken beforehand. A setting that the window dropped or
    // tidied up would show as a difference.
    template <typename Window>
    void ExpectOnlyTheFrequencyToChange(CardTypeCode type) {
        SCOPED_TRACE(int{type});
        sim::Card& card = AddCard(kSlot, type);
        // Seeding with the type repeats the same noise in every run. The first byte is left out
        // because it holds the card type.
        std::mt19937 random(type);
        std::ranges::generate(card.parameters | std::views::drop(1), [&] { return LowByte(random()); });
        card.Parameter(kOutputFrequencyA) = 0x11;  // 611,1 MHz is no channel
        card.Parameter(kOutputFrequencyA + 1) = 0x61;
        // Programming sets these two: the unit powers no LNC, and the status can't be written.
        card.Parameter(kFlagsA) &= ~static_cast<Byte>(ChannelFlag::LncPower);
        card.Parameter(kSubCode) = 0;
        // Copied after the preparations above and before the window reaches the card, so that it
        // holds exactly what must come back.
        Bytes expected = card.parameters;

        Window window(context, kSlot);
        Click(window, "read");
        // Both spellings end in the same digits: 98,70 with two decimals and 987,0 with one are
        // each stored as 0x70, 0x98.
        Type(window, "outputFrequencyA", HasFmOutput(type) ? "98,70" : "987,0");
        Click(window, "program");

        expected[0] = type;
        expected[kOutputFrequencyA - 7] = 0x70;
        expected[kOutputFrequencyA - 6] = 0x98;
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        // Types 66, 104 and 105 are compared over 14 bytes, which end with the subcode at index
        // 13; the other types used here over 27.
        const std::size_t size = type < 80 || (type >= 96 && type < 112) ? 14 : 27;
        EXPECT_EQ(ToBytes(ByteView(card.parameters).first(size)), ToBytes(ByteView(expected).first(size)));
    }

    // The payloads of one group sent to this slot; traffic to other slots doesn't count.
    std::vector<Bytes> Sent(int group) const {
        std::vector<Bytes> sent;
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot, .group = group}))
            sent.push_back(request.GroupData());
        return sent;
    }
};

TEST_F(Converter, SettingsThatTheWindowDoesNotKnowPassThroughUntouched) {
    ExpectOnlyTheFrequencyToChange<Karte_A_Dlg>(66);
    ExpectOnlyTheFrequencyToChange<Karte_A_TWIN_Sheet>(85);
    ExpectOnlyTheFrequencyToChange<Karte_A_TWIN_Sheet>(88);
    ExpectOnlyTheFrequencyToChange<Karte_ADR_Twin_Sheet>(82);
    ExpectOnlyTheFrequencyToChange<Karte_Terr_Twin_Sheet>(160);
    ExpectOnlyTheFrequencyToChange<Karte_QPSK_PAL>(104);
    ExpectOnlyTheFrequencyToChange<Karte_DVBT_PAL>(105);
    ExpectOnlyTheFrequencyToChange<Karte_DVB_PAL_Twin_Sheet>(211);
}

// The name, frequency and switch of a second output must not land in the first output's fields.
// The typed 479,2 is also resolved to its channel name K 22, and switching off A2 leaves channel A
// on.
TEST_F(Converter, TheQuadModulatorsSecondOutputsHaveTheirOwnSettings) {
    AddCard(kSlot, 88);
    Karte_A_TWIN_Sheet window(context, kSlot);
    Type(window, "programNameB2", "Door camera");
    Type(window, "outputFrequencyB2", "479,2");
    Click(window, "activeA2");
    Click(window, "close");

    const CardRecord& card = project.Card(kSlot);
    EXPECT_EQ(card.streamNamesB[0].Text(), "Door camera");
    EXPECT_EQ(card.As<QuadAvView>().secondB.channelName.Text(), "K 22");
    EXPECT_TRUE(card.As<QuadAvView>().secondA.flags.Has(ChannelFlag::SwitchedOff));
    EXPECT_TRUE(card[Channel::A].IsOn());
}

TEST_F(Converter, OpensTheLevelsAndTheSignalQualityOfEitherTuner) {
    AddCard(kSlot, 211);
    Karte_DVB_PAL_Twin_Sheet window(context, kSlot);
    QStringList titles;
    const auto note = [&](QDialog& dialog) { titles << dialog.windowTitle(); };
    // One handler for each dialog that the two clicks open. Both append to the same list, so the
    // joined titles also prove the order.
    const NextDialog levels(note), quality(note);
    Click(window, "level");
    Click(window, "signalQualityB");
    EXPECT_THAT(titles.join('|').toStdString(), testing::ContainsRegex("Adjustment.*\\|.*Tuner B"));
}

// ---- RDS data of the FM channels

template <typename Window>
std::unique_ptr<ConverterWindow> Make(Context& context, SlotId slot) {
    return std::make_unique<Window>(context, slot);
}

TEST_F(Converter, EveryFmChannelWithRdsHasItsButton) {
    struct Case {
        CardTypeCode type;
        std::unique_ptr<ConverterWindow> (*make)(Context&, SlotId);
        bool a, b;
    };
    const Case kCases[] = {
        {218, Make<Karte_DVB_PAL_Twin_Sheet>, true, true},
        {219, Make<Karte_DVB_PAL_Twin_Sheet>, true, true},
        {81, Make<Karte_ADR_Twin_Sheet>, true, true},
        {102, Make<Karte_QPSK_PAL>, true, false},
        {214, Make<Karte_DVB_PAL_Twin_Sheet>, false, false},
        {82, Make<Karte_ADR_Twin_Sheet>, false, false},
        {104, Make<Karte_QPSK_PAL>, false, false},
    };
    // The counter gives each case a slot of its own, so the cards of earlier cases stay out of the
    // way.
    for (std::uint8_t slot = 0; const Case& c : kCases) {
        const SlotId at{0, slot++};
        AddCard(at, c.type);
        const auto window = c.make(context, at);
        if (c.a)
            Snapshot(*window, QString("converter_rds_window_%1").arg(c.type));
        EXPECT_EQ(window->findChild<QPushButton*>("rdsA") != nullptr, c.a) << int{c.type};
        EXPECT_EQ(window->findChild<QPushButton*>("rdsB") != nullptr, c.b) << int{c.type};
    }
}

// The dialog only edits the record; the card gets the data with its other settings.
TEST_F(Converter, TheRdsDataOfChannelBGoWithTheCardAndReadBackEqual) {
    struct Case {
        CardTypeCode type;
        std::unique_ptr<ConverterWindow> (*make)(Context&, SlotId);
    };
    const Case kCases[] = {{218, Make<Karte_DVB_PAL_Twin_Sheet>}, {81, Make<Karte_ADR_Twin_Sheet>}};
    for (std::uint8_t slot = 0; const Case& c : kCases) {
        SCOPED_TRACE(int{c.type});
        const SlotId at{0, slot++};
        AddCard(at, c.type);
        const auto window = c.make(context, at);
        TwinRdsView& view = project.Card(at).As<TwinRdsView>();
        view.codesA.piCode = 0x1101;  // a card of type 81 takes no RDS data without a PI code
        view.nameA.Set("RADIO A ");
        {
            const NextDialog rds([&](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "RDS Informations");
                Snapshot(dialog, QString("converter_rds_%1_b").arg(c.type));
                EXPECT_FALSE(Find<QPushButton>(dialog, "programRds").isVisible());
                Type(dialog, "ps", "JAZZ B");
                Choose(dialog, "country", "(13) Deutschland");
                Choose(dialog, "area", "Supra-regional");
                Type(dialog, "reference", "167");
                Click(dialog, "close");
            });
            Click(*window, "rdsB");
        }
        ASSERT_EQ(view.Name(Channel::B).View(), "JAZZ B  ");
        // The code is put together from three choices: country 13 is the digit D, supra-regional
        // the digit 3, and reference 167 the byte A7.
        ASSERT_EQ(view.codesB.piCode, 0xD3A7);
        const std::uint16_t flagsB = view.codesB.flags.Raw();

        Click(*window, "program");
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        // Emptied so that the comparisons below can only succeed with data that the read brought
        // from the card.
        view.Name(Channel::B).Clear();
        view.nameA.Clear();
        view.codesB = {};
        Click(*window, "read");
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        EXPECT_EQ(view.Name(Channel::B).View(), "JAZZ B  ");
        EXPECT_EQ(view.codesB.piCode, 0xD3A7);
        EXPECT_EQ(view.codesB.flags.Raw(), flagsB);
        EXPECT_EQ(view.nameA.View(), "RADIO A ");
    }
}

TEST_F(Converter, TheSingleFmConverterProgramsItsRdsDataFromTheDialog) {
    AddCard(kSlot, 102);
    Karte_QPSK_PAL window(context, kSlot);
    const TwinRdsView& view = project.Card(kSlot).As<TwinRdsView>();
    {
        const NextDialog rds([&](QDialog& dialog) {
            Snapshot(dialog, "converter_rds_102");
            Type(dialog, "ps", "SAT FM");
            Click(dialog, "trafficProgram");
            Choose(dialog, "area", "Regional (1)");
            Type(dialog, "reference", "9");
            Click(dialog, "programRds");
            EXPECT_TRUE(dialog.isVisible()) << "programming leaves the dialog open";
            EXPECT_EQ(headEnd.log.Count({.command = 3, .slot = kSlot.slot}), 1);
            // The PI code 1409, the flags 0C00, then the name padded with blanks to eight
            // characters. In 1409 the 4 is "Regional (1)" and 09 the reference. The flags sent
            // exceed the stored 0x0400 by 0x0800, the programming flag, which goes to the card but
            // not into the record.
            EXPECT_THAT(Sent(0x30), ElementsAre(Hex("14 09 0C 00 53 41 54 20 46 4D 20 20")));
            Click(dialog, "close");
        });
        Click(window, "rdsA");
    }
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(view.nameA.View(), "SAT FM  ");
    EXPECT_EQ(view.codesA.piCode, 0x1409);
    EXPECT_EQ(view.codesA.flags.Raw(), 0x0400) << "the record keeps the programming flag clear";
}

}  // namespace
}  // namespace nexo
