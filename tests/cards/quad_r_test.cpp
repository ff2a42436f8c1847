#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "cards/quadr/quad_r_window.h"
#include "cards/routing/online_routing.h"
#include "cards/routing/online_routing_page.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "platform/safe_file.h"
#include "simulator/table_records.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using enum Karte_Quad_R_Sheet::PageIndex;

class QuadR : public CardWindowFixture {
protected:
    // As the card comes: each RF output passes the input of the same letter.
    explicit QuadR(CardTypeCode type = 193) : simCard(AddCard(kSlot, type)) {
        for (int output = 0; output < 2; ++output)
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
        UseEveryInput();
    }

    // Opening stores the offline routing too, which empties the filters of inputs not in use.
    void UseEveryInput() {
        for (int input = 0; input < kStreamInputCount; ++input)
            stream.inputFlags[input].Set(InputFlag::Active);
    }

    QWidget& Open(int tab = kInput) {
        OpenWindow<Karte_Quad_R_Sheet>();
        return On(tab);
    }

    void Close() {
        Click(*window, "close");
        ASSERT_FALSE(window->isVisible()) << prompter.Shown().join('|').toStdString();
    }

    sim::Card& simCard;
    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(QuadR, OpensOnTheInputsWithTheTypeAndNoVersionOfACardNeverIdentified) {
    project.SlotInfo(kSlot) = {};
    Open();
    for (const auto& [tab, name] : {std::pair{kOutput, "quad_r_output"}, std::pair{kInput, "quad_r_input"}}) {
        On(tab);
        Snapshot(*window, name);
    }
    EXPECT_EQ(window->windowTitle(), "Parameters of the 1. Plug-in card");
    EXPECT_EQ(TextOf(*window, "cardType"), "Quad-R 193");
    EXPECT_EQ(TextOf(*window, "version"), "");
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").tabText(kInput), "Input parameter");
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").tabText(kOutput), "Output parameter");
}

TEST_F(QuadR, EachRfOutputMustDropOneInputUnlessItInsertsItsOwnIdentifiers) {
    struct Case {
        const char* why;
        void (*set)(CardRecord&, CardStreamRecord&);
        std::optional<QString> refusedFor;
    };
    const Case cases[] = {
        {"no drop filter anywhere", [](CardRecord&, CardStreamRecord&) {}, "A"},
        {"A drops input C",
         [](CardRecord&, CardStreamRecord& s) { s.serviceFilter[0][2].flags.Set(FilterFlag::Drop); }, "B"},
        // Unlike the router, a switched-off output is asked all the same.
        {"A off, B drops D",
         [](CardRecord& c, CardStreamRecord& s) {
             c.flagsA.Set(ChannelFlag::SwitchedOff);
             s.serviceFilter[1][3].flags.Set(FilterFlag::Drop);
         },
         "A"},
        {"A inserts its identifiers, B drops D",
         [](CardRecord&, CardStreamRecord& s) {
             s.idOverride[0].on = 1;
             s.serviceFilter[1][3].flags.Set(FilterFlag::Drop);
         },
         std::nullopt},
        {"only C and D lack one",
         [](CardRecord&, CardStreamRecord& s) {
             s.serviceFilter[0][0].flags.Set(FilterFlag::Drop);
             s.serviceFilter[1][1].flags.Set(FilterFlag::Drop);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        prompter.messages.clear();
        Zero(stream);
        UseEveryInput();
        card.flagsA = {};
        c.set(card, stream);
        Open();
        headEnd.log.Clear();
        std::vector<std::pair<QString, int>> shownAtMessage;
        prompter.onShow = [&](const Message&) {
            shownAtMessage.emplace_back(TextOf(*window, "status"),
                                        Find<QProgressBar>(*window, "progress").value());
        };
        Click(*window, "program");
        prompter.onShow = nullptr;
        if (c.refusedFor) {
            // Programming has said so before it stores the pages and checks the filters.
            EXPECT_THAT(shownAtMessage,
                        ElementsAre(std::pair<QString, int>("Programming the card parameters...", 5)));
            EXPECT_EQ(TextOf(*window, "status"), "");
            EXPECT_EQ(headEnd.log.Count({.slot = kSlot.slot}), 0);
            EXPECT_THAT(
                prompter.Shown(),
                ElementsAre("At least one Drop-Filter must be shown to every exit!\n\nPlease check the "
                            "SID/PID-Parameter for Output " +
                            *c.refusedFor + "!"));
            Click(*window, "close");
            EXPECT_TRUE(window->isVisible());
        } else {
            EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters, .slot = kSlot.slot}), 1);
            EXPECT_THAT(prompter.Shown(), IsEmpty());
            Close();
        }
    }
}

// From whichever page "Program card" is clicked, with no page looked at before, the card gets what its
// pages show. Slot 1; card bytes 26 to 29, 40 to 45, 36 to 38, 0, 833 to 835, 842 to 851.
TEST_F(QuadR, ProgrammedFromAnyPageTheCardGetsWhatThePagesShow) {
    struct Case {
        const char* why;
        bool read;
        const char* parameters;
    };
    const Case cases[] = {
        // A new card in 64 QAM whose symbol rates were never set: the output page shows and stores 6,900
        // MS/s, and in output A's byte the spacing class 3 of outputs without frequency. The input page
        // stores code rate auto and, for In1 and In2 fed by no SAT input, 255.
        {"new", false,
         "01  C1 0000 00  0000 00  33 0069  0000 FF  00  0000 00  0000 00  30 0069  0000 FF  00"},
        // As read, but for what the pages put right: code rates 0x34 and 0x56 become auto, output A's byte
        // takes the spacing class 3 of outputs 8 MHz apart, and bit 7 of the flags, which no page shows, is
        // cleared.
        {"read", true,
         "01  C1 3612 00  5027 00  33 7568  1247 FF  00  7512 00  5027 00  30 7568  9247 FF  00"},
    };
    const auto streamAsPlanned = std::make_unique<CardStreamRecord>(stream);
    for (const Case& c : cases) {
        for (const int tab : {kInput, kOutput, kTsrConfiguration, kOnlineRouting, kOfflineRouting}) {
            SCOPED_TRACE(testing::Message() << c.why << " from page " << tab);
            // The card as it comes, but with code rates, a flag and a spacing class that no page shows.
            simCard.tables = {};
            simCard.parameters =
                Hex("C1 3612 80 5027 34 30 7568 1247 00  00  7512 00 5027 56 30 7568 9247 00 00");
            Zero(card);
            card.cardType = 193;
            card.modulationA.SetCode(ModulationCode::Qam64);
            card.modulationB.SetCode(ModulationCode::Qam64);
            stream = *streamAsPlanned;
            OpenWindow<Karte_Quad_R_Sheet>();
            if (c.read)
                Click(*window, "read");
            On(tab);
            headEnd.log.Clear();
            Click(*window, "program");
            ASSERT_THAT(prompter.Shown(), IsEmpty());

            const std::vector<sim::Request> writes =
                headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].data, Hex(c.parameters));
            // The RF outputs' table records: identifiers, a zero byte, switches (active, RF filter on),
            // frequency in kHz (471,2 and 479,2 MHz as read), symbol rate in kBd, 64 QAM, level.
            EXPECT_EQ(simCard.tables.Record(sim::table_tag::kQamOutput, {0x01}),
                      Hex(c.read ? "01 0000 0000 00 05 000730A0 1ADB 03 00"
                                 : "01 0000 0000 00 05 00000000 1AF4 03 00"));
            EXPECT_EQ(simCard.tables.Record(sim::table_tag::kQamOutput, {0x02}),
                      Hex(c.read ? "02 0000 0000 00 05 00074FE0 1ADB 03 00"
                                 : "02 0000 0000 00 05 00000000 1AF4 03 00"));
        }
    }
}

TEST_F(QuadR, StatusLinesShowWhatTheCardReported) {
    struct Case {
        const char* label;
        void (*set)(SlotStatus&);
        QString text;
    };
    const Case cases[] = {
        {"inputStatusA1", [](SlotStatus&) {}, "OK"},
        {"inputStatusA2", [](SlotStatus& s) { s.channelStatus[1] = 0x02; }, "No Input-Signal!"},
        {"inputStatusB1", [](SlotStatus& s) { s.tsAuxState[2] = 0x02; }, "Locked on wrong TS!"},
        {"inputStatusB2", [](SlotStatus& s) { s.channelStatus[3] = 0x20; }, " (0x20) -> Hardware Error!"},
        {"inputStatusB2", [](SlotStatus& s) { s.tsAuxState[3] = 0x03; }, " (0x28) -> Hardware Error!"},
        // Bits that say nothing about the input are not shown.
        {"inputStatusA1", [](SlotStatus& s) { s.channelStatus[0] = 0x15; }, "OK"},
        {"statusA", [](SlotStatus&) {}, "OK"},
        {"statusA", [](SlotStatus& s) { s.tsOutputState[0] = 0x10; }, "Channel filter not installed!"},
        {"statusB", [](SlotStatus& s) { s.tsOutputState[1] = 0x11; }, " (0x81) -> Hardware Error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SlotStatus& status = project.Status(kSlot);
        status = {};
        status.statusRead.fill(true);
        c.set(status);
        Open();
        const QString label = c.label;
        QWidget& page = On(label.startsWith("input") ? kInput : kOutput);
        EXPECT_EQ(TextOf(page, c.label), c.text);
        EXPECT_EQ(Find<QLabel>(page, c.label).font().bold(), c.text != "OK");
        Close();
    }
}

// A wrong stream reads as an inactive PLP while input A's mode byte says PLP-ID operation, on every line.
TEST_F(QuadR, StatusLinesNameAWrongStreamByTheModeOfInputA) {
    struct Case {
        int plpInput;
        QString text;
    };
    for (const Case& c : {Case{0, "PLP-ID is inactive!"}, Case{1, "Locked on wrong TS!"}}) {
        SCOPED_TRACE(c.plpInput);
        stream.mode.input = {};
        stream.mode.input[c.plpInput].SetStandard(InputStandardCode::DvbT2);
        SlotStatus& status = project.Status(kSlot);
        status = {};
        status.statusRead.fill(true);
        status.tsAuxState[1] = 0x02;
        QWidget& page = Open();
        EXPECT_EQ(TextOf(page, "inputStatusA2"), c.text);
        Close();
    }
}

TEST_F(QuadR, ErrorInfoIsOfferedOnTheSideThatHasFaults) {
    SlotStatus& status = project.Status(kSlot);
    status.statusRead.fill(true);
    Open();
    EXPECT_TRUE(Find<QWidget>(On(kInput), "errorInfo").isHidden());
    EXPECT_TRUE(Find<QWidget>(On(kOutput), "errorInfo").isHidden());
    Close();

    status.errorInfo = {0x00, 0x01};
    Open();
    EXPECT_FALSE(Find<QWidget>(On(kInput), "errorInfo").isHidden());
    EXPECT_TRUE(Find<QWidget>(On(kOutput), "errorInfo").isHidden());
    Close();

    status.errorInfo = {};
    status.errorInfoExtra = {0x04, 0x00};
    Open();
    EXPECT_TRUE(Find<QWidget>(On(kInput), "errorInfo").isHidden());
    EXPECT_FALSE(Find<QWidget>(On(kOutput), "errorInfo").isHidden());
}

TEST_F(QuadR, TheLockOnTheIdentifiersIsStoredWithTheChannelAndFollowsItsFrontend) {
    stream.inputFlags[2].SetField(InputFlag::CardInput, 3);
    QWidget& page = Open();
    EXPECT_TRUE(Find<QWidget>(page, "lockOnIdsB1").isEnabled());
    Click(page, "lockOnIdsB1");
    Close();
    EXPECT_TRUE(stream.inputFlags[2].Has(InputFlag::Lock));
    EXPECT_EQ(stream.inputFlags[2].Field(InputFlag::CardInput), 3);
    EXPECT_FALSE(stream.inputFlags[1].Has(InputFlag::Lock));

    QWidget& again = Open();
    EXPECT_TRUE(Find<QCheckBox>(again, "lockOnIdsB1").isChecked());
    Click(again, "frontendActiveB1");
    for (const char* name : {"lockOnIdsB1", "tsIdB1", "onIdB1", "tsIdB1Base"})
        EXPECT_FALSE(Find<QWidget>(again, name).isEnabled()) << name;
    EXPECT_TRUE(Find<QWidget>(again, "lockOnIdsA1").isEnabled());
    Click(again, "frontendActiveB1");
    Click(again, "lockOnIdsB1");
    Close();
    EXPECT_FALSE(stream.inputFlags[2].Has(InputFlag::Lock));
}

TEST_F(QuadR, TheIdentifiersAreEnteredInTheBaseThatTheSwitchShows) {
    project.hexDisplay = true;
    QWidget& page = Open();
    Type(page, "tsIdA1", "00FF");
    Type(page, "onIdB1", "1234");
    Click(page, "tsIdA1Base");
    EXPECT_EQ(TextOf(page, "tsIdA1"), "0255");
    EXPECT_EQ(TextOf(page, "tsIdA1Base"), "dec.\n\ndec.");
    // The switch takes in what was typed at once, also into the identifiers that output C sends.
    EXPECT_EQ(card.tsIdA, 255);
    EXPECT_EQ(stream.tuning[2].onId, 0x1234);
    EXPECT_EQ(stream.idOverride[2].onId, 0x1234);
    Click(page, "tsIdA2Base");
    EXPECT_EQ(TextOf(page, "tsIdA1"), "00FF");
    EXPECT_TRUE(project.hexDisplay);
    Close();
    EXPECT_EQ(card.tsIdA, 255);
}

TEST_F(QuadR, AnIdentifierTextOfAnyLengthIsReadWhole) {
    project.hexDisplay = true;
    QWidget& page = Open();
    Type(page, "tsIdA1", "0x1234");
    Type(page, "onIdB2", "0x00ABCD");
    EXPECT_EQ(TextOf(page, "tsIdA1"), "0x1234");
    Close();
    EXPECT_EQ(card.tsIdA, 0x1234);
    EXPECT_EQ(stream.tuning[3].onId, 0xABCD);
}

TEST_F(QuadR, AnIdentifierIsReadFromTheDigitsItStartsWith) {
    card.onIdA = 77;
    QWidget& page = Open();
    Type(page, "tsIdA1", "12AB");
    Type(page, "onIdA1", "x12");
    Click(page, "tsIdA1Base");
    EXPECT_EQ(TextOf(page, "tsIdA1"), "000C");
    EXPECT_EQ(TextOf(page, "onIdA1"), "004D");
    Close();
    EXPECT_EQ(card.tsIdA, 12);
    EXPECT_EQ(card.onIdA, 77);
}

TEST_F(QuadR, TheFirstOutputKeepsTheSpacingOfBothInItsModulationByte) {
    struct Case {
        int apart;  // 0.1 MHz
        bool fineGrid;
        int spacingClass;
    };
    const Case cases[] = {{80, false, 3}, {20, false, 0}, {40, false, 1}, {60, false, 2}, {20, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apart << c.fineGrid);
        settings.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters, c.fineGrid);
        card.outputFrequencyA = Bcd4::FromInt(3060);
        card.outputFrequencyB = Bcd4::FromInt(3060 + c.apart);
        card.modulationA = {};
        Open(kOutput);
        Choose(On(kOutput), "modulationA", "64 QAM");
        Close();
        EXPECT_EQ(card.modulationA.Code(), ModulationCode::Qam64);
        EXPECT_EQ(card.modulationA.Field(ModulationField::SpacingClass), c.spacingClass);
        EXPECT_EQ(card.modulationB.Field(ModulationField::SpacingClass), 0);
    }
}

TEST_F(QuadR, TheOutputSwitchesGoIntoTheCardFlagsAndTheOutputWords) {
    card.flagsA.SetRaw(0x05);
    stream.output[0].flags.SetRaw(0x8001);
    QWidget& page = Open(kOutput);
    Choose(page, "rfFilterA", "Yes");
    Click(page, "spectrumInvertedA");
    Click(page, "activeB");
    Close();

    EXPECT_EQ(card.flagsA.Raw(), 0x25);
    EXPECT_EQ(stream.output[0].flags.Raw(), 0x8007);
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::SwitchedOff));
    EXPECT_FALSE(card.flagsB.Has(ChannelFlag::RfFilterOff));
    EXPECT_EQ(stream.output[1].flags.Raw(), 0x0004);
}

class QuadR194 : public QuadR {
protected:
    QuadR194() : QuadR(194) {}
};

TEST_F(QuadR194, HasNoRfFilter) {
    QWidget& page = Open(kOutput);
    EXPECT_TRUE(Find<QWidget>(page, "rfFilterA").isHidden());
    EXPECT_TRUE(Find<QWidget>(page, "rfFilterB").isHidden());
    Close();
    for (const Channel channel : kBothChannels) {
        EXPECT_TRUE(card[channel].flags.Has(ChannelFlag::RfFilterOff));
        EXPECT_FALSE(stream.output[IndexOf(channel)].flags.Has(OutputFlag::RfFilter));
    }
}

TEST_F(QuadR, ARefusedValueKeepsThePageOpenAndLosesNoOtherEdit) {
    card.programNameA.Set("Das Erste");
    card.flagsB = {};
    card.outputSymbolRateA = Bcd4::FromInt(6900);
    QWidget& page = Open(kOutput);
    Choose(page, "modulationA", "16 QAM");
    Choose(page, "outputChannelA", "free ");
    Type(page, "outputFrequencyA", "abc");
    Type(page, "outputSymbolRateA", "9,000");
    Choose(page, "modulationB", "256 QAM");
    Click(page, "activeB");
    Click(*window, "close");

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Find<QTabWidget>(*window, "pages").currentIndex(), kOutput);
    // The first refusal is told; the refused values keep what was stored, and everything else is stored.
    EXPECT_THAT(prompter.Shown(), ElementsAre("The entered frequency is invalid!"));
    EXPECT_EQ(card.outputSymbolRateA, Bcd4::FromInt(6900));
    EXPECT_EQ(card.modulationA.Code(), ModulationCode::Qam16);
    EXPECT_EQ(card.modulationB.Code(), ModulationCode::Qam256);
    EXPECT_TRUE(card.flagsB.Has(ChannelFlag::SwitchedOff));

    Type(page, "outputFrequencyA", "306,0");
    Type(page, "outputSymbolRateA", "5,000");
    Close();
    EXPECT_EQ(card.outputFrequencyA, Bcd4::FromInt(3060));
    EXPECT_EQ(card.outputSymbolRateA, Bcd4::FromInt(5000));
}

// The records of one tag for each output 1 to 4 and each input 1 to 4, with the same value behind the
// two numbers; `value(output, input)` may give some pairs their own.
Bytes PerOutputAndInput(const char* tagAndLength, const std::function<Bytes(int, int)>& value) {
    Bytes records;
    for (Byte output = 1; output <= 4; ++output) {
        for (Byte input = 1; input <= 4; ++input) {
            const Bytes head = Hex(tagAndLength);
            const Bytes tail = value(output, input);
            records.insert(records.end(), head.begin(), head.end());
            records.insert(records.end(), {output, input});
            records.insert(records.end(), tail.begin(), tail.end());
        }
    }
    return records;
}

TEST_F(QuadR, ANewCardIsProgrammedAsItsPagesShow) {
    // As the card comes: its four inputs in use and each output dropping from its own input.
    Open();
    auto& pages = Find<QTabWidget>(*window, "pages");
    for (int page = 0; page < pages.count(); ++page)
        pages.setCurrentIndex(page);
    Close();

    // The output page: symbol rate 6,900 shown for a rate never set, and stored; outputs on, RF filter on.
    EXPECT_EQ(card.outputSymbolRateA, Bcd4::FromInt(6900));
    EXPECT_EQ(card.outputSymbolRateB, Bcd4::FromInt(6900));
    EXPECT_EQ(card.channelNameA, "free");
    EXPECT_EQ(card.flagsA.Raw(), 0x00);
    EXPECT_EQ(stream.output[0].flags.Raw(), 0x0005);
    EXPECT_EQ(stream.output[1].flags.Raw(), 0x0005);
    // The input page: open card inputs In1 and In2 are SAT input 255, none.
    EXPECT_EQ(card.inputSelectA, 0xFF);
    EXPECT_EQ(card.inputSelectB, 0xFF);

    Open();
    headEnd.log.Clear();
    simCard.tables.written.clear();
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    Bytes expected =
        Hex("03 0003B4"
            "04 06 000000000000"  // mode block
            "10 04 00000000"      // card inputs In1 to In4: open
            // Inputs 1 to 4: TS-ID, ON-ID, flags (in use), frequency, symbol rate x 10, code rate.
            "48 0C 01 0000 0000 0001 0000 0000 00"
            "48 0C 02 0000 0000 0001 0000 0000 00"
            "48 0C 03 0000 0000 0001 0000 0000 00"
            "48 0C 04 0000 0000 0001 0000 0000 00"
            // Repetition rates, automatic; the TSR pages of outputs A and B show the defaults for rates never
            // set, and store them: PAT, PMT, CAT 200, NIT, BAT 5000, SDT actual 1000, SDT other 5000, EIT
            // actual (pf) 1000, the other EITs 5000. Outputs C and D have no page.
            "47 19 01 0000 00C8 00C8 00C8 1388 1388 03E8 1388 03E8 1388 1388 1388"
            "47 19 02 0000 00C8 00C8 00C8 1388 1388 03E8 1388 03E8 1388 1388 1388"
            "47 19 03 000000000000000000000000000000000000000000000000"
            "47 19 04 000000000000000000000000000000000000000000000000"
            // Outputs A and B: identifiers, a zero byte, switches (active, RF filter on), frequency, 6900
            // kBd, QPSK, level.
            "45 0F 01 0000 0000 00 05 00000000 1AF4 00 00"
            "45 0F 02 0000 0000 00 05 00000000 1AF4 00 00"
            // The SI configuration of all four outputs, 45 bytes each. With processing off, outputs A and B
            // take every table from input A as their pages show: PAT, CAT (with its bit 3), SDT, BAT, EIT and
            // TDT sources 1, EIT other following EIT actual with priority Input A; the fixed PIDs 0, 1, 0x10,
            // 0x11 and 0x12. The NIT PID of output A is the whole card's.
            "4C 81B4"
            "01 0000 0001 0000 0009 0001 0000 0010 0001 0011 0001 0011 0001 0011 0001 0012 0011 0012 0001 "
            "0001 0012 "
            "0011 0012"
            "02 0000 0001 0000 0009 0001 0000 0010 0001 0011 0001 0011 0001 0011 0001 0012 0011 0012 0001 "
            "0001 0012 "
            "0011 0012"
            "03 0000 0000 0000 0000 0000 0000 0010 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
            "0000 0000 "
            "0000 0000"
            "04 0000 0000 0000 0000 0000 0000 0010 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
            "0000 0000 "
            "0000 0000");
    const auto append = [&](const Bytes& records) {
        expected.insert(expected.end(), records.begin(), records.end());
    };
    // Service filters: mode (Drop-Filter for each output's own input on A and B), TS-ID, ON-ID, no entries.
    append(PerOutputAndInput("81 08", [](int output, int input) {
        return Hex(output == input && output <= 2 ? "01 0000 0000 00" : "00 0000 0000 00");
    }));
    // PID filters, PID remappings and service remappings, all empty.
    for (const char* empty : {"82 02", "83 02", "84 02"})
        append(PerOutputAndInput(empty, [](int, int) { return Bytes{}; }));
    // The data-rate limitation of outputs A and B: no secondary PID.
    append(Hex("89 04 01 0000 00  89 04 02 0000 00"));
    // CA systems: the flags byte and no listed ID.
    append(PerOutputAndInput("85 04", [](int, int) { return Hex("00 00"); }));
    // No service filters of other cards; the network without name or services.
    append(Hex("08 00  20 05 00 0000 00 00"));
    // Operator IDs: none.
    append(PerOutputAndInput("86 03", [](int, int) { return Hex("00"); }));
    // The closing record: bus address and slot.
    append(Hex("09 02 01 01"));

    ASSERT_EQ(simCard.tables.written.size(), 1u);
    EXPECT_EQ(sim::Hex(simCard.tables.written[0]), sim::Hex(expected));
    EXPECT_THAT(headEnd.log.Hex({.command = sim::command::kWriteParameters}),
                ElementsAre("55 AA 20 01 03 DC 01 C1 00 00 00 00 00 00 03 00 69 00 00 FF 00 00 00 00 00 00 "
                            "00 00 00 69 00 00 FF 00 6B"));
}

// The page change is never refused over a value that the card holds: a rate outside 1,000 to 7,500 MS/s on
// an output with a program is read, closed and programmed as it was, without a word.
TEST_F(QuadR, ARateOfTheCardOutsideTheRangeOfAProgramNeverKeepsTheWindowOpen) {
    simCard.SetBcd(15, 8000);  // output A
    card.programNameA.Set("Das Erste");
    Open(kOutput);
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(On(kOutput), "outputSymbolRateA"), "8,000");
    On(kInput);
    Close();
    EXPECT_EQ(card.outputSymbolRateA.Word(), 0x8000);

    Open(kOutput);
    simCard.SetBcd(15, 6900);
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(simCard.Parameter(15), 0x00);
    EXPECT_EQ(simCard.Parameter(16), 0x80);
}

TEST_F(QuadR, ChoosingAChannelFillsInItsFrequencyAndNamesTheOutputAfterIt) {
    QWidget& page = Open(kOutput);
    Choose(page, "outputChannelA", "free ");
    EXPECT_TRUE(Find<QWidget>(page, "outputFrequencyA").isEnabled());
    const QStringList channels = ItemsOf(page, "outputChannelA");
    Choose(page, "outputChannelA", channels[0]);
    EXPECT_FALSE(Find<QWidget>(page, "outputFrequencyA").isEnabled());
    const QString frequency = TextOf(page, "outputFrequencyA");
    Close();
    EXPECT_EQ(card.channelNameA.Text(), channels[0]);
    EXPECT_EQ(FormatBcdFrequency(card.outputFrequencyA).remove(QRegularExpression("^0+")), frequency);
}

TEST_F(QuadR, ProgrammingWaitsForTheUsedInputsToFindTheirSignal) {
    Open();
    Click(*window, "read");
    simCard.inputs[1].signal = false;
    const Milliseconds start = clock.Now();
    Click(*window, "program");

    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_GE(clock.Now() - start, 10s + 5 * 4s);
    EXPECT_LT(clock.Now() - start, 10s + 6 * 4s);

    simCard.inputs[1].signal = true;
    const Milliseconds again = clock.Now();
    Click(*window, "program");
    EXPECT_LT(clock.Now() - again, 10s + 4s);
}

TEST_F(QuadR, RestartingTakesSeventeenSecondsAndSaysSo) {
    Open();
    project.MarkSaved();
    const Milliseconds start = clock.Now();
    Click(*window, "reset");
    EXPECT_GE(clock.Now() - start, 17s);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The card was restarted!"));
    EXPECT_FALSE(project.IsModified());
}

TEST_F(QuadR, RoutesOfflineToOutputsAAndBOnly) {
    stream.pidFilter[2][0] = {};
    stream.pidFilter[2][0].count = 2;
    stream.pidFilter[2][0].entry[0] = 0x0100;  // passed twice by output C, which this card lacks
    stream.pidFilter[2][0].entry[1] = 0x0100;
    Open(kOfflineRouting);
    Snapshot(*window, "quad_r_offline");
    const auto& outputs = Find<QTabWidget>(*window, "offlineOutputs");
    ASSERT_EQ(outputs.count(), 2);
    EXPECT_EQ(outputs.tabText(1), "Output B");
    // The filter mode belongs to the filter; the remappings have a group of their own.
    QStringList groups;
    for (const QGroupBox* group : outputs.widget(0)->findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_THAT(groups, ElementsAre("SID/PID-Parameter of the selected input", "SID/PID-Filter",
                                    "SID/PID-Remapping", "Data rate limitation"));
    EXPECT_EQ(Find<QWidget>(*outputs.widget(0), "dropFilter").parentWidget()->property("title"),
              "SID/PID-Filter");
    Close();
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(QuadR, EachOutputLimitsTheDataRateOfOneSecondaryPid) {
    DataRateLimitRecord& limit = stream.dataRateLimit[1];
    limit.parameter = 0x1234;
    limit.entry[0].parameters = {Le16{7}, Le16{9}};
    Open(kOfflineRouting);
    auto& outputs = Find<QTabWidget>(*window, "offlineOutputs");
    outputs.setCurrentIndex(1);
    QWidget& page = *outputs.currentWidget();
    EXPECT_THAT(ItemsOf(page, "secondaryPids"), ElementsAre("none"));
    prompter.texts = {"1a"};
    Click(page, "secondaryPidsAdd");
    EXPECT_THAT(ItemsOf(page, "secondaryPids"), ElementsAre("001A"));
    prompter.texts = {"0100"};
    Click(page, "secondaryPidsAdd");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Max. 1 PID possible!"));
    Close();

    EXPECT_EQ(limit.count, 1u);
    EXPECT_EQ(limit.entry[0].secondaryPid, 0x001A);
    EXPECT_EQ(limit.parameter, 0x1234);
    EXPECT_EQ(limit.entry[0].parameters[1], 9);
    EXPECT_EQ(stream.dataRateLimit[0].count, 0u);

    Open(kOfflineRouting);
    auto& reopened = Find<QTabWidget>(*window, "offlineOutputs");
    reopened.setCurrentIndex(1);
    Click(*reopened.currentWidget(), "secondaryPidsDelete");
    Close();
    EXPECT_EQ(limit.count, 0u);
}

// Output A's NIT is the card's; showing it counts as a change, which output B then shows and keeps.
TEST_F(QuadR, ShowingOutputAsNitGivesItToOutputB) {
    stream.siConfig[0].nit.pid = 0x0020;
    Open(kInput);
    stream.siConfig[1].nit.pid = 0x0030;  // as a card read may leave it
    On(kTsrConfiguration);
    auto& outputs = Find<QTabWidget>(*window, "tsrOutputs");
    ASSERT_EQ(outputs.currentIndex(), 0);
    EXPECT_EQ(stream.siConfig[1].nit.pid, 0x0020);
    EXPECT_EQ(TextOf(*outputs.widget(1), "nitPid"), TextOf(*outputs.widget(0), "nitPid"));
    Close();
}

TEST_F(QuadR, EachOutputsTsrConfigurationIsSavedAndLoadedOnItsTab) {
    stream.pidFilter[1][1].count = 2;
    stream.pidFilter[1][1].entry[0] = 0x100;
    stream.pidFilter[1][1].entry[1] = 0x101;
    stream.pidFilter[0][1].count = 0;
    const QString path = home.filePath("output_b.tsr");
    prompter.files = {path, path};
    Open(kTsrConfiguration);
    auto& outputs = Find<QTabWidget>(*window, "tsrOutputs");
    EXPECT_EQ(outputs.count(), 2);
    outputs.setCurrentIndex(1);
    Snapshot(*window, "quad_r_tsr");
    Click(*outputs.currentWidget(), "saveTsr");
    outputs.setCurrentIndex(0);
    Click(*outputs.currentWidget(), "loadTsr");

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("TSR-Configuration saved successful!", "TSR-Configuration loaded successful!"));
    // Output B's file holds its input B first, which output A takes for its input A.
    EXPECT_EQ(stream.pidFilter[0][0].count, 2);
    EXPECT_EQ(stream.pidFilter[0][1].count, 0);
}

// The Quad-R stores and sends the project's cable NIT as the router does, here from its output B.
TEST_F(QuadR, ACableNitIsStoredByItsKindAndSentInTheCardsCodes) {
    for (const CableNitCase& c : kCableNitCases) {
        SCOPED_TRACE(int(c.nitFlags));
        project.projectData.nitFlags.SetRaw(c.nitFlags);
        const QString path = home.filePath("nit.tsr");
        prompter.files = {path};
        Open(kTsrConfiguration);
        auto& outputs = Find<QTabWidget>(*window, "tsrOutputs");
        outputs.setCurrentIndex(1);
        Click(*outputs.currentWidget(), "saveTsr");
        EXPECT_EQ(stream.siConfig[1].nit.source.Raw(), c.stored);
        EXPECT_EQ(sim::Hex(NitWordsOfTsrFile(path)), sim::Hex(Bytes{c.stored, 0x00, 0x10, 0x00}));
        EXPECT_EQ(sim::Hex(ProgramAndTakeNitWords(simCard, 0x02)), "02 " + sim::Hex(Hex(c.sent)));
    }
}

class QuadROnline : public QuadR {
protected:
    QuadROnline() {
        simCard.inputs[0].services = {sim::Service::Tv(0x10, "One", 0x100),
                                      sim::Service::Radio(0x20, "Two", 0x200)};
        simCard.inputs[1].services = {sim::Service::Tv(0x30, "Three", 0x300)};
        for (const int input : {2, 3})
            stream.inputFlags[input].Clear(InputFlag::Active);
    }

    OnlineRoutingSheet& OpenOnline() {
        Open(kOnlineRouting);
        online = window->findChild<OnlineRoutingSheet*>();
        return *online;
    }

    OnlineOutputPage& Output(int output) {
        Find<QTabWidget>(*online, "outputs").setCurrentIndex(output);
        online->ServeRequests();
        return *online->CurrentOutputPage();
    }

    QTreeWidgetItem* Item(QWidget& page, const QString& start) {
        const auto found =
            Find<QTreeWidget>(page, "passList").findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.at(0);
    }

    OnlineRoutingSheet* online = nullptr;
};

TEST_F(QuadROnline, RoutesTheLiveStreamsOfOutputsAAndBAndProgramsThem) {
    OpenOnline();
    Click(*online, "readStreamInformation");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(Find<QTabWidget>(*online, "outputs").count(), 2);
    OnlineOutputPage& outputB = Output(1);
    Click(outputB, "inputA");
    online->ServeRequests();
    QTreeWidgetItem* one = Item(outputB, "0x0010 - One");
    ASSERT_NE(one, nullptr);
    one->treeWidget()->setCurrentItem(one);
    one->setCheckState(0, one->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    online->ServeRequests();
    Snapshot(*window, "quad_r_online");
    On(kInput);

    const ServiceFilterRecord& filter = stream.serviceFilter[1][0];
    EXPECT_FALSE(filter.flags.Has(FilterFlag::Drop));
    ASSERT_EQ(filter.count, 1);
    EXPECT_EQ(filter.entry[0].serviceId, 0x10);

    const auto filters = std::make_unique<PerOutput<PerInput<ServiceFilterRecord>>>(stream.serviceFilter);
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    stream.serviceFilter = {};
    Click(*window, "read");
    EXPECT_TRUE(std::ranges::equal(BytesOf(stream.serviceFilter[1][0]), BytesOf((*filters)[1][0])));
}

// Output B passes of input A only what is chosen online: service 0x0020 without its PCR. The offline page
// can't show that choice, and the window keeps it however often it is closed and opened.
TEST_F(QuadROnline, APassFilterMadeOnlineIsStillProgrammedAfterTheWindowWasClosedAndOpenedTwice) {
    OpenOnline();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputB = Output(1);
    Click(outputB, "inputA");
    online->ServeRequests();
    for (const auto& [row, state] :
         {std::pair{"0x0020 - Two", Qt::Checked}, {"(0x0201) - PCR", Qt::Unchecked}}) {
        QTreeWidgetItem* item = Item(outputB, row);
        ASSERT_NE(item, nullptr) << row;
        item->treeWidget()->setCurrentItem(item);
        item->setCheckState(0, state);
        online->ServeRequests();
    }
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    // Pass-Filter, TS-ID 0x044D, ON-ID 1, one entry: service 0x0020, one component (audio, the first).
    const Bytes chosen = Hex("00 00 4D04 0100 01 00  2000 01 00 0400 00 00");
    const auto filterStart = [&] {
        const auto bytes = BytesOf(stream.serviceFilter[1][0]);
        return sim::Hex(Bytes(bytes.begin(), bytes.begin() + chosen.size()));
    };
    for (int time = 0; time < 2; ++time) {
        Close();
        EXPECT_EQ(filterStart(), sim::Hex(chosen));
        Open(kOfflineRouting);
        EXPECT_EQ(filterStart(), sim::Hex(chosen));
    }
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Output 2, input 1: Pass-Filter, TS-ID, ON-ID, one service: 0x0020 with one component, kind and ordinal.
    EXPECT_EQ(sim::Hex(simCard.tables.Record(129, {0x02, 0x01}).value_or(Bytes{})),
              sim::Hex(Hex("02 01 00 044D 0001 01 0020 01 04 00")));
}

// A service with two CA systems, of which output A passes only the second: a click on the first ECM's box is
// refused, and the second stays as it was. Neither goes to the card, which passes ECMs by the CAT
// configuration.
// Two services leaving output A under one Service-ID: the button offers to give the later one a new ID.
TEST_F(QuadROnline, AClashInTheOutputStreamOffersItsResolution) {
    simCard.inputs[1].services = {sim::Service::Tv(0x10, "Three", 0x300)};
    stream.serviceFilter[0][1].flags.Set(FilterFlag::Drop);
    OpenOnline();
    QWidget& outputA = Output(0);
    QWidget& resolve = Find<QWidget>(outputA, "resolveConflicts");
    EXPECT_TRUE(resolve.isHidden());
    Click(*online, "readStreamInformation");
    online->ServeRequests();
    ASSERT_FALSE(resolve.isHidden());
    EXPECT_EQ(TextOf(outputA, "conflict"), ">>> SID-Conflict! <<<");
    Snapshot(*window, "quad_r_online_conflict");

    Click(outputA, "resolveConflicts");
    online->ServeRequests();
    EXPECT_EQ(prompter.Count("SID/PID_Conflict solved successfully!"), 1);
    const LiveServiceEntry& later = context.live.liveServiceInfo[0][1].services[0];
    EXPECT_TRUE(later.remapped);
    EXPECT_EQ(later.newServiceId, 0x1800);
    EXPECT_TRUE(resolve.isHidden());
}

TEST_F(QuadROnline, ARefusedClickOnAnEcmKeepsTheServicesOtherEcmAndTheCardGetsNone) {
    simCard.inputs[0].services[0].ecms = {{0x0B00, 0x0108}, {0x0500, 0x0109}};
    stream.idOverride[0].on = 1;  // so output A need not drop an input
    ServiceFilterRecord& filter = stream.serviceFilter[0][0];
    filter = {};
    filter.count = 2;
    filter.entry[0].serviceId = 0x20;  // the whole of the radio service
    ServiceFilterEntry& entry = filter.entry[1];
    entry.serviceId = 0x10;
    const std::array<ComponentSelector, 4> passed = {{{.kind = 2, .ordinal = 0},
                                                      {.kind = 4, .ordinal = 0},
                                                      {.kind = 241, .ordinal = 0},
                                                      {.kind = kKindEcm, .ordinal = 1}}};
    std::ranges::copy(passed, entry.component.begin());
    entry.selection.Set(ComponentSelection::Pcr);
    entry.selection.SetField(ComponentSelection::Count, 4);

    // The click comes before the page's next tick has taken the boxes into the routing.
    OpenOnline();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = *online->CurrentOutputPage();
    ASSERT_EQ(outputA.Output(), 0);
    QTreeWidgetItem* first = Item(outputA, "(0x0108) - ECM (CAS_ID 0x0B00)");
    QTreeWidgetItem* second = Item(outputA, "(0x0109) - ECM (CAS_ID 0x0500)");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    EXPECT_EQ(second->checkState(0), Qt::Checked);
    first->treeWidget()->setCurrentItem(first);
    first->setCheckState(0, Qt::Checked);
    online->ServeRequests();
    EXPECT_THAT(prompter.Shown(), ElementsAre("It is not possible to pass or drop a ECM-PID of a service "
                                              "manually!\n\nPlease use the CAT-Configuration for this!"));
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    EXPECT_EQ(second->checkState(0), Qt::Checked);
    Snapshot(*window, "quad_r_online_refused_ecm");
    prompter.messages.clear();

    On(kInput);
    const auto named = filter.InUse()[0].InUse();
    EXPECT_EQ(filter.InUse()[0].serviceId, 0x10);
    EXPECT_TRUE(std::ranges::equal(named, passed, [](const ComponentSelector& a, const ComponentSelector& b) {
        return a.kind == b.kind && a.ordinal == b.ordinal;
    }));
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    // Output 1, input 1: Pass-Filter, TS-ID 1101, ON-ID 1, two services: 0x0010 with its PCR and three
    // components (video, audio and teletext, each a kind byte and its ordinal), and 0x0020 whole.
    EXPECT_EQ(sim::Hex(simCard.tables.Record(129, {0x01, 0x01}).value_or(Bytes{})),
              sim::Hex(Hex("01 01 00 044D 0001 02 0010 83 02 00 04 00 F1 00 0020 00")));
}

TEST_F(QuadROnline, AServiceWithANewIdShowsItsMeasuredRateInTheOutputStream) {
    OpenOnline();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    QTreeWidgetItem* one = Item(outputA, "0x0010 - One");
    ASSERT_NE(one, nullptr);
    one->treeWidget()->setCurrentItem(one);
    prompter.texts = {"1800"};
    Click(outputA, "remapping");
    online->ServeRequests();
    online->ServeRequests();
    Click(outputA, "measureRates");
    online->ServeRequests();
    online->ServeRequests(OnlineRoutingSheet::Tick::Rates);
    online->ServeRequests(OnlineRoutingSheet::Tick::Rates);
    const auto lines = Find<QTreeWidget>(outputA, "outputStream")
                           .findItems("[A] - 0x0010 ==> 0x1800", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(lines.size(), 1);
    Snapshot(*window, "quad_r_online_rates");
    EXPECT_THAT(lines[0]->text(0).toStdString(),
                testing::MatchesRegex(R"(\[A\] - 0x0010 ==> 0x1800 - [0-9]+\.[0-9]{3} Mbs - One)"));
}

// A service's measured rate ends at the component that says it is not running: PMT 0x100 counts 100 packets,
// the PCR and the video on 0x101 1000 once, so 1100 x 752 bit/s. The audio behind the marker, 10000 packets
// more, would make it 8.347 Mbit/s.
TEST_F(QuadROnline, AServicesMeasuredRateEndsAtTheMarkerThatItIsNotRunning) {
    simCard.inputs[0].services[0].components = {{sim::stream_type::kVideo, 0x101},
                                                {kKindServiceNotRunning, 0x102},
                                                {sim::stream_type::kAudio, 0x103}};
    simCard.inputs[0].packets = {{0x100, 100}, {0x101, 1000}, {0x102, 5000}, {0x103, 10000}};
    OpenOnline();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    Click(outputA, "measureRates");
    online->ServeRequests();
    online->ServeRequests(OnlineRoutingSheet::Tick::Rates);
    online->ServeRequests(OnlineRoutingSheet::Tick::Rates);
    const QTreeWidgetItem* one = Item(outputA, "0x0010 - ");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text(0), "0x0010 - 0.827 Mbps - One");
}

TEST_F(QuadROnline, TheMouseLeavingThePassListEndsItsSelectionButNotTheRowChosen) {
    OpenOnline();
    Click(*online, "readStreamInformation");
    OnlineOutputPage& outputA = Output(0);
    auto& list = Find<QTreeWidget>(outputA, "passList");
    QTreeWidgetItem* one = Item(outputA, "0x0010 - One");
    ASSERT_NE(one, nullptr);
    list.setCurrentItem(one);
    QCursor::setPos(list.viewport()->mapToGlobal(list.visualItemRect(one).center()));
    online->ServeRequests();
    EXPECT_TRUE(one->isSelected()) << "the mouse rests on it";

    QCursor::setPos(Find<QPushButton>(outputA, "remapping").mapToGlobal(QPoint(2, 2)));
    online->ServeRequests();
    EXPECT_THAT(list.selectedItems(), IsEmpty());
    prompter.texts = {"1800"};
    Click(outputA, "remapping");
    online->ServeRequests();
    ASSERT_EQ(prompter.textRequests.size(), 1u);
    EXPECT_EQ(prompter.textRequests[0].caption, "Remapping for Service-ID (0x0010)");
}

TEST(DynamicRemaps, AreListedUpToFortyAndMergedIntoTheProjectsRemappings) {
    auto remaps = std::make_unique<routing::DynamicRemaps>();
    EXPECT_FALSE(routing::DescribeDynamicRemaps(*remaps));
    (*remaps)[1][2].count = 1;
    (*remaps)[1][2].entry[0] = {Le16{0x0100}, Le16{0x0200}};
    EXPECT_EQ(routing::DescribeDynamicRemaps(*remaps),
              "The plug-in card has solved 1 PID-Conflict dynamically:\n\nOutput B [Input C]: 0x0100 ==> "
              "0x0200\n\nDo take over the dynamic PID-Remappings in the Online-Routing?");
    (*remaps)[0][0].count = 40;
    const QString many = *routing::DescribeDynamicRemaps(*remaps);
    EXPECT_TRUE(many.startsWith("The plug-in card has solved 41 PID-Conflicts dynamically:"));
    EXPECT_EQ(many.count("==>"), 40);
    EXPECT_TRUE(many.contains("and 1 further PID-Remappings.\n"));

    auto stream = std::make_unique<CardStreamRecord>();
    PidRemapRecord& known = stream->pidRemap[1][2];
    known.count = 1;
    known.entry[0] = {Le16{0x0100}, Le16{0x0300}};
    stream->pidRemap[0][0].count = 255;
    routing::MergeDynamicRemaps(*stream, *remaps);
    EXPECT_EQ(known.count, 1);
    EXPECT_EQ(known.entry[0].to, 0x0200);
    EXPECT_EQ(stream->pidRemap[0][0].count, 255);  // no room for more
}

TEST_F(QuadROnline, TheCardsOwnRemappingsOfTheOutputsSwitchedOnAreOffered) {
    simCard.tables.Put(138, Hex("01 01 01 0100 0777"));
    simCard.tables.Put(138, Hex("02 01 01 0100 0888"));
    OpenOnline();
    Click(*online, "readStreamInformation");
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    prompter.answers = {Answer::Yes};
    online->TakeOverDynamicRemaps();
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The plug-in card has solved 1 PID-Conflict dynamically:\n\nOutput A [Input A]: "
                            "0x0100 ==> 0x0777\n\nDo take over the dynamic PID-Remappings in the "
                            "Online-Routing?"));
    ASSERT_EQ(stream.pidRemap[0][0].count, 1);
    EXPECT_EQ(stream.pidRemap[0][0].entry[0].to, 0x0777);
    EXPECT_EQ(stream.pidRemap[1][0].count, 0);
}

// The card has no outputs C and D, but keeps their records.
TEST_F(QuadROnline, LeavesTheRecordsOfOutputsCAndDAsTheyCame) {
    stream.pidFilter[2][0].count = 1;
    stream.serviceRemap[3][1].count = 1;
    OpenOnline();
    Click(*online, "readStreamInformation");
    On(kInput);
    EXPECT_EQ(stream.pidFilter[2][0].count, 1);
    EXPECT_EQ(stream.serviceRemap[3][1].count, 1);
}

// Only a restart that the card takes stops the look for new service information.
TEST_F(QuadROnline, ARefusedRestartLeavesTheLookForNewsOn) {
    OpenOnline();
    const auto newsShown = [&] {
        for (QTimer* timer : online->findChildren<QTimer*>()) {
            if (timer->isActive() && timer->interval() == 10000)
                timer->setInterval(5);
        }
        QTest::qWait(40);
        return Find<QLabel>(*online, "newInformation").isVisible();
    };
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        Click(*online, "readStreamInformation");
        if (refused)
            headEnd.Inject(sim::Fault::Refuse).On({.command = sim::command::kTableBlock}).Always();
        prompter.answers = {Answer::No, Answer::No, Answer::No};
        Click(*window, "reset");
        headEnd.ClearFaults();
        EXPECT_EQ(prompter.Count("The card was restarted!"), refused ? 0 : 1);
        simCard.inputs[0].newServices = true;
        EXPECT_EQ(newsShown(), refused);
        simCard.inputs[0].newServices = false;
    }
}

TEST_F(QuadROnline, AfterARestartTheNextReadGivesTheCardTimeToSettle) {
    OpenOnline();
    Click(*window, "reset");
    Milliseconds start = clock.Now();
    Click(*online, "readStreamInformation");
    EXPECT_GE(clock.Now() - start, 3s);
    start = clock.Now();
    Click(*online, "readStreamInformation");
    EXPECT_LT(clock.Now() - start, 3s);
}

}  // namespace
}  // namespace nexo
