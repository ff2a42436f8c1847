/*
 * Edits two program tables side by side: the selection in the LCN database and the planned LCN
 * table of the open project. The constructor builds the widgets and then loads both files into
 * selection_ and plan_. The buttons work on these two in memory, and ShowTables then fills both
 * grids afresh, so a grid's row number serves as the index into its table. Nothing reaches the
 * disk until Store, which writes the plan first and then the selection. A file found damaged at
 * loading has its side disabled and is skipped by Store.
 */
#include "databases/lcn/lcn_editor.h"

#include <QDir>
#include <QTimer>

#include "core/files/companion_files.h"
#include "core/project/number_text.h"
#include "core/sort_by_exchange.h"
#include "databases/lcn/lcn_import.h"
#include "databases/lcn/program_grid.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// The decimal number that a text starts with: "20abc" is 20. A text without one, or with one that no LCN can
// be, is refused rather than read as 0.
std::optional<std::uint16_t> LeadingLcn(const QString& text) {
    // Leading blanks and a single plus sign are passed over, so " +20abc" still gives 20, while
    // "-5" leaves no digits and is refused.
    QStringView rest = QStringView(text).sliced(LeadingPart(text, IsAsciiBlank).size());
    if (rest.startsWith(u'+'))
        rest = rest.sliced(1);
    // The conversion clears this flag for an empty text and for a number too big for uint. The
    // separate limit catches what lies between: 70000 fits a uint but not the 16 bits of an LCN.
    bool fits = false;
    const uint value = LeadingPart(rest, IsAsciiDigit).toUInt(&fits);
    if (!fits || value > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// No value means no limit, and HasRoomInPlan then lets a plan of any length grow.
std::optional<int> MostPrograms(BusControllerType type) {
    switch (type) {
    case BusControllerType::Kobo3: return 200;
    case BusControllerType::Kobo4: return kMaxLcnEntries;
    default: return std::nullopt;
    }
}

}  // namespace

LCN_Dlg::LCN_Dlg(Context& context, QWidget* parent)
    : Dialog("LCN-Editing", parent),
      context_(context),
      selectionGrid_(MakeProgramGrid("selection")),
      plannedGrid_(MakeProgramGrid("planned")) {
    QWidget* selectionSide = MakeSelectionSide();
    QWidget* plannedSide = MakePlannedSide();
    QWidget* middle = Panel(
        "middle", Column({Group("LCN-Mode", Column({norDig_, iec_})), kStretch,
                          MakeButton("assume", "&>> assume >>", [this] { AssumeProgram(); }), kStretch}));
    QCheckBox* hex = MakeCheckBox("hex", "hexadecimal format", [this] { ToggleIdFormat(); });
    hex->setChecked(context.project.hexDisplay);
    Body().addLayout(Row({selectionSide, middle, plannedSide}));
    Body().addWidget(hex);
    AddCloseButton();

    // Loading has to follow the building of the widgets, because it checks a mode button and fills
    // the grids. The disabling has to follow the loading, which is what sets the two damage flags.
    // The middle goes with the plan, since its button inserts there.
    LoadLcnTables();
    selectionSide->setDisabled(selectionDamaged_);
    middle->setDisabled(planDamaged_);
    plannedSide->setDisabled(planDamaged_);
}

QWidget* LCN_Dlg::MakeSelectionSide() {
    connect(selectionGrid_, &QTreeWidget::doubleClicked, this, [this] { AssumeProgram(); });
    const QString path = context_.folder.Path("");
    const QString place = QString("(../%1)").arg(QDir(path).relativeFilePath(DatabasePath("dat")));
    return Panel(
        "selectionSide",
        Column({Row({QString("LCN-Selection:"), kStretch, MakeValueLabel("databasePath", place)}),
                selectionGrid_,
                Row({MakeButton("edit", "&Edit program", [this] { EditSelectionProgram(); }),
                     MakeButton("delete", "&Delete program", [this] { DeleteSelectionProgram(); }), kStretch,
                     MakeButton("add", "&Add program", [this] { AddSelectionProgram(); }),
                     MakeButton("import", "&Import programs", [this] { ImportSelectionPrograms(); })})}));
}

QWidget* LCN_Dlg::MakePlannedSide() {
    connect(plannedGrid_, &QTreeWidget::doubleClicked, this, [this] { EditPlannedLcn(); });
    return Panel(
        "plannedSide",
        Column({plannedCaption_, plannedGrid_,
                Row({MakeButton("editLcn", "Edit &LCN", [this] { EditPlannedLcn(); }),
                     MakeButton("deletePlanned", "Delete &program", [this] { DeletePlannedProgram(); }),
                     kStretch, QString("Move program:"),
                     MakeButton("down", "Pos--", [this] { MovePlannedProgram(1); }),
                     MakeButton("up", "Pos++", [this] { MovePlannedProgram(-1); })})}));
}

// The suffix tells the database itself, "dat", from the copy of its previous contents, "old".
QString LCN_Dlg::DatabasePath(const QString& suffix) const {
    const QDir folder(SatelliteFolderInUse(context_.folder, context_.project));
    return WithSuffix(folder.filePath(kLcnDatabaseFileName), suffix);
}

void LCN_Dlg::LoadLcnTables() {
    const auto tellOnceShown = [this](const QString& text) {
        // Loading runs inside the constructor, so a message shown at once would come up before the
        // dialog does. The zero timer holds it back until the event loop runs, and with the dialog
        // as its context it is dropped if the dialog is gone by then.
        QTimer::singleShot(0, this, [this, text] { context_.prompter.Inform(text, "Information"); });
    };
    const auto checkDamage = [&](const LcnFile& file, const QString& path) {
        if (file.damaged)
            tellOnceShown(QString("The LCN file is damaged and is left as it is:\n\n%1").arg(path));
        return file.damaged;
    };

    if (const std::optional<LcnFile> database = ReadLcnFile(DatabasePath("dat"), LcnFileKind::Selection)) {
        selectionDamaged_ = checkDamage(*database, DatabasePath("dat"));
        // The numbers in the database file are not kept: SaveSelection counts the rows from 1
        // again.
        for (const LcnRow& row : database->rows)
            selection_.push_back(row.program);
        SortLcnSelection();
    } else {
        tellOnceShown(
            "No LCN-Database for LCN-Selection found!\n\nPlease add programs manually or copy a valid\n"
            "LCN-Database to the subdirectory 'Satelliten'!");
    }

    const QString tablePath = LcnTablePath(context_.project.projectPath);
    // A project that has no table yet gets a default LcnFile, so the lines below need no separate
    // path for it.
    const LcnFile table = ReadLcnFile(tablePath, LcnFileKind::ProjectTable).value_or(LcnFile{});
    planDamaged_ = checkDamage(table, tablePath);
    plan_ = table.rows;
    (table.mode == LcnMode::Iec62216 ? iec_ : norDig_)->setChecked(true);
    ShowTables();
}

void LCN_Dlg::ShowTables() {
    const bool hex = context_.project.hexDisplay;
    ShowPrograms(selectionGrid_, selection_, hex);

    std::vector<QStringList> rows;
    for (const auto& [lcn, program] : plan_)
        rows.push_back(QStringList{QString::number(lcn)} + ProgramCells(program, hex));
    // This makes the grid one row longer than plan_: with three programs the blank row is row 3,
    // which is no valid index. Code that takes the selected row must check it against the size of
    // plan_ before using it.
    rows.emplace_back();  // selected to append
    ShowRows(plannedGrid_, QStringList{"LCN"} + ProgramHeadings(hex), rows);
    plannedCaption_->setText(QString("Planned LCN-Table: (%1 Programs)").arg(plan_.size()));
}

// A file that can't be written is reported and the editor stays open: closing as if it had been written would
// throw the planned table or the selection away without a word.
bool LCN_Dlg::Store() {
    const LcnFile table{iec_->isChecked() ? LcnMode::Iec62216 : LcnMode::NorDig, plan_};
    // If this write fails, the selection is not touched. If only the later one fails, the new plan
    // is already on disk, and calling Store again simply writes it once more.
    if (!planDamaged_ && !Write(LcnTablePath(context_.project.projectPath),
                                AsBytes(FormatLcnFile(table, context_.project.hexDisplay))))
        return false;
    return selectionDamaged_ || SaveSelection();
}

bool LCN_Dlg::SaveSelection() {
    // Answering no leaves the database file as it is and still counts as success, so that Store
    // doesn't report a failure.
    if (selection_.empty() && !context_.prompter.AskYesNo("Delete whole LCN-Selection?", "LCN-Editing!"))
        return true;
    // The copy of the database before is kept where it can be, and its failure ignored: the database itself
    // is replaced whole or not at all, so nothing that was there is lost without it.
    if (const std::optional<Bytes> previous = ReadWholeFile(DatabasePath("dat")))
        static_cast<void>(WriteWholeFile(DatabasePath("old"), *previous));

    LcnFile database;
    for (const LcnProgram& program : selection_)
        database.rows.push_back({static_cast<std::uint16_t>(database.rows.size() + 1), program});
    QDir().mkpath(SatelliteFolderInUse(context_.folder, context_.project));
    return Write(DatabasePath("dat"), AsBytes(FormatLcnFile(database, context_.project.hexDisplay)));
}

// Tells the user of a failure itself, so callers only pass the false on.
bool LCN_Dlg::Write(const QString& path, ByteView contents) {
    const WriteResult written = WriteWholeFile(path, contents);
    if (written)
        return true;
    context_.prompter.ReportError(
        written.Explain(QString("The LCN file could not be written:\n\n%1").arg(path)), "LCN-Editing!");
    return false;
}

// A row that the user has scrolled out of view is not the one meant: none is chosen.
std::optional<int> LCN_Dlg::RequireRow(const QTreeWidget* grid, std::size_t count) {
    // The blank last row of the planned grid is refused here too, as its index equals count.
    if (const int row = SelectedRow(grid); row >= 0 && std::cmp_less(row, count) && RowInView(grid, row))
        return row;
    context_.prompter.Inform("Please select a program!", "Information!");
    return std::nullopt;
}

bool LCN_Dlg::HasRoomInPlan() {
    const std::optional<int> most = MostPrograms(context_.project.busController.controllerType);
    // The test is made before a program is added: with a limit of 200, a plan of 199 takes one
    // more and a plan of 200 takes none.
    if (!most || std::ssize(plan_) < *most)
        return true;
    context_.prompter.Inform(QString("Max. %1 programs can be selected!").arg(*most), "Information!");
    return false;
}

// The identifiers are compared as numbers: compared as the texts shown, a service typed as 1a in hexadecimal
// would pass for another than the 001A already planned, and go to the controller's NIT twice.
bool LCN_Dlg::ConfirmDuplicates(const LcnProgram& program) {
    const QString question =
        "This service is already position %1 assigned!\n\nTake over the service in the LCN-Table?";
    // Asks once for each planned row with the same identifiers and stops at the first no. Without
    // such a row nothing is asked and the answer is true.
    return std::ranges::all_of(plan_, [&](const LcnRow& row) {
        return !row.program.HasIdsOf(program) ||
               context_.prompter.AskYesNo(question.arg(row.lcn), "LCN-Info - " + program.name);
    });
}

void LCN_Dlg::AssumeProgram() {
    const std::optional<int> source = RequireRow(selectionGrid_, selection_.size());
    // The selection grid's double click gets here even while the middle panel is disabled, hence
    // the test for a damaged plan. The room is checked before the duplicates, so nobody confirms a
    // program that then can't be added.
    if (planDamaged_ || !source || !HasRoomInPlan() || !ConfirmDuplicates(selection_[*source]))
        return;
    // A planned row that the user has scrolled out of view is no place to insert at: the program goes to the
    // end. The row after the one selected is selected afterwards, wherever the program went.
    const int selected = SelectedRow(plannedGrid_);
    const int row =
        selected >= 0 && RowInView(plannedGrid_, selected) ? selected : static_cast<int>(plan_.size());
    InsertProgram(plan_, row, selection_[*source]);
    ShowTables();
    // With row 2 selected and in view, the program goes in at 2 and row 3 is selected, so programs
    // assumed one after another keep their order. With nothing selected in a plan of five, it goes
    // in at 5 and the blank row 6 is selected, ready for the next.
    SelectRow(plannedGrid_, (selected >= 0 ? selected : row) + 1);
}

void LCN_Dlg::EditPlannedLcn() {
    const std::optional<int> row = RequireRow(plannedGrid_, plan_.size());
    if (!row)
        return;
    const std::optional<QString> text = context_.prompter.AskText(
        {.caption = "Data Input", .prompt = "New LCN:", .text = QString::number(plan_[*row].lcn)});
    // Cancelling ends without a word; only a text that gives no usable number is answered with a
    // message.
    if (!text)
        return;
    const std::optional<std::uint16_t> lcn = LeadingLcn(*text);
    if (!lcn)
        return context_.prompter.Inform("Please enter a valid LCN!", "Information!");
    Renumber(plan_, *row, *lcn);
    ShowTables();
}

void LCN_Dlg::DeletePlannedProgram() {
    const int row = SelectedRow(plannedGrid_);
    // Nothing selected and the blank last row are both passed over silently.
    if (row < 0 || row >= std::ssize(plan_))
        return;
    RemoveProgram(plan_, row);
    ShowTables();
}

void LCN_Dlg::MovePlannedProgram(int direction) {
    const int from = SelectedRow(plannedGrid_);
    const int to = from + direction;
    // Both ends need the test. With nothing selected, from is -1 and a move down would give a
    // valid-looking 0; at the last program, a move down would reach the blank row.
    if (std::min(from, to) < 0 || std::max(from, to) >= std::ssize(plan_))
        return;
    // Only the programs change places, and the LCNs stay with their rows: 10 A, 20 B becomes 10 B,
    // 20 A.
    std::swap(plan_[from].program, plan_[to].program);
    ShowTables();
    SelectRow(plannedGrid_, to);
}

// Names that differ only in case count as equal, and the exchanges decide their order: b, B, a
// becomes a, B, b.
void LCN_Dlg::SortLcnSelection() {
    SortByExchange(
        selection_,
        [](const QString& left, const QString& right) {
            return left.compare(right, Qt::CaseInsensitive) < 0;
        },
        &LcnProgram::name);
}

void LCN_Dlg::ShowSorted(const LcnProgram& selected) {
    SortLcnSelection();
    ShowTables();
    // Sorting may have moved the program, so it is looked up by value; among equal entries the
    // first is selected. The argument must not refer into selection_, whose entries the sort
    // exchanges.
    SelectRow(selectionGrid_, static_cast<int>(std::ranges::find(selection_, selected) - selection_.begin()));
}

void LCN_Dlg::AddSelectionProgram() {
    if (const auto program = AskForProgram(context_, "LCN-Selection: Add program", {}, this)) {
        selection_.push_back(*program);
        ShowSorted(*program);
    }
}

void LCN_Dlg::EditSelectionProgram() {
    const std::optional<int> row = RequireRow(selectionGrid_, selection_.size());
    if (!row)
        return;
    if (const auto program = AskForProgram(context_, "LCN-Selection: Edit program", selection_[*row], this)) {
        selection_[*row] = *program;
        ShowSorted(*program);
    }
}

void LCN_Dlg::DeleteSelectionProgram() {
    if (const int row = SelectedRow(selectionGrid_); row >= 0) {
        // No new sort is needed, as the remaining entries keep their order.
        selection_.erase(selection_.begin() + row);
        ShowTables();
    }
}

void LCN_Dlg::ImportSelectionPrograms() {
    LCN_ImportDlg(context_, selection_, this).exec();
    // Both grids are filled again however the import dialog was closed.
    ShowTables();
}

void LCN_Dlg::ToggleIdFormat() {
    // The setting belongs to the project and is also passed on when Store formats the two files.
    // The identifiers in the tables stay the same; only their cells have to be made again.
    context_.project.hexDisplay = !context_.project.hexDisplay;
    ShowTables();
}

}  // namespace nexo
