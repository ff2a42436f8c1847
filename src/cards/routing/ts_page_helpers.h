// Small pieces that the pages of all transport-stream card windows share: the dec/hex toggle captions, the
// TS-ID and ON-ID of an input, the "Program packet:" name, the hardware fault
// report, the bandwidth list, and the look of service and PID tree items. The rules
// come first and need no widgets; the rest puts them on controls.
#pragma once

#include <QColor>

#include "core/project/project_data.h"
#include "ui/context.h"
#include "ui/controls.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace nexo {

class CTreeCtrlColor;

class CLabel;

// The caption of the multi-line dec/hex toggle buttons of an input page.
QString DecHexCaption(bool hexDisplay);
void SetDecHexCaptions(std::span<QAbstractButton* const> buttons, bool hexDisplay);

// A TS-ID or ON-ID as an input page shows it: four digits, decimal or hexadecimal.
QString FormatStreamId(std::uint16_t id, bool hexDisplay);
// A text that does not parse leaves the identifier as it is; of a larger number the low 16 bits count.
void ParseStreamId(const QString& text, bool hexDisplay, Le16& id);

// Takes the TS-ID and ON-ID texts of one input. Inputs A and B also tune to them, and an output that was
// never given identifiers of its own takes those of its input.
void StoreInputIds(CardRecord& card, CardStreamRecord& stream, int input, const QString& tsId,
                   const QString& onId, bool hexDisplay);

// A "Program packet:" item is stored unless it is a "?...?" placeholder or longer than the name field.
bool IsStorableProgramPacketName(const QString& text);
// A list without a selection stores the empty name: it selects nothing only for an empty one.
void StoreProgramPacketName(const QComboBox* combo, FixedText<21>& name);
// Selects the stored name; one the list lacks shows once as "?name?", added at the end or in its place in
// the sorted list. An empty name selects nothing.
enum class UnknownPacketPlace { End, Sorted };
void SelectProgramPacketName(QComboBox* combo, const QString& name, UnknownPacketPlace place);

// A card reports its hardware faults in two pairs of bytes: one for its input side, one for its board.
enum class ErrorInfoPair { Frontend, Board };

struct ErrorInfoReport {
    QString title;
    QString text;  // one fault a line; empty when no fault is set
};

ErrorInfoReport DescribeErrorInfo(CardTypeCode type, const SlotStatus& status, ErrorInfoPair pair);

// Reads the card's status table and shows the chosen pair. False when the read failed, which has been
// reported already.
bool ShowCardErrorInfo(Context& context, SlotId slot, ErrorInfoPair pair);

// The channel bandwidths; an item's value is its position, which is what the cards store.
enum class BandwidthTexts { WithUnit, Bare };
QStringList ChannelBandwidths(CardTypeCode type, bool with5MHz, BandwidthTexts texts);
void FillBandwidthCombo(QComboBox* combo, CardTypeCode type, bool with5MHz,
                        BandwidthTexts texts = BandwidthTexts::WithUnit);

// How an item of a service or PID tree looks. What the flags mean is the tree's to say.
struct TreeItemFlags {
    bool marked = false;
    bool underline = false;
    bool dimmed = false;
    bool mixed = false;  // of a marked item that is not dimmed
};

struct TreeItemStyle {
    bool bold = false;
    QColor color;
};

TreeItemStyle DescribeTreeItemStyle(const TreeItemFlags& flags);
// The item takes the page's font, underlined as the flags say.
void SetTreeItemStyle(QTreeWidgetItem* item, const QFont& pageFont, const TreeItemFlags& flags);

// The items of a service tree, by service and component position.
struct ServiceTreeItems {
    QTreeWidgetItem* root = nullptr;
    std::vector<QTreeWidgetItem*> services;
    std::vector<std::vector<QTreeWidgetItem*>> components;
};

// A tree of the online routing views: one column as wide as its texts, no header, room for `width`
// average characters and 18 lines.
CTreeCtrlColor* MakeOnlineTree(const QString& name, int width);

// A tree's selection lasts only while the mouse rests on one of its items.
void ClearSelectionUnlessHovered(QTreeWidget& tree);

}  // namespace nexo
