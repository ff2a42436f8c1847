#include "cards/quadtc/quad_tc_window.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "support/card_window_fixture.h"
#include "support/transcoder_sample.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum Tab { kHardware, kInput, kOutput, kProgramSelection };

class QuadTc : public CardWindowFixture {
protected:
    sim::Card& Plan(CardTypeCode type) {
        sim::Card& installed = AddCard(kSlot, type);
        installed.inputs[0].services = {sim::Service::Tv(28106, "Das Erste HD", 0x100),
                                        sim::Service::Tv(28107, "arte HD", 0x110)};
        installed.inputs[1].services = {sim::Service::Tv(10301, "ZDF HD", 0x200)};
        return installed;
    }

    QWidget& Open(int tab = kInput) {
        OpenWindow<Karte_Quad_TC_Sheet>();
        return On(tab);
    }

    QWidget& OpenRead(CardTypeCode type, int tab = kInput) {
        Plan(type);
        Open();
        Click(*window, "read");
        return On(tab);
    }

    int StateReads() const { return headEnd.log.Count({.command = sim::command::kReadCardState, .slot = 0}); }

    CardStreamRecord& stream = project.Stream(kSlot);
    TranscoderSettings& transcoder = stream.transcoder;
};

TEST_F(QuadTc, EveryPageIsLookedAt) {
    for (const CardTypeCode type : {198, 200, 203}) {
        OpenRead(type);
        auto& pages = Find<QTabWidget>(*window, "pages");
        for (int page = 0; page < pages.count(); ++page) {
            On(page);
            if (page == kProgramSelection)
                Click(*window, "readStreamInfo");
            Snapshot(*window, QString("quadtc_%1_%2").arg(type).arg(page));
        }
        const NextDialog options(
            [&](QDialog& dialog) { Snapshot(dialog, QString("quadtc_%1_options").arg(type)); });
        Click(*window, "options0");
        On(kOutput);
        const NextDialog sound(
            [&](QDialog& dialog) { Snapshot(dialog, QString("quadtc_%1_sound").arg(type)); });
        Click(*window, "soundStandard0");
        window.reset();
    }
}

TEST_F(QuadTc, EachTypeHasItsInputPageAndFourPages) {
    const std::pair<CardTypeCode, const char*> kTypes[] = {
        {198, "frontendActiveA"}, {200, "frontendActiveB2"}, {201, "cardInput4"}, {203, "frontendActiveB"}};
    for (const auto& [type, control] : kTypes) {
        AddCard(kSlot, type);
        Open();
        EXPECT_EQ(Find<QTabWidget>(*window, "pages").count(), 4) << type;
        EXPECT_TRUE(Find<QWidget>(On(kInput), control).isVisible()) << type;
    }
}

TEST_F(QuadTc, ACardThatRefusesASectionMidwayLeavesTheSettingsAsTheyWere) {
    Plan(200);
    FillTranscoder(project, kSlot, 200);
    const CardRecord before = card;
    const auto streamBefore = std::make_unique<CardStreamRecord>(stream);
    Open();
    headEnd.Inject(sim::Fault::Refuse).On({.command = sim::command::kXmlBlock}).From(20);
    Click(*window, "read");

    EXPECT_GT(prompter.Count("Error during data communication!\n\nRetry?"), 0);
    EXPECT_TRUE(SameBytes(before, card));
    EXPECT_TRUE(SameBytes(*streamBefore, stream));
}

TEST_F(QuadTc, OnlyOutputsWithoutSoundCarriersGetTheUsualOnes) {
    AddCard(kSlot, 198);
    transcoder.outputs[1].soundCarrierMHz = {5.5, 0.0};
    Open();

    EXPECT_EQ(transcoder.outputs[0].soundCarrierMHz[1], 5.7421875);
    EXPECT_EQ(transcoder.outputs[0].soundCarrierLevels[0], -130);
    EXPECT_EQ(transcoder.outputs[0].soundCarrierLevels[1], -200);
    EXPECT_EQ(transcoder.outputs[1].soundCarrierMHz[1], 0.0);
    EXPECT_EQ(transcoder.outputs[1].soundCarrierLevels[0], 0);
    // Untouched outputs start in stereo at 0 dB deviation, with teletext and the usual test lines.
    EXPECT_EQ(transcoder.outputs[2].AudioMode(), TcAudioMode::Stereo);
    EXPECT_EQ(transcoder.outputs[2].deviationCodes[1], 20);
    EXPECT_TRUE(transcoder.decoders[2].flags.Has(TcDecoderFlag::Teletext));
    EXPECT_EQ(transcoder.decoders[2].testLines[5], 331);
}

TEST_F(QuadTc, ProgrammingWaitsForTheCardAndPollsWhileASwitchedOnDecoderFails) {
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
        for (int output = 0; output < (IsTwoOutputTcCard(test.type) ? 2 : 4); ++output) {
            const QString name = QString("active%1").arg(output);
            if (Find<QCheckBox>(*window, name).isChecked() != test.outputsOn)
                Click(*window, name);
        }
        installed.state = test.states;
        headEnd.log.Clear();
        const Milliseconds start = clock.Now();
        Click(*window, "program");
        const auto waited = std::chrono::duration_cast<Milliseconds>(clock.Now() - start).count();
        EXPECT_EQ(StateReads(), test.polls) << test.type;
        EXPECT_GE(waited, test.waitedMs) << test.type;
        EXPECT_LT(waited, test.waitedMs + 1000) << test.type;
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        window.reset();
    }
}

TEST_F(QuadTc, TheMultiStandardCardsRefuseActiveOutputsOutsideTheirBand) {
    const std::pair<const char*, bool> kTexts[] = {{"47,0", true},   {"46,9", false},   {"870,0", true},
                                                   {"870,1", false}, {"870,001", true}, {"", false}};
    AddCard(kSlot, 204);
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    for (const auto& [text, accepted] : kTexts) {
        Open(kOutput);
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
    Type(*window, "outputFrequency2", "48.2");
    EXPECT_EQ(TextOf(*window, "outputFrequency3"), "55,2");
    Click(*window, "close");
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 3032);
    EXPECT_EQ(card.channelNameB, "S 21");
    EXPECT_EQ(transcoder.outputs[3].pictureCarrier.ToInt(), 552);
}

TEST_F(QuadTc, TheLevelsOfAPairStayWithinTwoDecibels) {
    struct Case {
        int a1;
        int a2;
        int adjustedA1;
    };
    const Case kCases[] = {{20, 24, 20}, {20, 26, 22}, {20, 10, 14}};
    AddCard(kSlot, 200);
    Open(kOutput);
    prompter.answers = {Answer::No, Answer::Yes};
    for (const Case& test : kCases) {
        Find<QComboBox>(*window, "rfLevel0").setCurrentIndex(test.a1);
        Choose(*window, "rfLevel1", ItemsOf(*window, "rfLevel1")[test.a2]);
        EXPECT_EQ(Find<QComboBox>(*window, "rfLevel0").currentIndex(), test.adjustedA1) << test.a2;
    }
    // The second answer suppressed the notice; the levels are still adjusted.
    Choose(*window, "rfLevel1", ItemsOf(*window, "rfLevel1")[31]);
    EXPECT_EQ(Find<QComboBox>(*window, "rfLevel0").currentIndex(), 27);
    EXPECT_EQ(prompter.Count(
                  "The max. RF-Level difference within\na channel pair is 2 dB!\n\nThe RF-Level for output "
                  "A1 is adjusted!\n\nSuppress further information?"),
              2);
    EXPECT_FALSE(settings.rfLevelPairNotice);
}

TEST_F(QuadTc, DeviationListsEndAtTheCardsLoudestDeviation) {
    for (const auto& [type, count] : {std::pair{203, 27}, std::pair{206, 24}}) {
        AddCard(kSlot, type);
        transcoder.outputs[0].deviationCodes = {static_cast<Byte>(count - 1), 20};
        Open(kOutput);
        EXPECT_EQ(ItemsOf(*window, "deviation1_0").size(), count);
        EXPECT_EQ(TextOf(*window, "deviation1_0"), type == 206 ? "+ 3,0 dB" : "+ 6,0 dB");
        EXPECT_EQ(TextOf(*window, "deviation2_0"), "  0,0 dB");
        window.reset();
    }
}

TEST_F(QuadTc, TheHardwarePageShowsWhatTheCardReported) {
    for (const auto& [type, kept] : {std::pair{203, 0x80}, std::pair{198, 0x00}}) {
        AddCard(kSlot, type);
        stream.mode.options.SetRaw(0x91);
        QWidget& page = Open(kHardware);
        EXPECT_EQ(Find<QCheckBox>(page, "ciInterface").isChecked(), type == 203);
        EXPECT_FALSE(Find<QCheckBox>(page, "ac3Decoder").isChecked());
        EXPECT_EQ(Find<QComboBox>(page, "tunerC").isVisible(), false);
        On(kInput);
        EXPECT_EQ(stream.mode.options.Raw(), kept) << type;
        window.reset();
    }
}

TEST_F(QuadTc, ATwoTunerPageKeepsOnlyTheSwitchAndSearchMode) {
    AddCard(kSlot, 199);
    card.codeRateA = CodeRateCode::Rate3_4;
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.inputFlags[1].SetRaw(0x0306);
    Open();
    EXPECT_FALSE(Find<QWidget>(*window, "symbolRateB").isEnabled());
    Click(*window, "frontendActiveB");
    EXPECT_TRUE(Find<QWidget>(*window, "symbolRateB").isEnabled());
    Type(*window, "symbolRateA", "5");
    Click(*window, "close");
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0005);
    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 500);
}

}  // namespace
}  // namespace nexo
