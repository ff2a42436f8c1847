/*
 * Translates between stored card values and what the transport-stream pages show, mostly with the
 * rule kept apart from the call that puts it on a control. Text taken from a control changes a
 * record only when it is acceptable: an unparsable ID or a placeholder name leaves the stored
 * value alone. Fault reports and tree styles are first worked out from bits and flags, then handed
 * to the prompter or the tree item.
 */
#include "cards/routing/ts_page_helpers.h"

#include <QCursor>
#include <QHeaderView>
#include <QRegularExpression>

#include "core/exchange/tables/table_transfer.h"
#include "core/project/card_families.h"
#include "core/project/card_status_text.h"
#include "core/project/stream_channels.h"
#include "ui/color_tree.h"
#include "ui/label.h"

namespace nexo {
namespace {

// Only these cards have an ASI interface whose faults the frontend pair reports.
constexpr CardTypeSet HasAsiInterface{156};

// One less than the 21 of the FixedText that takes the name; QString::size counts UTF-16 units.
constexpr int kLongestProgramPacketName = 20;

struct HardwareFault {
    int byte;  // 0 or 1 of the pair
    int bit;
    const char* text;
    // When true, the fault is listed only for cards in HasAsiInterface, even if its bit is set.
    bool asiOnly = false;
};

// In the order in which the report lists them; the last has no line end.
constexpr HardwareFault kFrontendFaults[] = {
    {0, 2, "ASI Software version\n", true},
    {0, 1, "ASI Software\n", true},
    {0, 0, "ASI Hardware\n", true},
    {1, 6, "Expander\n"},
    {1, 5, "Tuner 4\n"},
    {1, 4, "Tuner 3\n"},
    {1, 3, "Tuner 2\n"},
    {1, 2, "Tuner 1\n"},
    {1, 1, "Demodulator 2\n"},
    {1, 0, "Demodulator 1"},
};

// Bits 5 and 4 of byte 0 and bit 4 of byte 1 have no text here; when set, they show only in the
// hex values of the report's title.
constexpr HardwareFault kBoardFaults[] = {
    {0, 7, "SRAM Interface 1\n"},
    {0, 6, "SRAM Interface 2\n"},
    {0, 3, "Processor-TSP Interface\n"},
    {0, 2, "TSP Software version\n"},
    {0, 1, "TSP Software\n"},
    {0, 0, "TSP Hardware\n"},
    {1, 7, "Temperature sensor\n"},
    {1, 6, "Prozessor-Flash Interface\n"},
    {1, 5, "Oszillator frequency\n"},
    {1, 3, "I2C-Bus Expander B\n"},
    {1, 2, "I2C-Bus Expander A\n"},
    {1, 1, "RF-Converter B\n"},
    {1, 0, "RF-Converter A"},
};

const QColor kMarkedColor(0, 176, 80);
const QColor kMixedColor(47, 79, 47);
const QColor kDimmedColor(144, 144, 144);

}  // namespace

QString DecHexCaption(bool hexDisplay) {
    return hexDisplay ? "hex.\n\nhex." : "dec.\n\ndec.";
}

void SetDecHexCaptions(std::span<QAbstractButton* const> buttons, bool hexDisplay) {
    for (QAbstractButton* button : buttons)
        button->setText(DecHexCaption(hexDisplay));
}

// Four digits are the least, not the most: 100 shows as 0100 or 0064, while 65535 keeps its five
// decimal digits.
QString FormatStreamId(std::uint16_t id, bool hexDisplay) {
    return hexDisplay ? QString::asprintf("%.4X", id) : QString::asprintf("%.4d", id);
}

// Reads the digits at the start, after any blanks, and ignores what follows them. Decimal 70000
// gives 4464 (70000 - 65536), and -1 gives 65535.
void ParseStreamId(const QString& text, bool hexDisplay, Le16& id) {
    static const QRegularExpression kHex(R"(^\s*([0-9A-Fa-f]+))");
    static const QRegularExpression kDecimal(R"(^\s*([+-]?[0-9]+))");
    const QRegularExpressionMatch match = (hexDisplay ? kHex : kDecimal).match(text);
    if (!match.hasMatch())
        return;
    bool ok = false;
    // Cutting from the left keeps the conversion from overflowing: four hex digits are exactly the
    // low 16 bits, and 18 decimal digits fit into 64 bits.
    const qlonglong value =
        match.captured(1).right(hexDisplay ? 4 : 18).toLongLong(&ok, hexDisplay ? 16 : 10);
    if (ok)
        id = std::uint16_t(value & 0xFFFF);
}

void StoreInputIds(CardRecord& card, CardStreamRecord& stream, int input, const QString& tsId,
                   const QString& onId, bool hexDisplay) {
    // The fields refer to the input's own record, so parsing writes straight into it. After a text
    // that fails, the copies below take the old ID.
    const StreamInputFields fields = StreamInput(card, stream, input);
    ParseStreamId(tsId, hexDisplay, fields.tsId);
    ParseStreamId(onId, hexDisplay, fields.onId);
    if (!IsExtensionChannel(input)) {
        stream.tuning[input].tsId = fields.tsId;
        stream.tuning[input].onId = fields.onId;
    }
    OutputIdOverrideRecord& ids = stream.idOverride[input];
    // Both IDs at zero with the override off counts as never set. Once non-zero IDs are copied,
    // later changes of the input no longer reach them.
    if (ids.on == 0 && ids.tsId == 0 && ids.onId == 0) {
        ids.tsId = fields.tsId;
        ids.onId = fields.onId;
    }
}

bool IsStorableProgramPacketName(const QString& text) {
    return !text.startsWith('?') && !text.endsWith('?') && text.size() <= kLongestProgramPacketName;
}

// With a "?name?" item selected the stored name stays, so storing a page does not lose a name that
// the list lacks.
void StoreProgramPacketName(const QComboBox* combo, FixedText<21>& name) {
    const QString text = combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
    if (IsStorableProgramPacketName(text))
        name.Set(text);
}

void SelectProgramPacketName(QComboBox* combo, const QString& name, UnknownPacketPlace place) {
    // MatchFixedString ignores case, so a name that differs only in case selects the existing
    // item.
    int item = combo->findText(name, Qt::MatchFixedString);
    if (item < 0 && !name.isEmpty()) {
        const QString marked = '?' + name + '?';
        item = combo->findText(marked, Qt::MatchFixedString);
        if (item < 0) {
            item = 0;
            if (place == UnknownPacketPlace::End)
                item = combo->count();
            // Does not run for End, where the position is already the count. The question marks
            // take part in the comparison: "?News?" lands after items that start with a digit and
            // before those that start with a letter.
            while (item < combo->count() && combo->itemText(item).compare(marked, Qt::CaseInsensitive) < 0)
                ++item;
            combo->insertItem(item, marked);
        }
    }
    combo->setCurrentIndex(item);
}

ErrorInfoReport DescribeErrorInfo(CardTypeCode type, const SlotStatus& status, ErrorInfoPair pair) {
    const bool board = pair == ErrorInfoPair::Board;
    const std::array<Byte, 2>& bytes = board ? status.errorInfoExtra : status.errorInfo;
    const std::span<const HardwareFault> faults = board ? std::span<const HardwareFault>(kBoardFaults)
                                                        : std::span<const HardwareFault>(kFrontendFaults);

    ErrorInfoReport report{QString::asprintf("Error info (0x%.2X/0x%.2X)", bytes[0], bytes[1]), {}};
    // Frontend bytes 0x00/0x24 have bits 5 and 2 of byte 1 set, which gives "Tuner 4" and then
    // "Tuner 1".
    for (const HardwareFault& fault : faults) {
        if ((bytes[fault.byte] >> fault.bit & 1) && (!fault.asiOnly || HasAsiInterface(type)))
            report.text += fault.text;
    }
    return report;
}

bool ShowCardErrorInfo(Context& context, SlotId slot, ErrorInfoPair pair) {
    {
        // The inner block ends the guard before the message opens. The read comes first because
        // the report is made from the status held in the project.
        const BusyGuard guard(context.busy);
        if (!ReadStatusTable(context.link, slot).Ok())
            return false;
    }
    const ErrorInfoReport report =
        DescribeErrorInfo(context.project.TypeOf(slot), context.project.Status(slot), pair);
    context.prompter.Inform(report.text, report.title);
    return true;
}

// The position of a bandwidth depends on the arguments: 8 MHz is 2 in the list 6, 7, 8, but 3 with
// 5 MHz in front, and 1 on a terrestrial card without 5 MHz. Bare ignores both the type and
// with5MHz.
QStringList ChannelBandwidths(CardTypeCode type, bool with5MHz, BandwidthTexts texts) {
    if (texts == BandwidthTexts::Bare)
        return {"6", "7", "8"};
    QStringList bandwidths;
    if (with5MHz)
        bandwidths << "5 MHz";
    if (!IsTerrestrialCard(type))
        bandwidths << "6 MHz";
    return bandwidths << "7 MHz"
                      << "8 MHz";
}

void FillBandwidthCombo(QComboBox* combo, CardTypeCode type, bool with5MHz, BandwidthTexts texts) {
    Fill(combo, Numbered(ChannelBandwidths(type, with5MHz, texts)));
}

// Dimmed outranks mixed, and mixed has no effect on an unmarked item.
TreeItemStyle DescribeTreeItemStyle(const TreeItemFlags& flags) {
    if (!flags.marked)
        return {false, flags.dimmed ? kDimmedColor : QColor(Qt::black)};
    if (flags.dimmed)
        return {false, kMarkedColor};
    return {true, flags.mixed ? kMixedColor : kMarkedColor};
}

void SetTreeItemStyle(QTreeWidgetItem* item, const QFont& pageFont, const TreeItemFlags& flags) {
    // Starts from the page's font and not the item's, so an underline from an earlier state does
    // not linger.
    QFont font = pageFont;
    font.setUnderline(flags.underline);
    CTreeCtrlColor::SetItemFont(item, font);

    const TreeItemStyle style = DescribeTreeItemStyle(flags);
    CTreeCtrlColor::SetItemBold(item, style.bold);
    CTreeCtrlColor::SetItemColor(item, style.color);
}

// The tree is returned without a parent, so the caller has to place it or delete it.
CTreeCtrlColor* MakeOnlineTree(const QString& name, int width) {
    auto* tree = new CTreeCtrlColor;
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The only column is also the last, and a stretched last section would override
    // ResizeToContents.
    tree->header()->setStretchLastSection(false);
    tree->setMinimumWidth(tree->fontMetrics().averageCharWidth() * width);
    tree->setMinimumHeight(tree->fontMetrics().height() * 18);
    // The tree paints the list's background itself, under its frame: at a fractional scale the viewport's
    // own background would round outwards and cover the frame's last line.
    tree->viewport()->setAutoFillBackground(false);
    tree->setBackgroundRole(QPalette::Base);
    tree->setAutoFillBackground(true);
    return tree;
}

// itemAt expects viewport coordinates, hence the mapping. Over the empty space below the items it
// gives null, which counts as not hovering.
void ClearSelectionUnlessHovered(QTreeWidget& tree) {
    const QWidget* area = tree.viewport();
    const QPoint at = area->mapFromGlobal(QCursor::pos());
    if (!area->isVisible() || !area->rect().contains(at) || !tree.itemAt(at))
        tree.clearSelection();
}

}  // namespace nexo
