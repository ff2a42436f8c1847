/*
 * Lets the user tick transponders, reads the programs they carry and merges these into the
 * caller's LCN selection. Reading gathers into programs_ without duplicates, over as many reads as
 * the user starts; only the import step changes selection_. That member is a reference, so the
 * caller's list must outlive the dialog. Rows of list_ match transponders_ by index, and rows of
 * grid_ match programs_ and shaded_, so none of them may be reordered alone.
 */
#include "databases/lcn/lcn_import.h"

#include "core/sort_by_exchange.h"
#include "databases/lcn/program_grid.h"
#include "ui/busy_guard.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

// Name and all three IDs must match, but not the type: a program whose type alone differs counts
// as known, while one renamed under the same IDs is a new entry.
auto Find(std::vector<LcnProgram>& programs, const LcnProgram& wanted) {
    return std::ranges::find_if(programs, [&](const LcnProgram& program) {
        return program.name == wanted.name && program.HasIdsOf(wanted);
    });
}

}  // namespace

LCN_ImportDlg::LCN_ImportDlg(Context& context, std::vector<LcnProgram>& selection, QWidget* parent)
    : Dialog("LCN-Import", parent),
      context_(context),
      selection_(selection),
      transponders_(ListTransponders(context.project)),
      grid_(MakeProgramGrid("programs")),
      gridBox_(Group("Read in LCN-Informations", Column({grid_}))) {
    progress_->setAlignment(Qt::AlignCenter);
    progress_->setMinimumHeight(3 * fontMetrics().lineSpacing());
    Body().addLayout(
        Row({Group("TP-Selection for reading LCN-Informations", Column({list_, progress_})), gridBox_}));
    AddButton("read", "&Read LCN-Informations", [this] { ReadSelectedTransponders(); });
    AddButton("importRead", "&Import LCN-Informations", [this] { ImportLcnInformations(); });
    AddCloseButton();
    FillTransponderList();
    ShowPrograms(grid_, programs_, context.project.hexDisplay);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the release.
    list_->viewport()->installEventFilter(this);
}

// A click toggles the check mark as it is released: the transponder is looked at once the list is done with
// the click. A mark set with the keyboard stays until the next click.
bool LCN_ImportDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(
            this, [this] { UncheckUnsupportedTransponder(list_->currentItem()); }, Qt::QueuedConnection);
    }
    return Dialog::eventFilter(watched, event);
}

void LCN_ImportDlg::FillTransponderList() {
    for (const Transponder& transponder : transponders_) {
        auto* item = new QListWidgetItem(transponder.name.Text(), list_);
        item->setCheckState(Qt::Unchecked);
        QFont itemFont = list_->font();
        // Bold marks the cards that can report services. The others can still be ticked, and lose
        // the mark again after the click.
        itemFont.setBold(ReportsServices(context_.project.Card(transponder.slot).cardType));
        item->setFont(itemFont);
    }
}

void LCN_ImportDlg::UncheckUnsupportedTransponder(QListWidgetItem* item) {
    // There is no current item in an empty list.
    if (!item)
        return;
    const SlotId slot = transponders_[list_->row(item)].slot;
    if (item->checkState() != Qt::Checked || ReportsServices(context_.project.Card(slot).cardType))
        return;
    item->setCheckState(Qt::Unchecked);
    context_.prompter.Inform(
        "The plug-in card for this transponder does not\nsupport the reading of LCN-Informations!",
        "Information");
}

void LCN_ImportDlg::ReadSelectedTransponders() {
    // The set is fixed before the first wait, so a mark changed later doesn't alter this run.
    std::vector<Transponder> ticked;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() == Qt::Checked)
            ticked.push_back(transponders_[row]);
    }
    if (ticked.empty())
        return context_.prompter.Inform("Please select one transponder!", "Information");

    const BusyGuard guard(context_.busy);
    for (const Transponder& transponder : ticked) {
        // Unit and slot count from 0 but are shown from 1: unit 0, slot 2 gives "(1. Unit - 3.
        // Card)".
        const QString place =
            QString("(%1. Unit - %2. Card)").arg(transponder.slot.unit + 1).arg(transponder.slot.slot + 1);
        progress_->setText(
            QString("Reading LCN-Informations for\n%1\n%2").arg(transponder.name.Text(), place));
        context_.clock.WaitMs(300ms);
        // Without a result the remaining transponders are skipped too, and the programs read so
        // far stay. An empty list is a result, and the loop goes on.
        const auto programs = ReadTransponderLcnInformation(context_, transponder);
        if (!programs)
            break;
        ShowReadInLcnInformation(*programs);
    }
    progress_->clear();
}

void LCN_ImportDlg::ShowReadInLcnInformation(const std::vector<LcnProgram>& programs) {
    // The opposite of the last program's shade, and plain for the first transponder. If that one
    // adds three programs and the next adds two, shaded_ becomes 0 0 0 1 1. A transponder that
    // adds nothing new uses up no turn.
    const bool shade = !shaded_.empty() && !shaded_.back();
    for (const LcnProgram& program : programs) {
        if (Find(programs_, program) == programs_.end())
            programs_.push_back(program);
    }
    // Only the added places take `shade`; programs of earlier reads keep theirs.
    shaded_.resize(programs_.size(), shade);

    ShowPrograms(grid_, programs_, context_.project.hexDisplay);
    // ShowPrograms has rebuilt every row, so the earlier transponders need their background again
    // as well.
    for (int row = 0; row < grid_->topLevelItemCount(); ++row) {
        for (int column = 0; shaded_[row] && column < grid_->columnCount(); ++column)
            grid_->topLevelItem(row)->setBackground(column, palette().alternateBase());
    }
    gridBox_->setTitle(QString("Read in LCN-Informations (%1 Programs)").arg(programs_.size()));
}

void LCN_ImportDlg::ImportLcnInformations() {
    if (programs_.empty())
        return context_.prompter.Inform("No LCN-Informations for import present!", "Information");

    // No two entries of programs_ match each other, so one appended in this loop is never found by
    // a later one. `contained` therefore counts only what the selection held before: five read and
    // two known reports 3 new and 2 contained.
    int contained = 0;
    for (const LcnProgram& program : programs_) {
        if (const auto known = Find(selection_, program); known != selection_.end()) {
            // The received type replaces the stored one, which is all that changes in a known
            // entry.
            known->type = program.type;
            ++contained;
        } else {
            selection_.push_back(program);
        }
    }
    // Case-sensitive here, in the order of the characters' codes, unlike the editor's own sort.
    SortByExchange(selection_, {}, &LcnProgram::name);

    QString report = QString("%1 new LCN-Informations were imported!").arg(std::ssize(programs_) - contained);
    if (contained == 1)
        report += QString("\n\n%1 record was contained already in the database!").arg(contained);
    else if (contained > 1)
        report += QString("\n\n%1 records were contained already in the database!").arg(contained);
    context_.prompter.Inform(report, "Information");
}

}  // namespace nexo
