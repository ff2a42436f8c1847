/*
 * Exercises the helpers behind the transport stream pages in two groups. The plain tests pass
 * values or bare widgets straight to a helper and check the text, style or number that comes out.
 * The fixture tests go through the project's card, stream and status records, and the last two
 * also through a simulated card, whose answer ends up as a message at the prompter. Several cases
 * start from a leftover value such as "old" or 0x1234, so that a helper that leaves its target
 * alone can be told from one that clears it.
 */
#include "cards/routing/ts_page_helpers.h"

#include "cards/window/input_status_line.h"
#include "core/project/stream_channels.h"
#include "support/ui_fixture.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr SlotId kSlot{0, 2};

using TsPageHelpers = UiFixture;

TEST(TsPageHelperRules, DecHexCaptionsFollowTheDisplayBase) {
    // The captions start out different and in neither final form for decimal, so a match shows
    // that the whole text is set, whatever the button said before.
    QPushButton first("dez.\n\ndez.");
    QPushButton second("hex.\n\nhex.");
    QAbstractButton* const buttons[] = {&first, &second};
    SetDecHexCaptions(buttons, false);
    EXPECT_EQ(first.text(), "dec.\n\ndec.");
    EXPECT_EQ(second.text(), "dec.\n\ndec.");
    SetDecHexCaptions(buttons, true);
    EXPECT_EQ(first.text(), "hex.\n\nhex.");
}

TEST(TsPageHelperRules, OnlyARealNameThatFitsIsStoredAsProgramPacket) {
    // The field of 21 takes 20 characters; a text of 21 is refused whole, not cut. A question mark
    // at the start or the end marks an item as no real name. An empty item is stored and clears
    // the old name.
    const struct {
        QString item;
        std::optional<QString> stored;  // nothing: the old name stays
    } cases[] = {
        {"Astra 19.2 E Ü", "Astra 19.2 E Ü"},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901", {}},
        {"? no packet ?", {}},
        {"?unknown", {}},
        {"Hotbird?", {}},
        {"", ""},
    };
    for (const auto& [item, stored] : cases) {
        FixedText<21> name;
        name.Set("old");
        QComboBox combo;
        // The item under test is second, so storing the first item instead of the selected one
        // would fail.
        combo.addItems({"first", item});
        combo.setCurrentIndex(1);
        StoreProgramPacketName(&combo, name);
        EXPECT_EQ(name.Text(), stored.value_or("old")) << item.toStdString();
    }

    FixedText<21> name;
    name.Set("old");
    QComboBox unselected;
    unselected.addItems({"first"});
    // Qt selects the first item added to an empty combo box, so the selection has to be removed
    // again. Without one the name is cleared, unlike a refused item, which keeps it.
    unselected.setCurrentIndex(-1);
    StoreProgramPacketName(&unselected, name);
    EXPECT_EQ(name.Text(), "");
}

// Faults are listed from the first byte to the second and from the high bit down. Each name ends
// with a line break except the one for bit 0 of the second byte, which closes the list. So 0x7C,
// bits 6 to 2, gives five names and a trailing break, while a text ending in "Demodulator 1" has
// none. The low three bits of the first frontend byte count for type 156 but not for 149.
TEST(TsPageHelperRules, ErrorInfoListsTheSetFaultsOfThePairInOrder) {
    const struct {
        CardTypeCode type;
        ErrorInfoPair pair;
        std::array<Byte, 2> bytes;
        const char* title;
        const char* text;
    } cases[] = {
        {156,
         ErrorInfoPair::Frontend,
         {0x07, 0x01},
         "Error info (0x07/0x01)",
         "ASI Software version\nASI Software\nASI Hardware\nDemodulator 1"},
        {149, ErrorInfoPair::Frontend, {0x07, 0x01}, "Error info (0x07/0x01)", "Demodulator 1"},
        {149,
         ErrorInfoPair::Frontend,
         {0xF8, 0x7C},
         "Error info (0xF8/0x7C)",
         "Expander\nTuner 4\nTuner 3\nTuner 2\nTuner 1\n"},
        {149,
         ErrorInfoPair::Board,
         {0xC1, 0x81},
         "Error info (0xC1/0x81)",
         "SRAM Interface 1\nSRAM Interface 2\nTSP Hardware\nTemperature sensor\nRF-Converter A"},
        {192, ErrorInfoPair::Board, {0x30, 0x10}, "Error info (0x30/0x10)", ""},  // bits without a fault
        {149, ErrorInfoPair::Board, {0x00, 0x00}, "Error info (0x00/0x00)", ""},
    };
    for (const auto& [type, pair, bytes, title, text] : cases) {
        SlotStatus status;
        (pair == ErrorInfoPair::Board ? status.errorInfoExtra : status.errorInfo) = bytes;
        // The other pair must not count.
        (pair == ErrorInfoPair::Board ? status.errorInfo : status.errorInfoExtra) = {0xFF, 0xFF};
        const ErrorInfoReport report = DescribeErrorInfo(type, status, pair);
        EXPECT_EQ(report.title, title);
        EXPECT_EQ(report.text, text) << title;
    }
}

TEST(TsPageHelperRules, BandwidthListsDependOnTheCard) {
    // Type 160 has no 6 MHz in the list with units, yet the bare list starts at 6 and leaves out 5
    // even though 5 MHz is allowed.
    const struct {
        CardTypeCode type;
        bool with5MHz;
        BandwidthTexts texts;
        QStringList items;
    } cases[] = {
        {160, true, BandwidthTexts::WithUnit, {"5 MHz", "7 MHz", "8 MHz"}},
        {154, true, BandwidthTexts::WithUnit, {"5 MHz", "6 MHz", "7 MHz", "8 MHz"}},
        {154, false, BandwidthTexts::WithUnit, {"6 MHz", "7 MHz", "8 MHz"}},
        {109, false, BandwidthTexts::WithUnit, {"7 MHz", "8 MHz"}},
        {160, true, BandwidthTexts::Bare, {"6", "7", "8"}},
    };
    for (const auto& [type, with5MHz, texts, items] : cases)
        EXPECT_EQ(ChannelBandwidths(type, with5MHz, texts), items) << type;

    QComboBox combo;
    combo.addItem("stale");
    FillBandwidthCombo(&combo, 160, true);
    // Three items mean that "stale" is gone. The data of "7 MHz" is 1, not the bandwidth, so code
    // that reads the selection must not take it for MHz.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "7 MHz");
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
}

TEST(TsPageHelperRules, TreeItemsShowTheirStateByColourAndWeight) {
    const QColor black(0, 0, 0), grey(144, 144, 144), green(0, 176, 80), darkGreen(47, 79, 47);
    const struct {
        bool marked, dimmed, mixed;
        bool bold;
        QColor color;
    } cases[] = {
        {false, false, false, false, black}, {false, false, true, false, black},
        {false, true, false, false, grey},   {false, true, true, false, grey},
        {true, true, false, false, green},   {true, true, true, false, green},
        {true, false, false, true, green},   {true, false, true, true, darkGreen},
    };
    for (const auto& [marked, dimmed, mixed, bold, color] : cases) {
        const TreeItemFlags flags{.marked = marked, .underline = false, .dimmed = dimmed, .mixed = mixed};
        const TreeItemStyle style = DescribeTreeItemStyle(flags);
        EXPECT_EQ(style.bold, bold) << marked << dimmed << mixed;
        EXPECT_EQ(style.color, color) << marked << dimmed << mixed;
    }

    QTreeWidgetItem item;
    QFont pageFont;
    pageFont.setItalic(true);
    SetTreeItemStyle(&item, pageFont, {.marked = true, .underline = true});
    EXPECT_TRUE(item.font(0).bold());
    EXPECT_TRUE(item.font(0).underline());
    EXPECT_TRUE(item.font(0).italic());
    // The same item is styled again to show that bold, underline and colour are reset; flags
    // merely added to the item's present font would stay.
    SetTreeItemStyle(&item, pageFont, {.marked = false});
    EXPECT_FALSE(item.font(0).bold());
    EXPECT_FALSE(item.font(0).underline());
    EXPECT_EQ(item.foreground(0).color(), black);
}

// Leading blanks are skipped, parsing stops at the first character that is no digit of the base,
// and a text without digits keeps the old value. A leading zero doesn't mean octal: "0815" is 815.
// Too large a number is cut, not refused: 70000 becomes 4464, and hexadecimal 123456 becomes
// 0x3456.
TEST(TsPageHelperRules, StreamIdsParseAsCConversionsDoAndKeepTheirLow16Bits) {
    const struct {
        const char* text;
        bool hex;
        std::uint16_t id;  // from 0x1234 as the old value
    } cases[] = {
        {"  0815", false, 815},   {"-1", false, 0xFFFF}, {"70000x", false, 70000 & 0xFFFF},
        {"abc", false, 0x1234},   {"", false, 0x1234},   {"12abz", true, 0x12AB},
        {"123456", true, 0x3456}, {"xyz", true, 0x1234},
    };
    for (const auto& [text, hex, id] : cases) {
        Le16 value = 0x1234;
        ParseStreamId(text, hex, value);
        EXPECT_EQ(value, id) << text;
    }
    // 0x2A and 42 are the same number; both bases are padded to four digits.
    EXPECT_EQ(FormatStreamId(0x2A, true), "002A");
    EXPECT_EQ(FormatStreamId(42, false), "0042");
}

TEST_F(TsPageHelpers, InputIdsTuneInputsAAndBAndSeedOnlyUnsetOutputIds) {
    CardRecord& card = project.Card(kSlot);
    card.cardType = 192;
    CardStreamRecord& stream = project.Stream(kSlot);
    // One identifier that isn't zero is enough to make an output count as set: its tsId is still
    // 0, but it must not be seeded from input B.
    stream.idOverride[1].onId = 7;
    for (int input = 0; input < 4; ++input)
        StoreInputIds(card, stream, input, QString::number(100 + input), "0200", false);
    for (int input = 0; input < 4; ++input)
        EXPECT_EQ(StreamInput(card, stream, input).tsId, 100 + input);
    EXPECT_EQ(stream.tuning[1].tsId, 101);  // A and B keep theirs in the card record and tune to a copy
    EXPECT_EQ(stream.idOverride[0].tsId, 100);
    EXPECT_EQ(stream.idOverride[1].tsId, 0);  // it has identifiers of its own
    StoreInputIds(card, stream, 0, "300", "0200", false);
    EXPECT_EQ(stream.idOverride[0].tsId, 100);  // seeded once
}

TEST_F(TsPageHelpers, InputStatusLinesGiveTheCodeOnlyForDeviceErrors) {
    project.Card(kSlot).cardType = 154;
    // A device bit wins over the missing signal: 0x12 also contains 0x02, but the line shows the
    // hardware error with the whole code.
    const struct {
        Byte status;
        const char* text;
        bool bold;
    } cases[] = {
        {0x00, "OK", false},
        {0x02, "No Input-Signal!", true},
        {0x12, " (0x12) -> Hardware Error!", true},
        {0x20, " (0x20) -> Hardware Error!", true},
    };
    CLabel label;
    for (const auto& [status, text, bold] : cases) {
        ShowInputStatusLine(&label, project, kSlot, status, 0);
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label.font().bold(), bold) << text;
    }
}

TEST_F(TsPageHelpers, MultiStandardInputsShowOnlySignalAndDeviceBitsOfReadInputs) {
    project.Card(kSlot).cardType = 155;
    SlotStatus& status = project.Status(kSlot);
    status.statusRead = {true, false};
    // 0x0D lacks bit 0x02, so input A is "OK" in spite of its other bits. Input B has that bit but
    // hasn't been read, so its label must keep the old text.
    status.channelStatus = {0x0D, 0x02};
    CLabel inputA("old A");
    CLabel inputB("old B");
    CLabel* const labels[] = {&inputA, &inputB};
    ShowInputStatus(labels, project, kSlot);
    EXPECT_EQ(inputA.text(), "OK");
    EXPECT_FALSE(inputA.font().bold());
    EXPECT_EQ(inputB.text(), "old B");

    status.statusRead = {true, true};
    // Input A gains just bit 0x02, from 0x0D to 0x0F. Input B's code stays the same; only its read
    // flag has changed.
    status.channelStatus = {0x0F, 0x02};
    ShowInputStatus(labels, project, kSlot);
    EXPECT_EQ(inputA.text(), "No Input-Signal!");
    EXPECT_EQ(inputB.text(), "No Input-Signal!");
}

TEST_F(TsPageHelpers, ErrorInfoReadsTheStatusFromTheCardFirst) {
    sim::Card& card = AddCard(kSlot, 156);
    // The first two bytes are the frontend pair, the last two the board pair. They are set on the
    // simulated card and not in the project, so the reports can only show them after a read.
    card.errorInfo = {0x04, 0x20, 0x00, 0x01};
    EXPECT_TRUE(ShowCardErrorInfo(context, kSlot, ErrorInfoPair::Frontend));
    EXPECT_TRUE(ShowCardErrorInfo(context, kSlot, ErrorInfoPair::Board));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, "Error info (0x04/0x20)");
    EXPECT_EQ(prompter.messages[0].text, "ASI Software version\nTuner 4\n");
    EXPECT_EQ(prompter.messages[0].icon, Icon::Information);
    EXPECT_EQ(prompter.messages[1].caption, "Error info (0x00/0x01)");
    EXPECT_EQ(prompter.messages[1].text, "RF-Converter A");
}

TEST_F(TsPageHelpers, AFailedStatusReadShowsNoReport) {
    AddCard(kSlot, 149).errorInfo = {0x00, 0x01, 0x00, 0x00};
    headEnd.Inject(sim::Fault::Refuse).Always();
    EXPECT_FALSE(ShowCardErrorInfo(context, kSlot, ErrorInfoPair::Frontend));
    // Messages about the failed communication are allowed here; only a report must not appear, as
    // it would show a status that was never read.
    for (const Message& message : prompter.messages)
        EXPECT_FALSE(message.caption.startsWith("Error info")) << message.caption.toStdString();
}

}  // namespace
}  // namespace nexo
