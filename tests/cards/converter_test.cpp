#include <random>

#include "cards/analog/analog_windows.h"
#include "cards/dvbpal/dvb_pal_windows.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::IsEmpty;

constexpr SlotId kSlot{0, 1};

// In the frame of the parameter block.
constexpr int kFlagsA = 10;
constexpr int kOutputFrequencyA = 17;
constexpr int kSubCode = 20;

class Converter : public UiFixture {
protected:
    template <typename Window>
    void ExpectOnlyTheFrequencyToChange(CardTypeCode type) {
        SCOPED_TRACE(int{type});
        sim::Card& card = AddCard(kSlot, type);
        std::mt19937 random(type);
        std::ranges::generate(card.parameters | std::views::drop(1), [&] { return LowByte(random()); });
        card.Parameter(kOutputFrequencyA) = 0x11;  // 611,1 MHz is no channel
        card.Parameter(kOutputFrequencyA + 1) = 0x61;
        // Programming sets these two: the unit powers no LNC, and the status can't be written.
        card.Parameter(kFlagsA) &= ~static_cast<Byte>(ChannelFlag::LncPower);
        card.Parameter(kSubCode) = 0;
        Bytes expected = card.parameters;

        Window window(context, kSlot);
        Click(window, "read");
        Type(window, "outputFrequencyA", HasFmOutput(type) ? "98,70" : "987,0");
        Click(window, "program");

        expected[0] = type;
        expected[kOutputFrequencyA - 7] = 0x70;
        expected[kOutputFrequencyA - 6] = 0x98;
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        const std::size_t size = type < 80 || (type >= 96 && type < 112) ? 14 : 27;
        EXPECT_EQ(ToBytes(ByteView(card.parameters).first(size)), ToBytes(ByteView(expected).first(size)));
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
    const NextDialog levels(note), quality(note);
    Click(window, "level");
    Click(window, "signalQualityB");
    EXPECT_THAT(titles.join('|').toStdString(), testing::ContainsRegex("Adjustment.*\\|.*Tuner B"));
}

}  // namespace
}  // namespace nexo
