/*
 * Shows output services as table rows and lets the selected one change places with another. The
 * entries in services_ are the data and the cells merely their text: row i shows services_[i], and
 * ShowRow writes it anew after a change. The other methods must keep this pairing, since
 * Services() hands the entries out in row order.
 */
#include "nit/nit_table.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "core/project/number_text.h"
#include "ui/controls.h"

namespace nexo {
namespace {

constexpr int kPositionColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kVisibleRows = 12;
constexpr QRgb kSelectedRowColor = 0xD0D0D0;

// The code is the index into the texts: 3 gives "64 QAM", and codes above 7 give "?".
QString ModulationText(Byte code) {
    constexpr std::array kTexts{"QPSK",    "16 QAM",  "32 QAM",  "64 QAM",
                                "128 QAM", "256 QAM", "512 QAM", "1024 QAM"};
    return code < kTexts.size() ? kTexts[code] : "?";
}

// In MS/s with three decimals, with every digit that the entry has: "6,900", "27,500".
QString SymbolRateText(const OutputServiceEntry& service) {
    if (service.symbolRateTens == 0)
        return FormatOutputSymbolRate(service.symbolRate);
    // Tens of 2 and digits of 7500 make 27500, shown as "27,500".
    return FormatDecimal(service.symbolRateTens * 10000 + service.symbolRate.ToInt(), 3);
}

// The order must match the header labels set in the constructor. COFDM outputs show neither a
// symbol rate nor their modulation code.
QStringList CellsOf(int row, const OutputServiceEntry& service) {
    const bool cofdm = HasCofdmOutput(service.cardType);
    return {QString::number(row + 1),
            service.name.Text(),
            FormatHex4(service.tsId),
            FormatHex4(service.onId),
            FormatBcdFrequency(service.frequency),
            cofdm ? "---" : SymbolRateText(service),
            cofdm ? "COFDM" : ModulationText(service.modulation)};
}

// The positions stay put when a row moves, so the highlight of the selected row leaves them out.
class UnhighlightedColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Painting works on a copy of the option, so the cell only looks unselected; the selection
    // itself is untouched.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

}  // namespace

NitTable::NitTable() {
    setObjectName("nit");
    setHeaderLabels({"Pos", "Program packet", "TS-ID\n[hex]", "ON-ID\n[hex]", "RF-Freq.\n[MHz]",
                     "Data rate\n[MS/s]", "Modulation"});
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    FitColumns(this);

    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, kSelectedRowColor);
    colors.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colors);
    // The view does not take ownership of a delegate; the parent passed here deletes it.
    setItemDelegateForColumn(kPositionColumn, new UnhighlightedColumn(this));
}

void NitTable::ShowServices(std::vector<OutputServiceEntry> services) {
    services_ = std::move(services);
    clear();
    for (int row = 0; row < std::ssize(services_); ++row) {
        // The item has to be in the tree first, because ShowRow looks it up by its row.
        addTopLevelItem(new QTreeWidgetItem);
        ShowRow(row);
    }
    // This row has no entry in services_, so MoveStaticNitRow refuses to move it.
    if (services_.empty())
        addTopLevelItem(new QTreeWidgetItem(QStringList{"", "No NIT present!"}));
    FitColumns(this);
}

bool NitTable::MoveStaticNitRow(int step) {
    const int from = indexOfTopLevelItem(selectedItems().value(0));
    const int to = from + step;
    // Without a selection `from` is -1, and a step of 1 would make `to` 0. Testing both ends
    // catches this as well as a move past either edge.
    if (std::min(from, to) < 0 || std::max(from, to) >= std::ssize(services_))
        return false;
    std::swap(services_[from], services_[to]);
    ShowRow(from);
    ShowRow(to);
    // The selection follows the service, so that repeated steps carry the same one further.
    setCurrentItem(topLevelItem(to));
    return true;
}

QSize NitTable::sizeHint() const {
    return {fontMetrics().horizontalAdvance('0') * 80,
            header()->sizeHint().height() + fontMetrics().height() * kVisibleRows};
}

void NitTable::ShowRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    const QStringList cells = CellsOf(row, services_[row]);
    for (int column = 0; column < cells.size(); ++column) {
        item->setText(column, cells[column]);
        if (column != kNameColumn)
            item->setData(column, Qt::TextAlignmentRole, int{Qt::AlignCenter});
    }
}

}  // namespace nexo
