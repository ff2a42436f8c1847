#include "cards/qam/av_encoder_window.h"
#include "core/project/card_stream_record.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::IsEmpty;

constexpr SlotId kSlot{0, 1};

using AvEncoder = UiFixture;

TEST_F(AvEncoder, ANewCardGetsTheDefaultsAndIsListedUnderItsServiceName) {
    AddCard(kSlot, 110);
    Karte_AV_QAM_Dlg window(context, kSlot);
    const std::pair<const char*, const char*> defaults[] = {
        {"videoInput", "HDMI"}, {"systemBitRate", "5000 kbps"}, {"audioMode", "stereo"},  {"tsId", "17"},
        {"pcrPid", "258"},      {"modulation", "64 QAM"},       {"asiDataRate", "10,000"}};
    for (const auto& [control, text] : defaults)
        EXPECT_EQ(TextOf(window, control), text) << control;

    EXPECT_TRUE(Find<QWidget>(window, "audioHub").isHidden());
    Choose(window, "videoInput", "CVBS");
    Choose(window, "audioHub", "-3.0 dB");
    Type(window, "serviceName", "Entrance camera, north side");
    Snapshot(window, "av_encoder");
    Click(window, "close");

    EXPECT_EQ(project.Stream(kSlot).encoder.audioHub, -3);
    EXPECT_EQ(project.Card(kSlot).programNameA.Text(), "Entrance camera, nor");
    EXPECT_EQ(project.Card(kSlot).tsIdA, 17);
}

TEST_F(AvEncoder, SwitchingTheBaseKeepsWhatWasTyped) {
    AddCard(kSlot, 111);
    Karte_AV_QAM_Dlg window(context, kSlot);
    Type(window, "serviceId", "4660");
    Type(window, "pmtPid", "junk");
    Click(window, "tsIdBase");
    EXPECT_EQ(TextOf(window, "serviceId"), "1234");
    EXPECT_EQ(TextOf(window, "pmtPid"), "0101");

    // The switch stored what was typed: it stays after Escape.
    PressEscape(window);
    EXPECT_EQ(project.Stream(kSlot).encoder.serviceId, 0x1234);
    EXPECT_EQ(project.Stream(kSlot).encoder.pmtPid, 0x101);
    EXPECT_TRUE(project.hexDisplay);
}

// The ASI rate is checked last, under the programming text at 10: its refusal sends nothing and leaves the
// rate and the ASI word as they were, but what the encoder, service and RF groups show is stored already,
// and stays after Escape.
TEST_F(AvEncoder, ARefusedAsiRateComesLastAndKeepsTheOtherEdits) {
    AddCard(kSlot, 110);
    CardStreamRecord& stream = project.Stream(kSlot);
    Karte_AV_QAM_Dlg window(context, kSlot);
    Type(window, "serviceName", "Neu");
    Type(window, "tsId", "77");
    Click(window, "spectrumInverted");
    Click(window, "asiActive");
    Type(window, "asiDataRate", "200,000");
    std::vector<std::pair<QString, int>> shownAtMessage;
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(window, "status"), Find<QProgressBar>(window, "progress").value());
    };
    Click(window, "program");
    prompter.onShow = nullptr;

    ASSERT_EQ(prompter.Shown().size(), 1);
    EXPECT_EQ(prompter.Count("The entered output data rate is invalid!"), 1);
    EXPECT_THAT(shownAtMessage,
                testing::ElementsAre(std::pair<QString, int>("Programming the card parameters...", 10)));
    EXPECT_EQ(headEnd.log.Count(), 0);
    PressEscape(window);

    EXPECT_EQ(stream.output[0].dataRate, 10000);
    EXPECT_FALSE(stream.output[0].flags.Has(OutputFlag::Active));
    EXPECT_EQ(stream.encoder.serviceName.Text(), "Neu");
    EXPECT_EQ(stream.idOverride[0].tsId, 77);
    const CardRecord& card = project.Card(kSlot);
    EXPECT_EQ(card.programNameA.Text(), "Neu");
    EXPECT_EQ(card.tsIdA, 17);  // the copy is renewed when the identifiers are shown, not when stored
    // Flags: the spectrum (bit 5) and the bit that the window always sets (bit 6).
    EXPECT_EQ(card.flagsA.Raw(), 0x60);
}

// Bytes 244 to 247 of the card record copy the TS-ID and ON-ID as they were last shown: at opening, and at a
// switch of the base, which stores what was typed first.
TEST_F(AvEncoder, TheCardRecordsCopyOfTheIdentifiersIsRenewedWhenTheyAreShown) {
    AddCard(kSlot, 110);
    const CardRecord& card = project.Card(kSlot);
    const CardStreamRecord& stream = project.Stream(kSlot);
    {
        Karte_AV_QAM_Dlg window(context, kSlot);
        EXPECT_EQ(card.tsIdA, 17);
        EXPECT_EQ(card.onIdA, 16);
        Type(window, "tsId", "77");
        Click(window, "close");
        EXPECT_EQ(stream.idOverride[0].tsId, 77);
        EXPECT_EQ(card.tsIdA, 17);
    }
    Karte_AV_QAM_Dlg window(context, kSlot);
    EXPECT_EQ(card.tsIdA, 77);
    Type(window, "onId", "33");
    Click(window, "onIdBase");
    EXPECT_EQ(TextOf(window, "onId"), "0021");
    EXPECT_EQ(card.onIdA, 33);
}

// After "Program card" the window shows the card's status and nothing else anew: the texts stay as typed.
TEST_F(AvEncoder, ProgrammingShowsOnlyTheCardsStatusAgain) {
    AddCard(kSlot, 110);
    CardStreamRecord& stream = project.Stream(kSlot);
    Karte_AV_QAM_Dlg window(context, kSlot);
    EXPECT_EQ(TextOf(window, "message"), "");
    Type(window, "outputSymbolRate", "6,9");
    Type(window, "asiDataRate", "auto");
    Click(window, "program");

    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(window, "outputSymbolRate"), "6,9");
    EXPECT_EQ(TextOf(window, "asiDataRate"), "auto");
    EXPECT_EQ(project.Card(kSlot).outputSymbolRateA.ToInt(), 6900);
    EXPECT_EQ(stream.output[0].dataRate, 10000);
    EXPECT_NE(TextOf(window, "message"), "");
}

// On units whose cards choose their SAT input in flags bits 0 and 1, an AV encoder's flags byte holds only
// its off switch (bit 4), the spectrum of type 110 (bit 5), the bit that the window always sets (bit 6) and
// the unit's LNC power (bit 3): input bits left by a card that held the slot before are neither sent (command
// 3 carries the byte as its 5th data byte) nor kept.
TEST_F(AvEncoder, ProgrammingSendsNoSatInputBits) {
    struct Case {
        CardTypeCode type;
        Byte flags;
        bool lncPower;
        Byte expected;
    };
    const Case cases[] = {
        {110, 0x0B, false, 0x40},
        {110, 0x2B, true, 0x68},
        {111, 0x0B, true, 0x48},
        {111, 0x33, false, 0x50},
    };
    AddUnit(BaseUnitType::Pikko);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.flags));
        AddCard(kSlot, c.type);
        project.baseUnits[kSlot.unit].SetLncPower(c.lncPower);
        CardRecord& card = project.Card(kSlot);
        card.flagsA.SetRaw(c.flags);
        headEnd.log.Clear();
        Karte_AV_QAM_Dlg window(context, kSlot);
        Click(window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        const std::vector<sim::Request> writes =
            headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].data.at(4), c.expected);
        EXPECT_EQ(card.flagsA.Raw(), c.expected);
    }
}

TEST_F(AvEncoder, ChoosingAnInputStoresThePageAtOnce) {
    AddCard(kSlot, 110);
    Karte_AV_QAM_Dlg window(context, kSlot);
    Type(window, "providerName", "Stadtwerke");
    Choose(window, "videoInput", "CVBS");
    PressEscape(window);

    EXPECT_EQ(project.Stream(kSlot).encoder.videoInput, EncoderVideoInput::Cvbs);
    EXPECT_EQ(project.Stream(kSlot).encoder.providerName.Text(), "Stadtwerke");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// The COFDM lists show the card's codes. Byte 43 holds the bandwidth in its upper half and the constellation
// in bits 0 and 1, byte 45 the guard interval in its upper half and the code rate in bits 0 to 2; a code
// that a list lacks shows "8", "16 QAM", "1/4" or "2/3", and both bytes are written whole.
TEST_F(AvEncoder, ACofdmCodeThatItsListLacksShowsTheDefaultItemAndIsStoredSo) {
    struct Case {
        Byte mode, coding;
        const char *bandwidth, *modulation, *guardInterval, *fec;
        Byte storedMode, storedCoding;
    };
    const Case cases[] = {{0x12, 0x34, "7", "64 QAM", "1/4", "7/8", 0x12, 0x34},
                          {0x03, 0x05, "8", "16 QAM", "1/32", "2/3", 0x01, 0x01},
                          {0x31, 0x20, "8", "16 QAM", "1/8", "1/2", 0x01, 0x20},
                          {0x72, 0x17, "8", "64 QAM", "1/16", "2/3", 0x02, 0x11},
                          {0x0E, 0xA3, "8", "64 QAM", "1/4", "5/6", 0x02, 0x33}};
    AddCard(kSlot, 111);
    CardRecord& card = project.Card(kSlot);
    project.Stream(kSlot).encoder.systemBitRate = 5000;
    // Slot, bytes 26 to 29, then 40 to 45: byte 43 at 8, byte 45 at 10.
    const auto sent = [this] {
        const std::vector<sim::Request> writes =
            headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
        return writes.empty() ? std::pair<int, int>{-1, -1}
                              : std::pair<int, int>{writes.back().data.at(8), writes.back().data.at(10)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.coding));
        card.modulationA.SetRaw(c.mode);
        card.outputSymbolRateA = {c.coding, 0x00};
        Karte_AV_QAM_Dlg window(context, kSlot);
        EXPECT_EQ(TextOf(window, "bandwidth"), c.bandwidth);
        EXPECT_EQ(TextOf(window, "modulation"), c.modulation);
        EXPECT_EQ(TextOf(window, "guardInterval"), c.guardInterval);
        EXPECT_EQ(TextOf(window, "fec"), c.fec);
        Click(window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        EXPECT_EQ(sent(), (std::pair<int, int>{c.storedMode, c.storedCoding}));
    }

    card.modulationA.SetRaw(0x73);
    card.outputSymbolRateA = {0x05, 0x00};
    Karte_AV_QAM_Dlg window(context, kSlot);
    Choose(window, "bandwidth", "6");
    Choose(window, "modulation", "QPSK");
    Choose(window, "fec", "3/4");
    Click(window, "program");
    EXPECT_EQ(sent(), (std::pair<int, int>{0x20, 0x02}));
}

// Once the tables and the parameters went through, the card has its settings: a status table that can't be
// read afterwards does not make the run a failure.
TEST_F(AvEncoder, AStatusTableThatFailsAfterProgrammingIsNoFailure) {
    AddCard(kSlot, 110);
    Karte_AV_QAM_Dlg window(context, kSlot);
    const auto statusRead = [](const sim::Request& request) {
        const Bytes& data = request.data;  // sequence, read, class 2, size, tag 2
        return data.size() > 6 && data[1] == 0x81 && data[2] == 0x02 && data[6] == 0x02;
    };
    headEnd.Inject(sim::Fault::Refuse)
        .Status(0x81)
        .On({.command = sim::command::kTableBlock, .where = statusRead})
        .Always();
    Click(window, "program");

    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters, .slot = kSlot.slot}), 1);
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kTableBlock, .where = statusRead}), 1);
}

// Programming ends, after the restart's waits of 3 s and 1.5 s, in a read of the card's state and status
// whose failure fails nothing. The parameters before it (command 03) are answered T + 1.3 s late (T = 5 s),
// after their repeat has gone at T + 1.2 s: that old answer is taken for the repeat's, and the card's refusal
// of the repeat comes 100 ms behind it. Before the state read goes the user is asked about the refusal
// ("Communication error! (0x05)"). No fails the programming, which leaves the project unmarked and reads no
// state; Yes sends the parameters again, reads the state and the programming is done.
TEST_F(AvEncoder, NoToARefusalOfTheParametersAnswerFailsTheProgramming) {
    const sim::Match kParameters{.command = sim::command::kWriteParameters, .slot = kSlot.slot};
    const sim::Match kStateRead{.command = 0xE8, .slot = kSlot.slot};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        AddCard(kSlot, 110);
        Karte_AV_QAM_Dlg window(context, kSlot);
        Click(window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        project.MarkSaved();
        clock.Advance(30s);
        headEnd.log.Clear();
        headEnd.Inject(sim::Fault::LateReply).DelayMs(6300).On(kParameters);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(kParameters);
        prompter.answers = {answer};

        Click(window, "program");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        EXPECT_EQ(headEnd.log.Count(kParameters), answer == Answer::Yes ? 3 : 2);
        EXPECT_EQ(headEnd.log.Count(kStateRead), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(project.IsModified(), answer == Answer::Yes);
        headEnd.ClearFaults();
        prompter.messages.clear();
    }
}

// The tables step the bar by 5: after the output service list, whether or not it is sent, after the level
// read of a card never read, and between the tables of tags 70 and 80. The restart passes 90 and 100.
TEST_F(AvEncoder, ProgrammingMarksItsStepsOnTheBar) {
    struct Case {
        const char* why;
        Byte parametersRead;
        std::vector<int> bar;
    };
    const Case cases[] = {
        {"levels never read", 0, {10, 20, 30, 35, 40, 45, 80, 90, 100, 0}},
        {"levels known", 1, {10, 20, 30, 35, 40, 80, 90, 100, 0}},
    };
    AddCard(kSlot, 110);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        project.Card(kSlot).parametersRead = c.parametersRead;
        Karte_AV_QAM_Dlg window(context, kSlot);
        std::vector<int> bar;
        QObject::connect(&Find<QProgressBar>(window, "progress"), &QProgressBar::valueChanged,
                         [&bar](int value) { bar.push_back(value); });
        Click(window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        EXPECT_EQ(bar, c.bar);
    }
}

}  // namespace
}  // namespace nexo
