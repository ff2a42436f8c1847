#include "cards/servfilter/servfilter_window.h"

#include "cards/routing/ts_page_helpers.h"
#include "cards/routing/ts_status_codes.h"
#include "cards/servfilter/hardware_config.h"
#include "cards/servfilter/stream_status.h"
#include "cards/window/input_status_line.h"
#include "core/files/project_file.h"
#include "core/project/card_stream_record.h"
#include "simulator/table_records.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

ModeBlock Mode(Byte inputA, Byte inputB, Byte options) {
    ModeBlock mode{};
    std::memcpy(&mode.input[0], &inputA, 1);
    std::memcpy(&mode.input[1], &inputB, 1);
    mode.options.SetRaw(options);
    return mode;
}

std::array<Byte, 3> BytesOfMode(const ModeBlock& mode) {
    std::array<Byte, 3> bytes;
    std::memcpy(bytes.data(), &mode, bytes.size());
    return bytes;
}

TEST(ServiceFilterHardware, ShowsWhatTheCardTypeCanHave) {
    struct Case {
        CardTypeCode type;
        Byte inputA;
        InputMode shown;
    };
    const Case cases[] = {
        {249, 0x04, InputMode::Satellite}, {251, 0x05, InputMode::MultiStandard},
        {250, 0x04, InputMode::Asi},       {196, 0x25, InputMode::MultiStandard},
        {252, 0x03, InputMode::Satellite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownInputType(c.type, Mode(c.inputA, 0, 0)), c.shown)
            << int(c.type) << " " << int(c.inputA);

    EXPECT_EQ(ServiceFilterInputTypes(249).size(), 2u);
    EXPECT_EQ(ServiceFilterInputTypes(196).size(), 3u);
}

TEST(ServiceFilterHardware, OptionsNeedTheCiHardwareAndTheCascadeWins) {
    struct Case {
        Byte stored;
        CiOptions shown;
    };
    const Case cases[] = {
        {0xD0, {true, true, false}},
        {0x90, {true, false, true}},
        {0x50, {false, false, false}},
        {0xAF, {true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownCiOptions(Mode(0, 0, c.stored)), c.shown) << int(c.stored);
}

TEST(ServiceFilterHardware, StoringGivesInputBTheTypeOfInputAAndKeepsOnlyTheOptions) {
    struct Case {
        ModeBlock stored;
        InputMode type;
        CiOptions options;
        std::array<Byte, 3> expected;
    };
    const Case cases[] = {
        {Mode(0x25, 0x15, 0x00), InputMode::MultiStandard, {}, {0x25, 0x15, 0x00}},
        {Mode(0x25, 0x15, 0x00), InputMode::Satellite, {}, {0x00, 0x00, 0x00}},
        {Mode(0x00, 0x24, 0x2F), InputMode::Asi, {true, false, true}, {0x04, 0x04, 0x90}},
        {Mode(0x00, 0x20, 0x00), InputMode::MultiStandard, {true, true, false}, {0x05, 0x25, 0xC0}},
    };
    for (const Case& c : cases) {
        ModeBlock mode = c.stored;
        StoreHardwareConfig(mode, c.type, c.options);
        EXPECT_EQ(BytesOfMode(mode), c.expected);
    }
}

class ServiceFilterWindow : public CardWindowFixture {
protected:
    sim::Card& Install(CardTypeCode type, sim::Version firmware = sim::kCurrentCardFirmware) {
        sim::Card& installed = AddCard(kSlot, type, firmware);
        return installed;
    }

    ModeBlock& mode = project.Stream(kSlot).mode;
};

TEST_F(ServiceFilterWindow, TheLastClickedOptionWins) {
    Install(250);
    mode.options.SetRaw(0x90);
    OpenWindow<Karte_ServFilter_Sheet>();
    On(Karte_ServFilter_Sheet::kHardwarePage);
    EXPECT_TRUE(Find<QCheckBox>(*window, "tsSplitter").isChecked());

    Click(*window, "camCascade");
    EXPECT_EQ(mode.options.Raw(), 0xC0);
    EXPECT_FALSE(Find<QCheckBox>(*window, "tsSplitter").isChecked());

    Click(*window, "tsSplitter");
    EXPECT_EQ(mode.options.Raw(), 0x90);

    Click(*window, "ciHardware");
    EXPECT_EQ(mode.options.Raw(), 0x10);
    EXPECT_FALSE(Find<QCheckBox>(*window, "tsSplitter").isEnabled());
    Click(*window, "close");
    EXPECT_EQ(mode.options.Raw(), 0x00);  // The splitter no longer shows, so it is not stored.
}

TEST_F(ServiceFilterWindow, AnotherInputTypeRebuildsTheWindowOnTheHardwarePage) {
    Install(252);
    // Another type, and the type already shown, which the choice stores all the same.
    for (const auto& [type, stored] :
         {std::pair<QString, Byte>{"ASI", 0x04}, {"ASI", 0x04}, {"DVB-S2", 0x00}}) {
        SCOPED_TRACE(type.toStdString());
        auto sheet = std::make_unique<Karte_ServFilter_Sheet>(context, kSlot);
        std::optional<CardWindowOutcome> outcome;
        QTimer::singleShot(0, [&] {
            Find<QTabWidget>(*sheet, "pages").setCurrentIndex(Karte_ServFilter_Sheet::kHardwarePage);
            Choose(*sheet, "inputTypeA", type);
        });
        outcome = sheet->Run();

        ASSERT_TRUE(outcome->next);
        EXPECT_EQ(outcome->next->page, Karte_ServFilter_Sheet::kHardwarePage);
        EXPECT_FALSE(outcome->next->readCard);
        EXPECT_EQ(BytesOfMode(mode), (std::array<Byte, 3>{stored, stored, 0x00}));
    }
}

TEST_F(ServiceFilterWindow, AReadThatChangesTheInputModeRebuildsOnThePageInFront) {
    Install(250).tables.Put(4, Hex("0505 0000 0000"));
    auto sheet = std::make_unique<Karte_ServFilter_Sheet>(context, kSlot);
    QTimer::singleShot(0, [&] { Click(*sheet, "read"); });
    const CardWindowOutcome outcome = sheet->Run();

    ASSERT_TRUE(outcome.next);
    EXPECT_EQ(outcome.next->page, Find<QTabWidget>(*sheet, "pages").currentIndex());
    EXPECT_EQ(mode.input[0].Mode(), InputMode::MultiStandard);
}

TEST_F(ServiceFilterWindow, TheInputTypeAndTheCiHardwareChooseThePages) {
    struct Case {
        Byte inputMode;
        Byte options;
        const char* inputControl;
        int pages;
    };
    for (const Case& c : {Case{0x05, 0x80, "standardA", 6}, Case{0x00, 0x00, "satIfFrequencyA", 5},
                          Case{0x04, 0x00, "asiNameA", 5}}) {
        Install(250);
        mode.input[0] = mode.input[1] = {};
        mode.input[0].SetMode(InputMode{c.inputMode});
        mode.input[1].SetMode(InputMode{c.inputMode});
        mode.options.SetRaw(c.options);
        OpenWindow<Karte_ServFilter_Sheet>();
        On(Karte_ServFilter_Sheet::kInputPage);
        Snapshot(*window, QString("servfilter_input_%1").arg(c.inputMode));
        EXPECT_TRUE(Find<QWidget>(*window, c.inputControl).isVisible()) << c.inputControl;
        EXPECT_EQ(Find<QTabWidget>(*window, "pages").count(), c.pages);
    }
}

// Before any stream information is read the CAM page is shown and left once: the routing records and the
// services that it lists as descrambled stay, and are saved as they were.
TEST_F(ServiceFilterWindow, OpenedAndClosedWithoutAReadTheCamListAndTheRoutingAreKept) {
    Install(250);
    mode.options.SetRaw(0x80);
    CardStreamRecord& stream = project.Stream(kSlot);
    stream.camRouting[0][0].entry[0].serviceId = 0x28;
    CamInfoEntry& listed = stream.camInfo[0];
    listed.tsId = 0x044D;
    listed.onId = 1;
    listed.serviceId = 0x28;
    listed.serviceName.Set("Sport");
    const auto routing = stream.camRouting;
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "close");
    EXPECT_EQ(std::memcmp(&routing, &stream.camRouting, sizeof routing), 0);

    ASSERT_TRUE(WriteProjectFile(link, folder.Path("cam.ksx"), false));
    const std::string file = ReadFile("cam.ksx");
    const std::string heading = "[1. Einheit / 1. Karte-R_CAM_Info]\r\n";
    const std::size_t at = file.find(heading);
    ASSERT_NE(at, std::string::npos);
    // The first CAM's record, two bytes not used, TS-ID, ON-ID and service ID low byte first, the name in 33
    // bytes and one not used; then the end of the list.
    Bytes expected = Hex("00 00 0000 4D04 0100 2800 53706F7274");
    expected.resize(2 * sizeof(CamInfoEntry));
    EXPECT_EQ(Bytes(file.begin() + at + heading.size(), file.begin() + at + heading.size() + expected.size()),
              expected);
}

TEST_F(ServiceFilterWindow, AReadThatKeepsTheInputModeLeavesTheWindowOpen) {
    Install(250);
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "read");
    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
}

TEST_F(ServiceFilterWindow, CiHardwareNeedsNewEnoughFirmware) {
    struct Case {
        sim::Version firmware;
        bool programmed;
    };
    for (const Case& c : {Case{{0x39, 0x10}, false}, Case{{0x40, 0x00}, true}}) {
        sim::Card& installed = Install(250, c.firmware);
        mode.options.Set(HardwareOption::CiHardware);
        OpenWindow<Karte_ServFilter_Sheet>();
        prompter.messages.clear();
        installed.tables.written.clear();
        Click(*window, "program");

        EXPECT_EQ(installed.tables.written.empty(), !c.programmed) << int(c.firmware.major);
        EXPECT_EQ(prompter.Count("The hardware configuration is not supported of the installed on plug-in "
                                 "card!\n\nPlease review the settings of the hardware configuration!"),
                  c.programmed ? 0 : 1);
    }
}

TEST_F(ServiceFilterWindow, ProgrammingWaitsForTheRestartAndReadsTheStatus) {
    Install(249);
    OpenWindow<Karte_ServFilter_Sheet>();
    int restarts = 0;
    QObject::connect(static_cast<Karte_ServFilter_Sheet*>(window.get()),
                     &Karte_ServFilter_Sheet::CardRestarted, [&] { ++restarts; });
    const Milliseconds start = clock.Now();
    Click(*window, "program");

    EXPECT_GE(clock.Now() - start, 10s);
    EXPECT_EQ(restarts, 1);
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kWriteParameters, .slot = kSlot.slot}), 1);
}

// The bar while programming: 5, 10, 20, 50, in steps up to 70 while the tables are written, 85, 90, 100, and
// back to 0 at the end.
TEST_F(ServiceFilterWindow, ProgrammingStepsTheBarWhileTheTablesAreWritten) {
    Install(249);
    OpenWindow<Karte_ServFilter_Sheet>();
    EXPECT_THAT(BarPositionsOf("program"), ElementsAre(5, 10, 20, 50, 60, 70, 85, 90, 100, 0));
}

// Programming says so before it stores the pages, so a refusal comes under that text and goes with it.
TEST_F(ServiceFilterWindow, ProgrammingIsShownBeforeThePagesAreStored) {
    Install(249);
    OpenWindow<Karte_ServFilter_Sheet>();
    auto& pages = Find<QTabWidget>(*window, "pages");
    pages.setCurrentIndex(2);
    ASSERT_EQ(pages.tabText(2), "Output parameter");
    Type(*window, "outputSymbolRateA", "abc");
    std::vector<std::pair<QString, int>> shownAtMessage;
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(*window, "status"),
                                    Find<QProgressBar>(*window, "progress").value());
    };
    headEnd.log.Clear();
    Click(*window, "program");

    EXPECT_THAT(shownAtMessage,
                ElementsAre(std::pair<QString, int>("Programming the card parameters...", 5)));
    EXPECT_EQ(TextOf(*window, "status"), "");
    EXPECT_EQ(Find<QProgressBar>(*window, "progress").value(), 0);
    EXPECT_EQ(TextOf(*window, "outputSymbolRateA"), "abc");
    EXPECT_EQ(headEnd.log.Count({.slot = kSlot.slot}), 0);
}

TEST_F(ServiceFilterWindow, TheResetRestartsTheCardByItsCommandTable) {
    sim::Card& installed = Install(196);
    OpenWindow<Karte_ServFilter_Sheet>();
    project.MarkSaved();
    std::vector<std::pair<QString, int>> shownAtMessage;
    prompter.onShow = [&](const Message&) {
        shownAtMessage.emplace_back(TextOf(*window, "status"),
                                    Find<QProgressBar>(*window, "progress").value());
    };
    const Milliseconds start = clock.Now();
    Click(*window, "reset");

    EXPECT_GE(clock.Now() - start, 15s);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The card was restarted!"));
    // The restart has ended when the message says so: no text, the bar at 0.
    EXPECT_THAT(shownAtMessage, ElementsAre(std::pair<QString, int>("", 0)));
    ASSERT_EQ(installed.tables.written.size(), 1u);
    EXPECT_EQ(installed.tables.written[0].at(0), 6);
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ServiceFilterWindow, ARefusedResetWaitsForNothing) {
    Install(196);
    OpenWindow<Karte_ServFilter_Sheet>();
    headEnd.Inject(sim::Fault::Silence).On({.command = sim::command::kTableBlock}).Always();
    prompter.answers = {Answer::No};
    const Milliseconds start = clock.Now();
    Click(*window, "reset");

    // Only the three sends of the refused block, with the pauses between them.
    EXPECT_EQ(clock.Now() - start, 3 * 3000ms + 1200ms + 500ms);
    EXPECT_EQ(prompter.Count("The card was restarted!"), 0);
}

TEST_F(ServiceFilterWindow, EachTypeGetsTheOutputControlsOfItsModulation) {
    struct Case {
        CardTypeCode type;
        const char* present;
        const char* absent;
    };
    for (const Case& c : {Case{249, "outputSymbolRateA", "rfFilterA"}, Case{250, "rfFilterB", "bandwidthA"},
                          Case{251, "guardIntervalB", "outputSymbolRateA"},
                          Case{252, "fecA", "spectrumNormalA"}, Case{196, "dataRateB", "outputChannelA"}}) {
        Install(c.type);
        OpenWindow<Karte_ServFilter_Sheet>();
        for (int page = 0; page < Find<QTabWidget>(*window, "pages").count(); ++page) {
            On(page);
            Snapshot(*window, QString("servfilter_%1_%2").arg(c.type).arg(page));
        }
        On(Karte_ServFilter_Sheet::kSiConfigPage);
        EXPECT_EQ(Find<QTabWidget>(*window, "siOutputs").tabText(1),
                  c.type == 196 ? "Transport stream B" : "Output B");
        On(Karte_ServFilter_Sheet::kOutputPage);
        EXPECT_TRUE(Find<QWidget>(*window, c.present).isVisible()) << c.present;
        EXPECT_EQ(window->findChild<QWidget*>(c.absent), nullptr) << c.absent;
    }
}

TEST_F(ServiceFilterWindow, AMultiStandardInputThatIsOnGetsANameWhenThePagesAreCollected) {
    Install(252);
    mode.input[0].SetMode(InputMode::MultiStandard);
    mode.input[1].SetMode(InputMode::MultiStandard);
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "close");
    EXPECT_EQ(card.programNameA.Text(), QString("TP_%1_1_A").arg(project.AddressOf(0)));
    EXPECT_EQ(card.programNameB.Text(), "");
}

// Manual identifiers on the SI page are hexadecimal: leaving the page with them switches the window's base.
// The input page's TS-ID, shown in decimal, keeps what it meant; the card's input record carries it.
TEST_F(ServiceFilterWindow, ManualIdentifiersSwitchingToHexChangeNoInputIdentifier) {
    sim::Card& installed = Install(249);
    CardStreamRecord& stream = project.Stream(kSlot);
    stream.inputFlags[0].Set(InputFlag::Active);
    stream.siConfig[0].switches.Set(SiSwitch::SiProcessing);
    project.hexDisplay = false;
    card.tsIdA = 0x1234;
    OpenWindow<Karte_ServFilter_Sheet>();
    EXPECT_EQ(TextOf(On(Karte_ServFilter_Sheet::kInputPage), "tsIdA"), "4660");
    On(Karte_ServFilter_Sheet::kSiConfigPage);
    Click(*window, "manualIdsA");
    On(Karte_ServFilter_Sheet::kOutputPage);
    ASSERT_TRUE(project.hexDisplay);
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());

    EXPECT_EQ(card.tsIdA, 0x1234);
    const std::optional<Bytes> input = installed.tables.Record(sim::table_tag::kSatelliteInput, {0x01});
    ASSERT_TRUE(input);
    EXPECT_EQ(Bytes(input->begin(), input->begin() + 3), Hex("01 1234"));
}

// The ASI service filter inserts typed identifiers as the other service filters do: the switch that its SI
// page stores reaches the card's ASI output record (flags word bit 3) and the saved table, and stays ticked.
TEST_F(ServiceFilterWindow, AsiManualIdentifiersReachTheCardAndTheFile) {
    sim::Card& installed = Install(196);
    CardStreamRecord& stream = project.Stream(kSlot);
    stream.siConfig[0].switches.Set(SiSwitch::SiProcessing);
    stream.output[0].flags.SetRaw(0x4007);
    stream.output[0].dataRate = 38500;
    OpenWindow<Karte_ServFilter_Sheet>();
    On(Karte_ServFilter_Sheet::kSiConfigPage);
    Click(*window, "manualIdsA");
    Type(*window, "tsIdA", "1234");
    Type(*window, "onIdA", "0001");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());

    // Output 1, TS-ID 1234, ON-ID 0001, flags 400F (on, burst, 204 bytes, ids inserted, stream B), 38500
    // kbit/s.
    const Bytes asiOutputA = Hex("01 1234 0001 40 0F 00009664");
    EXPECT_EQ(installed.tables.Record(sim::table_tag::kAsiOutput, {0x01}), asiOutputA);
    EXPECT_EQ(stream.idOverride[0].on, 1);

    ASSERT_TRUE(WriteProjectFile(link, folder.Path("asi.ksx"), false));
    EXPECT_EQ(stream.idOverride[0].on, 1);
    const std::string file = ReadFile("asi.ksx");
    Bytes record = Hex("46 0B");
    std::ranges::copy(asiOutputA, std::back_inserter(record));
    EXPECT_NE(file.find(std::string(record.begin(), record.end())), std::string::npos);

    window.reset();
    OpenWindow<Karte_ServFilter_Sheet>();
    On(Karte_ServFilter_Sheet::kSiConfigPage);
    EXPECT_TRUE(Find<QCheckBox>(*window, "manualIdsA").isChecked());
    EXPECT_EQ(TextOf(*window, "tsIdA"), "1234");
}

TEST(ServiceFilterStatus, CodesOfTheInputAndOutputLines) {
    struct Case {
        Byte state;
        Byte detail;
        Byte code;
    };
    for (const Case& c : {Case{0x02, 0x00, 0x02}, Case{0x02, 0x01, 0x22}, Case{0x00, 0x02, 0x08},
                          Case{0xDD, 0x80, 0x00}, Case{0x20, 0x00, 0x20}})
        EXPECT_EQ(TsInputStatusCode(c.state, c.detail), c.code) << int(c.state) << "/" << int(c.detail);
    EXPECT_EQ(TsOutputStatusCode(0x10), 0x01);
    EXPECT_EQ(TsOutputStatusCode(0x01), 0x80);
    EXPECT_EQ(TsOutputStatusCode(0xEE), 0x00);
}

TEST_F(ServiceFilterWindow, StatusLinesSayWhatTheCardReported) {
    struct Case {
        Byte code;
        Byte hardwareFlags;
        const char* text;
        bool bold;
    };
    Install(250);
    const Case cases[] = {
        {0x00, 0x00, "OK", false},
        {0x02, 0x00, "No Input-Signal!", true},
        {0x01, 0x00, "Channel filter not installed!", true},
        {0x20, 0x00, " (0x20) -> Hardware Error!", true},
        {0x20, 0x80, " (0x20) -> Hardware configuration!", true},
    };
    for (const Case& c : cases) {
        const InputStatusLine line = DescribeInputStatusLine(project, kSlot, c.code, 0, c.hardwareFlags);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.bold, c.bold) << c.text;
    }

    SlotStatus& status = project.Status(kSlot);
    status.statusRead[1] = true;
    status.tsAuxState[1] = 0x01;
    status.statusRead[0] = true;
    status.errorInfo[1] = 0x04;
    OpenWindow<Karte_ServFilter_Sheet>();
    EXPECT_EQ(TextOf(*window, "statusB"), " (0x20) -> Hardware Error!");
    EXPECT_TRUE(Find<QWidget>(*window, "errorInfo").isVisible());
}

// The card reports a lost signal in bit 7 of an input's state byte (0x80), which the status byte holds as
// bit 1: the line says so in bold, on the input page and on the multi-standard one.
TEST_F(ServiceFilterWindow, AnInputWithoutSignalSaysSo) {
    Install(250).inputs[1].signal = false;
    for (int input : {0, 1})
        project.Stream(kSlot).inputFlags[input].Set(InputFlag::Active);
    for (const InputMode modeA : {InputMode::Satellite, InputMode::MultiStandard}) {
        SCOPED_TRACE(int(modeA));
        mode.input[0].SetMode(modeA);
        const QString prefix = modeA == InputMode::Satellite ? "status" : "inputStatus";
        OpenWindow<Karte_ServFilter_Sheet>();
        Click(*window, "program");
        ASSERT_EQ(project.Status(kSlot).tsInputState[1], 0x80);
        const auto& line = Find<CLabel>(*window, prefix + "B");
        EXPECT_EQ(line.text(), "No Input-Signal!");
        EXPECT_TRUE(line.font().bold());
        EXPECT_EQ(TextOf(*window, prefix + "A"), "OK");
    }
}

// The settings of every page, as the window shows them.
QStringList SettingsShown(QWidget& window) {
    QStringList shown;
    auto& pages = Find<QTabWidget>(window, "pages");
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        for (const QWidget* control : pages.currentWidget()->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (const auto* button = qobject_cast<const QAbstractButton*>(control);
                button && button->isCheckable())
                shown << name + "=" + QString::number(button->isChecked());
            else if (const auto* combo = qobject_cast<const QComboBox*>(control))
                shown << name + "=" + combo->currentText();
            else if (const auto* edit = qobject_cast<const QLineEdit*>(control); edit && !name.isEmpty())
                shown << name + "=" + edit->text();
        }
    }
    shown.sort();
    return shown;
}

TEST_F(ServiceFilterWindow, WhatIsProgrammedOnEveryPageIsReadBack) {
    Install(250);
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "read");
    On(Karte_ServFilter_Sheet::kOutputPage);
    Choose(*window, "outputChannelA", "K 21");
    On(Karte_ServFilter_Sheet::kSiConfigPage);
    Find<QTabWidget>(*window, "siOutputs").setCurrentIndex(1);
    Click(*window, "siPsiProcessingB");
    prompter.answers = {Answer::Yes};
    Click(*window, "passFilterB");
    prompter.texts = {"1a", "0100", "0200"};
    Click(*window, "serviceIdsBAdd");
    Click(*window, "serviceRemapsBAdd");
    Click(*window, "manualIdsB");
    Type(*window, "tsIdB", "1A2B");
    Click(*window, "program");
    const QStringList programmed = SettingsShown(*window);
    window.reset();

    Zero(project.Card(kSlot));
    project.cardStreams.Clear(kSlot);
    project.Card(kSlot).cardType = 250;
    OpenWindow<Karte_ServFilter_Sheet>();
    Click(*window, "read");
    EXPECT_EQ(SettingsShown(*window), programmed);
    EXPECT_EQ(project.Card(kSlot).channelNameA.Text(), "K 21");
    EXPECT_EQ(project.Stream(kSlot).siConfig[1].switches.Raw(), 0x0033);
    EXPECT_EQ(project.Stream(kSlot).idOverride[1].tsId, 0x1A2B);
}

std::string HexOf(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes))
        .toHex(' ')
        .toStdString();
}

// A card of a type without ASI inputs whose mode bytes say ASI, with options but no CI hardware: the
// hardware page shows satellite tuners and no option, so that is what the card gets.
class ServiceFilterAsShown : public ServiceFilterWindow {
protected:
    ServiceFilterAsShown() {
        Install(249);
        mode = Mode(0x04, 0x04, 0x50);
        card.inputFrequencyA = Bcd4::FromInt(1420);
        card.inputFrequencyB = Bcd4::FromInt(1550);
        card.inputSymbolRateA = Bcd4::FromInt(2750);
        card.inputSymbolRateB = Bcd4::FromInt(2200);
        card.codeRateA = CodeRateCode{0x34};
        card.tsIdA = 0x0001;
        card.onIdA = 0x0085;
        card.tsIdB = 0x0444;
        card.onIdB = 0x0001;
        card.outputFrequencyA = Bcd4::FromInt(3060);
        card.outputFrequencyB = Bcd4::FromInt(4740);
        card.modulationA.SetRaw(0x30);
        card.outputSymbolRateA = Bcd4::FromInt(6900);
        card.flagsB.Set(ChannelFlag::SwitchedOff);
        card.levels[0] = 0x50;
        card.levels[5] = 0x48;
        card.parametersRead = 1;

        stream.inputFlags[0].SetRaw(0x0009);
        stream.inputFlags[1].SetRaw(0x0F07);
        stream.siConfig[0].switches.SetRaw(0x0047);
        ServiceFilterRecord& filter = stream.serviceFilter[0][0];
        filter.count = 1;
        filter.entry[0].serviceId = 0x0102;
        stream.serviceFilter[0][2].flags.SetRaw(0x01);
        stream.serviceFilter[0][2].count = 3;
        stream.pidRemap[0][0].count = 1;
        stream.pidRemap[0][0].entry[0] = {0x0100, 0x0200};
    }

    // Each page stores itself when it is left.
    void VisitEveryPage() {
        for (int page = 0; page < Find<QTabWidget>(*window, "pages").count(); ++page)
            On(page);
    }

    void ExpectWhatTheWindowShows(const sim::Card& installed);

    CardStreamRecord& stream = project.Stream(kSlot);
};

TEST_F(ServiceFilterAsShown, AWindowLookedAtStoresWhatItsPagesShow) {
    CardRecord expectedCard = card;
    const auto expectedStream = std::make_unique<CardStreamRecord>(stream);
    OpenWindow<Karte_ServFilter_Sheet>();
    On(Karte_ServFilter_Sheet::kHardwarePage);
    EXPECT_EQ(TextOf(*window, "inputTypeA"), "DVB-S2");
    for (const char* option : {"ciHardware", "camCascade", "tsSplitter"})
        EXPECT_FALSE(Find<QCheckBox>(*window, option).isChecked()) << option;
    On(Karte_ServFilter_Sheet::kInputPage);
    EXPECT_EQ(TextOf(*window, "satIfFrequencyA"), "1420");
    VisitEveryPage();
    Click(*window, "close");
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());

    // Hardware: tuners on both inputs, no options.
    expectedStream->mode = Mode(0x00, 0x00, 0x00);
    // Inputs: the tuners find the code rate; the flags words hold the switches and the search mode.
    expectedCard.codeRateA = CodeRateCode{0x00};
    expectedStream->inputFlags[1].SetRaw(0x0007);
    expectedStream->tuning[0].tsId = 0x0001;
    expectedStream->tuning[0].onId = 0x0085;
    expectedStream->tuning[1].tsId = 0x0444;
    expectedStream->tuning[1].onId = 0x0001;
    // Outputs: no RF filter on this type, the symbol rate shown, the channels that the frequencies are.
    expectedCard.flagsA.SetRaw(0x40);
    expectedCard.flagsB.SetRaw(0x50);
    expectedCard.outputSymbolRateB = Bcd4::FromInt(6900);
    expectedCard.channelNameA.Set("S 21");
    expectedCard.channelNameB.Set("K 21");
    // SI configuration: output A processes SI/PSI with its one service of the stream of input A; output B
    // passes input B whole; no other input feeds either.
    expectedStream->siConfig[0].switches.SetRaw(0x0033);
    expectedStream->serviceFilter[0][0].tsId = 0x0001;
    expectedStream->serviceFilter[0][0].onId = 0x0085;
    expectedStream->serviceFilter[0][2].flags.SetRaw(0x00);
    expectedStream->serviceFilter[0][2].count = 0;
    expectedStream->serviceFilter[1][1].flags.SetRaw(0x01);
    expectedStream->pidFilter[1][1].flags.SetRaw(0x01);
    expectedStream->idOverride[0].tsId = 0x0001;
    expectedStream->idOverride[0].onId = 0x0085;
    expectedStream->idOverride[1].tsId = 0x0444;
    expectedStream->idOverride[1].onId = 0x0001;

    EXPECT_THAT(Differences(BytesOf(expectedCard), BytesOf(card)), testing::IsEmpty());
    EXPECT_THAT(Differences(BytesOf(*expectedStream), BytesOf(std::as_const(project).Stream(kSlot))),
                testing::IsEmpty());
}

// Worked out from the frame layouts: the parameter block of a card with two channels, and the one table
// that carries everything else, record by record. Opening has every page store what it shows, so that a
// card programmed right away gets what a look at every page would have stored: the SI page has emptied the
// filter of input C on output A.
TEST_F(ServiceFilterAsShown, ProgrammingSendsWhatTheWindowShows) {
    sim::Card& installed = headEnd.UnitAt(1).CardAt(kSlot.slot);
    ASSERT_EQ(project.AddressOf(kSlot.unit), 1);
    const CardRecord cardAsPlanned = card;
    const auto streamAsPlanned = std::make_unique<CardStreamRecord>(stream);
    for (const bool visit : {true, false}) {
        SCOPED_TRACE(visit ? "every page looked at" : "right after opening");
        card = cardAsPlanned;
        stream = *streamAsPlanned;
        installed.tables.written.clear();
        OpenWindow<Karte_ServFilter_Sheet>();
        if (visit)
            VisitEveryPage();
        headEnd.log.Clear();
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
        ExpectWhatTheWindowShows(installed);
    }
}

void ServiceFilterAsShown::ExpectWhatTheWindowShows(const sim::Card& installed) {
    // 55 AA, LEN 32, address 1, command 3, header sum; slot 1; card bytes 26-29, 40-45, 36-38, a 0, 833-835
    // and 842-851; the sum.
    EXPECT_THAT(headEnd.log.Hex({.command = sim::command::kWriteParameters}),
                ElementsAre("55 AA 20 01 03 DC 01 F9 20 14 40 50 27 00 30 00 69 60 30 00 00 50 15 50 00 22 "
                            "00 00 00 69 40 47 00 00 2B"));

    const char* const records[] = {
        "04 06 000000000000",  // hardware: tuners, no options
        // Satellite inputs 1 and 2: input, TS-ID, ON-ID, flags, MHz, kS/s, code rate auto.
        "48 0C 01 0001 0085 0009 058C 6B6C 00", "48 0C 02 0444 0001 0007 060E 55F0 00",
        // Inputs 3 and 4, which this card lacks, as ASI inputs without identities or flags.
        "4B 07 03 0000 0000 0000", "4B 07 04 0000 0000 0000",
        // Repetition rates of the four outputs, automatic.
        "47 19 01 000000000000000000000000000000000000000000000000",
        "47 19 02 000000000000000000000000000000000000000000000000",
        "47 19 03 000000000000000000000000000000000000000000000000",
        "47 19 04 000000000000000000000000000000000000000000000000",
        // RF outputs: output, TS-ID, ON-ID, 0, flags (on, no filter; output 2 off), 10 kHz, kS/s,
        // modulation, level.
        "45 0F 01 0001 0085 00 01 0004AB50 1AF4 03 50", "45 0F 02 0444 0001 00 00 00073B90 1AF4 00 48",
        // SI configuration of the four outputs: number and 22 words; only output 1 processes SI/PSI.
        "4C 81B4"
        " 01 0033 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0012 0000 0012 0001 0000"
        " 0012 0000 0012"
        " 02 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0012 0000 0012 0002 0000"
        " 0012 0000 0012"
        " 03 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0012 0000 0012 0003 0000"
        " 0012 0000 0012"
        " 04 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0012 0000 0012 0004 0000"
        " 0012 0000 0012",
        // Service filters, output by output and input by input: mode, TS-ID, ON-ID, entries.
        "81 0B 01 01 00 0001 0085 01 0102 00", "81 08 01 02 00 0000 0000 00", "81 08 01 03 00 0000 0000 00",
        "81 08 01 04 00 0000 0000 00", "81 08 02 01 00 0000 0000 00", "81 08 02 02 01 0000 0000 00",
        "81 08 02 03 00 0000 0000 00", "81 08 02 04 00 0000 0000 00", "81 08 03 01 00 0000 0000 00",
        "81 08 03 02 00 0000 0000 00", "81 08 03 03 00 0000 0000 00", "81 08 03 04 00 0000 0000 00",
        "81 08 04 01 00 0000 0000 00", "81 08 04 02 00 0000 0000 00", "81 08 04 03 00 0000 0000 00",
        "81 08 04 04 00 0000 0000 00",
        // PID filters, all empty.
        "82 02 0101 82 02 0102 82 02 0103 82 02 0104 82 02 0201 82 02 0202 82 02 0203 82 02 0204",
        "82 02 0301 82 02 0302 82 02 0303 82 02 0304 82 02 0401 82 02 0402 82 02 0403 82 02 0404",
        // PID remappings: output 1 of input 1 takes PID 0100 to 0200.
        "83 07 01 01 01 0100 0200",
        "83 02 0102 83 02 0103 83 02 0104 83 02 0201 83 02 0202 83 02 0203 83 02 0204",
        "83 02 0301 83 02 0302 83 02 0303 83 02 0304 83 02 0401 83 02 0402 83 02 0403 83 02 0404",
        // Service remappings, all empty.
        "84 02 0101 84 02 0102 84 02 0103 84 02 0104 84 02 0201 84 02 0202 84 02 0203 84 02 0204",
        "84 02 0301 84 02 0302 84 02 0303 84 02 0304 84 02 0401 84 02 0402 84 02 0403 84 02 0404",
        // CA systems: each output lets every CA system of its own input pass.
        "85 04 01 01 01 00  85 04 01 02 00 00  85 04 01 03 00 00  85 04 01 04 00 00",
        "85 04 02 01 00 00  85 04 02 02 01 00  85 04 02 03 00 00  85 04 02 04 00 00",
        "85 04 03 01 00 00  85 04 03 02 00 00  85 04 03 03 01 00  85 04 03 04 00 00",
        "85 04 04 01 00 00  85 04 04 02 00 00  85 04 04 03 00 00  85 04 04 04 01 00",
        "08 00",                // no service filters on other cards
        "20 05 00 0000 00 00",  // no network information
        // Operator lists, all empty.
        "86 03 010100 86 03 010200 86 03 010300 86 03 010400 86 03 020100 86 03 020200 86 03 020300",
        "86 03 020400 86 03 030100 86 03 030200 86 03 030300 86 03 030400 86 03 040100 86 03 040200",
        "86 03 040300 86 03 040400",
        "09 02 01 01",  // unit 1, slot 1: the end of the table
    };
    Bytes body;
    for (const char* record : records)
        std::ranges::copy(Hex(record), std::back_inserter(body));
    ASSERT_EQ(body.size(), 928u);
    Bytes table = Hex("03 0003A0");  // configuration, and the length of the records
    std::ranges::copy(body, std::back_inserter(table));
    ASSERT_EQ(installed.tables.written.size(), 1u);
    EXPECT_EQ(HexOf(installed.tables.written[0]), HexOf(table));
}

}  // namespace
}  // namespace nexo
