#include "cards/servfilter/servfilter_window.h"
#include "core/project/card_stream_record.h"
#include "simulator/table_records.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class ServiceFilterPages : public CardWindowFixture {
protected:
    QWidget& Open(CardTypeCode type, int page) {
        AddCard(kSlot, type);
        OpenWindow<Karte_ServFilter_Sheet>();
        return On(page);
    }

    // Leaving the page stores it.
    void Leave() { On(Karte_ServFilter_Sheet::kHardwarePage); }

    CardStreamRecord& stream = project.Stream(kSlot);
};

// The page that the tests below are on.
constexpr int kInput = Karte_ServFilter_Sheet::kInputPage;
constexpr int kOutput = Karte_ServFilter_Sheet::kOutputPage;

TEST_F(ServiceFilterPages, TunerInputTextsRoundTrip) {
    struct Case {
        const char* control;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"symbolRateA", "27,5", "27,50"},
        {"symbolRateB", "9", "09,00"},
        {"satIfFrequencyA", "950", "950"},
        {"satIfFrequencyB", "1550", "1550"},
    };
    Open(249, kInput);
    Click(*window, "frontendActiveA");
    Click(*window, "frontendActiveB");
    for (const Case& c : cases)
        Type(*window, c.control, c.typed);
    Leave();
    On(kInput);
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(*window, c.control), c.shown) << c.control;
    EXPECT_EQ(card.inputSymbolRateA, Bcd4::FromInt(2750));
    EXPECT_EQ(card.inputFrequencyA, Bcd4::FromInt(950));
    EXPECT_EQ(card.codeRateA, CodeRateCode::Auto);
}

TEST_F(ServiceFilterPages, IdentitiesFollowTheDisplayBase) {
    card.tsIdA = 0x00FF;
    stream.inputFlags[0].Set(InputFlag::Active);
    project.hexDisplay = false;
    Open(250, kInput);
    EXPECT_EQ(TextOf(*window, "tsIdA"), "0255");
    EXPECT_EQ(TextOf(*window, "decHexA"), "dec.\n\ndec.");
    Click(*window, "decHexA");
    EXPECT_EQ(TextOf(*window, "tsIdA"), "00FF");
    EXPECT_EQ(TextOf(*window, "decHexB"), "hex.\n\nhex.");
    EXPECT_TRUE(project.hexDisplay);
    Leave();
    EXPECT_EQ(card.tsIdA, 0x00FF);
    EXPECT_EQ(stream.tuning[0].tsId, 0x00FF);
}

// The switch stores what was typed, read in the base it was typed in, into the card record and the
// tuning copies at once: closing with Escape keeps it.
TEST_F(ServiceFilterPages, ABaseSwitchStoresTheTypedIdentifiers) {
    for (const int input : {0, 1})
        stream.inputFlags[input].Set(InputFlag::Active);
    project.hexDisplay = false;
    Open(250, kInput);
    Type(*window, "tsIdA", "4660");
    Type(*window, "onIdB", "17");
    Click(*window, "decHexB");
    Snapshot(*window, "servfilter_input");
    EXPECT_EQ(TextOf(*window, "tsIdA"), "1234");
    EXPECT_EQ(TextOf(*window, "onIdB"), "0011");
    PressEscape(*window);
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(card.tsIdA, 0x1234);
    EXPECT_EQ(card.onIdB, 0x0011);
    EXPECT_EQ(stream.tuning[0].tsId, 0x1234);
    EXPECT_EQ(stream.tuning[1].onId, 0x0011);
}

// The identifier edits take a text of any length, as "%hx" and "%hd" read it: a prefix or leading zeros
// cut to five characters would be another number.
TEST_F(ServiceFilterPages, AnIdentifierTextOfAnyLengthIsReadWhole) {
    struct Case {
        bool hex;
        const char* typed;
        std::uint16_t stored;
    };
    const Case cases[] = {{true, "0x1234", 0x1234}, {false, "001234", 1234}, {true, "0001234", 0x1234}};
    stream.inputFlags[0].Set(InputFlag::Active);
    Open(250, Karte_ServFilter_Sheet::kHardwarePage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        project.hexDisplay = c.hex;
        On(kInput);
        Type(*window, "tsIdA", c.typed);
        EXPECT_EQ(TextOf(*window, "tsIdA"), c.typed);
        Leave();
        EXPECT_EQ(card.tsIdA, c.stored);
        EXPECT_EQ(stream.tuning[0].tsId, c.stored);
    }
}

TEST_F(ServiceFilterPages, ATsSplitterFeedsInputBFromInputA) {
    stream.mode.options.SetRaw(0x90);
    stream.inputFlags[1].SetRaw(0x0003);
    Open(252, kInput);
    EXPECT_FALSE(Find<QCheckBox>(*window, "frontendActiveB").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*window, "frontendActiveB").isEnabled());
    Leave();
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0002);
}

TEST_F(ServiceFilterPages, AnAsiInputKeepsItsTuningAndOnlyTheSwitches) {
    stream.mode.input[0].SetMode(InputMode::Asi);
    stream.mode.input[1].SetMode(InputMode::Asi);
    stream.inputFlags[0].SetRaw(0x0F0F);
    stream.inputFlags[1].SetRaw(0x0F0D);
    card.inputFrequencyA = Bcd4::FromInt(1234);
    Open(196, kInput);
    EXPECT_FALSE(Find<QWidget>(*window, "asiNameA").isHidden());
    EXPECT_TRUE(Find<QWidget>(*window, "satIfFrequencyA").isHidden());
    Type(*window, "asiNameA", "Studio feed");
    Leave();  // a look keeps the two switches and nothing else
    EXPECT_EQ(stream.inputFlags[0].Raw(), 0x0003);
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0001);

    On(kInput);
    Click(*window, "lockA");
    Click(*window, "lockB");
    Leave();
    EXPECT_EQ(stream.inputFlags[0].Raw(), 0x0001);
    EXPECT_EQ(stream.inputFlags[1].Raw(), 0x0003);
    EXPECT_EQ(card.inputFrequencyA, Bcd4::FromInt(1234));
    EXPECT_EQ(card.programNameA.Text(), "Studio feed");
}

TEST_F(ServiceFilterPages, SwitchingAFrontendOffDeletesItsFiltersOnlyWhenConfirmed) {
    stream.inputFlags[1].Set(InputFlag::Active);
    stream.serviceFilter[2][1].count = 3;
    for (std::size_t k = 0; k < 3; ++k)
        stream.serviceFilter[2][1].entry[k].serviceId = 0x100 + k;
    stream.pidRemap[0][1].count = 1;
    Open(250, kInput);

    prompter.answers = {Answer::Cancel};
    Click(*window, "frontendActiveB");
    EXPECT_TRUE(Find<QCheckBox>(*window, "frontendActiveB").isChecked());
    EXPECT_EQ(stream.serviceFilter[2][1].count, 3);

    prompter.answers = {Answer::Ok};
    Click(*window, "frontendActiveB");
    EXPECT_THAT(prompter.Shown(), ElementsAre("All PID-Filter for Input B will be deleted!",
                                              "All PID-Filter for Input B will be deleted!"));
    EXPECT_EQ(stream.serviceFilter[2][1].count, 0);
    EXPECT_EQ(stream.pidRemap[0][1].count, 0);
    EXPECT_FALSE(stream.inputFlags[1].Has(InputFlag::Active));
    EXPECT_FALSE(Find<QWidget>(*window, "symbolRateB").isEnabled());
}

TEST_F(ServiceFilterPages, AChannelBringsItsFrequencyAndAFreeFrequencyFindsItsChannel) {
    Open(250, kOutput);
    Choose(*window, "outputChannelA", "K 21");
    EXPECT_EQ(TextOf(*window, "outputFrequencyA"), "474,0");
    EXPECT_FALSE(Find<QWidget>(*window, "outputFrequencyA").isEnabled());

    Choose(*window, "outputChannelB", "free ");
    Type(*window, "outputFrequencyB", "306");
    Leave();
    EXPECT_EQ(card.outputFrequencyA, Bcd4::FromInt(4740));
    EXPECT_EQ(card.channelNameA.Text(), "K 21");
    EXPECT_EQ(card.outputFrequencyB, Bcd4::FromInt(3060));
    EXPECT_EQ(card.channelNameB.Text(), "S 21");
    On(kOutput);
    EXPECT_EQ(TextOf(*window, "outputChannelB"), "S 21");
}

// A free frequency as the card gets it, bytes 36 and 37, and as the page then shows it. From 100 MHz on the
// digits typed are the field's; below, the value is rounded to its tenths.
// The text of the label of a control.
QString LabelOf(QWidget& page, const QString& control) {
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->buddy() == &FindWidget(page, control))
            return label->text();
    }
    return {};
}

TEST_F(ServiceFilterPages, OnlyOutputAsRfFilterLabelHasAColon) {
    QWidget& page = Open(250, kOutput);
    EXPECT_EQ(LabelOf(page, "rfFilterA"), "RF-Filter:");
    EXPECT_EQ(LabelOf(page, "rfFilterB"), "RF-Filter");
}

TEST_F(ServiceFilterPages, AFreeOutputFrequencyIsStoredAsItsFourDigits) {
    const struct {
        const char* typed;  // nullptr: left as shown
        const char* bytes;
        const char* shown;
    } cases[] = {
        {nullptr, "75 04", "047,5"}, {"1000", "00 10", "100,0"}, {"4740", "40 47", "474,0"},
        {"8500", "00 85", "850,0"},  {"47,5", "75 04", "047,5"}, {"474,", "40 47", "474,0"},
        {"", "00 00", "000,0"},
    };
    Open(250, Karte_ServFilter_Sheet::kHardwarePage);
    for (const auto& [typed, bytes, shown] : cases) {
        SCOPED_TRACE(bytes);
        card.channelNameA.Set("free");
        card.outputFrequencyA = Bcd4::FromWord(0x0475);
        On(kOutput);
        if (typed)
            Type(*window, "outputFrequencyA", typed);
        Leave();
        EXPECT_EQ(Bytes(BytesOf(card).begin() + 36, BytesOf(card).begin() + 38), Hex(bytes));
        On(kOutput);
        EXPECT_EQ(TextOf(*window, "outputFrequencyA"), shown);
        Leave();
    }
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
}

TEST_F(ServiceFilterPages, QamSymbolRatesAreCheckedWhileTheOutputHasAProgram) {
    struct Case {
        const char* programName;
        const char* typed;
        std::optional<int> stored;  // nothing: refused
    };
    const Case cases[] = {
        {"ARD", "7,500", 7500}, {"ARD", "7,501", {}},  {"ARD", "1", 1000},
        {"ARD", "0,999", {}},   {"ARD", "6,9005", {}}, {"", "9,999", 9999},
    };
    Open(249, kOutput);
    for (const Case& c : cases) {
        card.programNameA.Set(c.programName);
        card.outputSymbolRateA = Bcd4::FromInt(6900);
        prompter.messages.clear();
        On(kOutput);
        Find<QComboBox>(*window, "outputSymbolRateA").setEditText(c.typed);
        Leave();
        EXPECT_EQ(card.outputSymbolRateA, Bcd4::FromInt(c.stored.value_or(6900))) << c.typed;
        EXPECT_EQ(
            prompter.Count("The entered output symbol rate is invalid!\n\nValid inputs: 1,000 to 7,500 MS/s"),
            c.stored ? 0 : 1)
            << c.typed;
        On(kOutput);  // back, should the page have refused to be left
    }
}

// A rate that the card holds and that the page would refuse, on an output with a program, is kept without a
// word: the window reads it, closes and programs it with the rate as it was.
TEST_F(ServiceFilterPages, ARateOfTheCardOutsideTheRangeOfAProgramNeverKeepsTheWindowOpen) {
    sim::Card& installed = AddCard(kSlot, 249);
    installed.SetBcd(15, 8000);  // output A
    card.programNameA.Set("ARD");
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
    On(kOutput);
    EXPECT_EQ(TextOf(*window, "outputSymbolRateA"), "8,000");
    VisitEveryPageAndClose();
    EXPECT_EQ(card.outputSymbolRateA.Word(), 0x8000);

    OpenWindow<Karte_ServFilter_Sheet>();
    On(kOutput);
    installed.SetBcd(15, 6900);
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(installed.Parameter(15), 0x00);
    EXPECT_EQ(installed.Parameter(16), 0x80);
}

// Byte 43 holds the bandwidth code in its upper half and the constellation in bits 0 and 1, byte 45 the
// guard interval code in its upper half and the code rate in bits 0 to 2. A code that a list has no item
// for shows "16 QAM", "8", "1/4" or "2/3", and is stored so; both bytes are written whole. The output's
// record in the card configuration (tag 77) carries output 1, TS-ID and ON-ID 0, a zero byte, the switches
// (active; no RF filter), frequency x 100, the bandwidth code, the constellation, the code rate in both
// halves of a byte (one for each priority), the guard interval code and the level.
TEST_F(ServiceFilterPages, CofdmCodesThatTheListsLackShowTheDefaultItemAndAreStoredSo) {
    struct Case {
        Byte mode, coding;
        const char *modulation, *bandwidth, *guardInterval, *fec;
        Byte storedMode, storedCoding;
        const char* settings;  // as output 1's record sends them: bandwidth, constellation, code rates, guard
    };
    const Case cases[] = {
        {0x12, 0x34, "64 QAM", "7", "1/4", "7/8", 0x12, 0x34, "01 02 44 03"},
        {0x33, 0xCF, "16 QAM", "8", "1/4", "2/3", 0x01, 0x31, "00 01 11 03"},
        {0x81, 0x3A, "16 QAM", "8", "1/4", "3/4", 0x01, 0x32, "00 01 22 03"},
        {0x23, 0x05, "16 QAM", "6", "1/32", "2/3", 0x21, 0x01, "02 01 11 00"},
        {0x0E, 0xA3, "64 QAM", "8", "1/4", "5/6", 0x02, 0x33, "00 02 33 03"},
    };
    sim::Card& installed = AddCard(kSlot, 251);
    const auto sent = [this] {
        const std::vector<sim::Request> writes =
            headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
        // Slot, bytes 26 to 29, then 40 to 45: byte 43 at 8, byte 45 at 10.
        return writes.empty() ? std::pair<int, int>{-1, -1}
                              : std::pair<int, int>{writes.back().data.at(8), writes.back().data.at(10)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.coding));
        card.modulationA.SetRaw(c.mode);
        card.outputSymbolRateA = {c.coding, 0x12};
        card.flagsA.Set(ChannelFlag::SpectrumInverted);
        OpenWindow<Karte_ServFilter_Sheet>();
        On(kOutput);
        EXPECT_EQ(TextOf(*window, "modulationA"), c.modulation);
        EXPECT_EQ(TextOf(*window, "bandwidthA"), c.bandwidth);
        EXPECT_EQ(TextOf(*window, "guardIntervalA"), c.guardInterval);
        EXPECT_EQ(TextOf(*window, "fecA"), c.fec);
        EXPECT_EQ(window->findChild<QWidget*>("rfFilterA"), nullptr);
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
        EXPECT_EQ(sent(), (std::pair<int, int>{c.storedMode, c.storedCoding}));
        EXPECT_EQ(sim::Hex(installed.tables.Record(sim::table_tag::kCofdmOutput, {0x01}).value_or(Bytes{})),
                  sim::Hex(Hex(("01 0000 0000 00 01 00000000 " + std::string(c.settings) + " 00").c_str())));
        EXPECT_EQ(card.outputSymbolRateA.Low(), 0x12);
        EXPECT_FALSE(card.flagsA.Has(ChannelFlag::SpectrumInverted));
        EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
        window.reset();
    }

    card.modulationA.SetRaw(0x33);
    card.outputSymbolRateA = {0x4F, 0x12};
    OpenWindow<Karte_ServFilter_Sheet>();
    On(kOutput);
    Choose(*window, "modulationA", "QPSK");
    Choose(*window, "fecA", "1/2");
    Click(*window, "program");
    EXPECT_EQ(sent(), (std::pair<int, int>{0x00, 0x30}));
}

TEST_F(ServiceFilterPages, AsiRatesAreMegabitsWithADecimalComma) {
    struct Case {
        const char* typed;
        std::optional<int> stored;  // nothing: refused
    };
    const Case cases[] = {
        {"1", 1000},     {"1,5", 1500},   {"1,05", 1050}, {"1,005", 1005}, {"100,000", 100000},
        {"100", 100000}, {"100,001", {}}, {"101", {}},    {"auto", 4711},  {"Auto", 0},
    };
    Open(196, kOutput);
    for (const Case& c : cases) {
        stream.output[0].dataRate = 4711;
        On(kOutput);
        prompter.messages.clear();
        Type(*window, "dataRateA", c.typed);
        Leave();
        EXPECT_EQ(stream.output[0].dataRate, c.stored.value_or(4711)) << c.typed;
        EXPECT_EQ(prompter.Count("The entered output data rate is invalid!\n\nMax. Input: 100,000 Mbit/s"),
                  c.stored ? 0 : 1)
            << c.typed;
        On(kOutput);
    }
}

TEST_F(ServiceFilterPages, AsiOutputsStoreOnlyWhatTheyShowAndATooHighRateIsCut) {
    stream.output[0].dataRate = 250000;
    stream.output[1].flags.SetRaw(0xBFF6);
    stream.output[3].flags.SetRaw(0x4007);
    stream.output[3].dataRate = 38000;
    card.flagsA.Set(ChannelFlag::SwitchedOff);
    Open(196, kOutput);
    EXPECT_EQ(TextOf(*window, "dataRateA"), "100,000");
    EXPECT_EQ(stream.output[0].dataRate, 100000);
    Leave();  // a look stores too: outputs C and D have neither format nor rate
    EXPECT_EQ(stream.output[1].flags.Raw(), 0x0006);
    EXPECT_EQ(stream.output[3].flags.Raw(), 0x4001);
    EXPECT_EQ(stream.output[3].dataRate, 0);

    On(kOutput);
    Click(*window, "streamBC");
    Click(*window, "activeC");
    Leave();

    EXPECT_EQ(stream.output[1].flags.Raw(), 0x0006);
    EXPECT_EQ(stream.output[2].flags.Raw(), 0x4001);
    EXPECT_FALSE(card.flagsA.Has(ChannelFlag::SwitchedOff));
}

}  // namespace
}  // namespace nexo
