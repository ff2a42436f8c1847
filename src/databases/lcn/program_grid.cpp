/*
 * Shows programs as grid rows and asks the user for a single one. A grid is refilled as a whole:
 * ProgramCells and ProgramHeadings supply texts in the same column order, and ShowRows swaps them
 * in while keeping selection and scroll position. Other columns may stand before the program's
 * own, which are therefore counted from the right. The hex flag decides how IDs are written and,
 * in the input dialog, also how typed ones are read.
 */
#include "databases/lcn/program_grid.h"

#include <QHeaderView>
#include <QScrollBar>

#include "core/project/number_text.h"

namespace nexo {
namespace {

// Must equal the number of cells from ProgramCells and of headings from ProgramHeadings, or
// ShowRows stretches the wrong column.
constexpr int kProgramColumns = 5;

Choices Types() {
    return {{"SD-TV", LcnType::SdTv}, {"HD-TV", LcnType::HdTv}, {"Radio", LcnType::Radio}};
}

// A type outside the list, such as Unknown, shows as "?".
QString TypeText(LcnType type) {
    const Choices types = Types();
    const auto found = std::ranges::find(types, static_cast<int>(type), &Choice::value);
    return found == types.end() ? "?" : found->text;
}

QString IdText(std::uint16_t id, bool hex) {
    return hex ? FormatHex4(id) : QString::number(id);
}

// Input for one program. Store and AskForProgram both go through Program(), so what is checked and
// what is returned follow the same rules.
class LCN_InputDlg : public Dialog {
public:
    LCN_InputDlg(Context& context, const QString& title, QWidget* parent)
        : Dialog(title, parent), prompter_(context.prompter), hex_(context.project.hexDisplay) {
        const QString format = hex_ ? "hex." : "dec.";
        type_->setCurrentIndex(0);
        Body().addLayout(Form({{"Program:", name_},
                               {"Typ:", type_},
                               {"Service ID:", serviceId_, format},
                               {"TS-ID:", tsId_, format},
                               {"ON-ID:", onId_, format}}));
        AddCloseButton();
    }

    void Show(const LcnProgram& program) {
        // An imported name may be longer than a typed one.
        name_->setMaxLength(std::max(name_->maxLength(), static_cast<int>(program.name.size())));
        // The limit above has to be raised first, as setText cuts the text to the limit in force.
        name_->setText(program.name);
        // The list offers no Unknown, so such a program appears as SD-TV and comes back as SD-TV
        // when the dialog is accepted.
        SelectValue(type_, program.type == LcnType::Unknown ? LcnType::SdTv : program.type);
        serviceId_->setText(IdText(program.serviceId, hex_));
        tsId_->setText(IdText(program.tsId, hex_));
        onId_->setText(IdText(program.onId, hex_));
    }

    std::optional<LcnProgram> Program() const {
        const auto serviceId = IdIn(serviceId_), tsId = IdIn(tsId_), onId = IdIn(onId_);
        // A program takes one line of the LCN file, so a line break in its name would split the
        // row.
        const QString name = name_->text().replace('\n', ' ').replace('\r', ' ');
        if (name.isEmpty() || !serviceId || !tsId || !onId)
            return std::nullopt;
        return LcnProgram{name, SelectedValue<LcnType>(type_).value_or(LcnType::SdTv), *serviceId, *tsId,
                          *onId};
    }

private:
    bool Store() override {
        if (Program())
            return true;
        prompter_.Inform("Please enter a valid name, type, Service-ID,\nTS-ID and ON-ID!", "Information");
        return false;
    }

    // An ID that is no number, or one above 65535, is refused: taken as 0 or cut to its low 16 bits (70000
    // to 4464), it would plan another service than the one typed.
    std::optional<std::uint16_t> IdIn(const QLineEdit* edit) const {
        bool ok = false;
        const std::uint16_t id = edit->text().toUShort(&ok, hex_ ? 16 : 10);
        return ok ? std::optional(id) : std::nullopt;
    }

    Prompter& prompter_;
    bool hex_;
    QLineEdit* name_ = MakeEdit("name", 30);
    QComboBox* type_ = MakeCombo("type", Types());
    QLineEdit* serviceId_ = MakeEdit("serviceId", 5);
    QLineEdit* tsId_ = MakeEdit("tsId", 5);
    QLineEdit* onId_ = MakeEdit("onId", 5);
};

}  // namespace

QStringList ProgramCells(const LcnProgram& program, bool hexIds) {
    return {program.name, TypeText(program.type), IdText(program.serviceId, hexIds),
            IdText(program.tsId, hexIds), IdText(program.onId, hexIds)};
}

QStringList ProgramHeadings(bool hexIds) {
    const QString format = hexIds ? "\n[hex]" : "\n[dec]";
    return {"Program", "Type", "Serv-ID" + format, "TS-ID" + format, "ON-ID" + format};
}

QTreeWidget* MakeProgramGrid(const QString& name) {
    QTreeWidget* grid = MakeTable(name, {});
    grid->setMinimumSize(grid->fontMetrics().horizontalAdvance('0') * 56, grid->fontMetrics().height() * 22);
    grid->header()->setDefaultAlignment(Qt::AlignCenter);
    grid->header()->setStretchLastSection(false);
    return grid;
}

void ShowRows(QTreeWidget* grid, const QStringList& headings, const std::vector<QStringList>& rows) {
    // Both are read before clear(), which loses them.
    const int selected = SelectedRow(grid);
    const int scrolled = grid->verticalScrollBar()->value();
    // Five headings put the name in column 0, seven in column 2. Fewer than five would give a
    // negative column.
    const int nameColumn = static_cast<int>(headings.size()) - kProgramColumns;
    grid->clear();
    grid->setHeaderLabels(headings);
    grid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Follows the call for all columns, which would otherwise undo it. The name takes the width
    // that the others leave.
    grid->header()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    for (const QStringList& cells : rows) {
        auto* item = new QTreeWidgetItem(grid, cells);
        for (int column = 0; column < cells.size(); ++column) {
            if (column != nameColumn)
                item->setTextAlignment(column, Qt::AlignCenter);
        }
    }
    // Qt would put the layout off until later. The scroll bar would then still have the range of
    // the emptied grid and cut the restored value.
    grid->doItemsLayout();
    grid->verticalScrollBar()->setValue(scrolled);
    SelectRow(grid, selected);
}

void ShowPrograms(QTreeWidget* grid, const std::vector<LcnProgram>& programs, bool hexIds) {
    std::vector<QStringList> rows;
    for (const LcnProgram& program : programs)
        rows.push_back(ProgramCells(program, hexIds));
    ShowRows(grid, ProgramHeadings(hexIds), rows);
}

int SelectedRow(const QTreeWidget* grid) {
    // With nothing selected, value(0) is a null pointer, for which the index is -1.
    return grid->indexOfTopLevelItem(grid->selectedItems().value(0));
}

bool RowInView(const QTreeWidget* grid, int row) {
    const QTreeWidgetItem* item = grid->topLevelItem(row);
    // Both rectangles are in viewport coordinates. A row that doesn't exist has no item and is not
    // in view.
    return item && grid->visualItemRect(item).intersects(grid->viewport()->rect());
}

void SelectRow(QTreeWidget* grid, int row) {
    // A row past the end becomes the last one: after row 4 of five is deleted, row 3 is selected.
    // With -1, or in an empty grid, there is no item and no row becomes current.
    grid->setCurrentItem(grid->topLevelItem(std::min(row, grid->topLevelItemCount() - 1)));
}

std::optional<LcnProgram> AskForProgram(Context& context, const QString& title,
                                        const std::optional<LcnProgram>& program, QWidget* parent) {
    LCN_InputDlg dialog(context, title, parent);
    if (program)
        dialog.Show(*program);
    // The fields are read after exec() has returned, while the dialog object still exists.
    return dialog.exec() == QDialog::Accepted ? dialog.Program() : std::nullopt;
}

}  // namespace nexo
