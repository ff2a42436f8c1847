/*
 * Moves programs between three places: the form, the database in memory and the file. StoreProgram
 * takes the form into the database and Store then has OpenSatellite write it, so a handler that
 * leaves one program or satellite for another stores before it loads. The Show methods go the
 * other way and overwrite the lists and the form. A row of the program list is also the index into
 * Programs(), and currentProgram_ marks the one in the form, so the list is filled anew after the
 * vector is sorted.
 */
#include "databases/satellites/program_editor.h"

#include <QKeyEvent>

#include "core/sort_by_exchange.h"

namespace nexo {
namespace {

// Keeps the list where it is scrolled to.
void SetItems(QListWidget* list, const QStringList& texts, qsizetype current) {
    // Rows are reused, as clearing the list would scroll it to the top. From 5 rows to 3 texts,
    // two rows go from the end; from 3 rows to 5 texts, mid(3) appends the last two. takeItem
    // hands the item over, so it is deleted here. A `current` of -1 leaves no row current.
    while (list->count() > texts.size())
        delete list->takeItem(list->count() - 1);
    list->addItems(texts.mid(list->count()));
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setText(texts[row]);
    list->setCurrentRow(static_cast<int>(current), QItemSelectionModel::ClearAndSelect);
}

}  // namespace

template <typename Form>
SatProgramEditor<Form>::SatProgramEditor(const Context& context, DatabaseSource source, QWidget* parent)
    : Dialog(Form::kTraits.title, parent),
      prompter_(context.prompter),
      satellite_(context.prompter, SatelliteFolder(context.folder, source)),
      form_(new Form(context)) {
    QPushButton* create = MakeCommand("newSatellite", "New", &SatProgramEditor::NewSatellite);
    QLayout* satellites = Row({satellites_, Column({create, rename_, delete_, kStretch})});
    QLayout* programs = Row({programs_, Column({newProgram_, deleteProgram_, kStretch})});
    Body().addLayout(
        Row({Group("Satellite selection", satellites), Group(Form::kTraits.listTitle, programs)}), 1);
    form_->setMinimumWidth(form_->sizeHint().width());
    Body().addWidget(form_);
    // Closing stores and writes the database, so only the close button closes.
    AddCloseButton("&Close", OnEscape::Ignore);

    // value(0) is an empty name when the folder has no satellites, and Open then opens none.
    satellite_.Open(satellite_.Folder().Satellites().value(0));
    ShowSatellite();
    ShowSortedPrograms();
}

// Close runs this: a refused value keeps the editor open on its field, where ending anyway would drop every
// change since the database was last written.
template <typename Form>
bool SatProgramEditor<Form>::Store() {
    return StoreProgram() && satellite_.Save();
}

template <typename Form>
QStringList SatProgramEditor<Form>::ProgramNames() {
    QStringList names;
    for (const Program& program : Programs())
        names << program.name.Text();
    return names;
}

// The handler is given no row: the list may have moved on by the time it runs, so ChooseSatellite
// and ChooseProgram read the current row themselves and return when it is the one already open.
template <typename Form>
QListWidget* SatProgramEditor<Form>::MakeList(const QString& name, void (SatProgramEditor::*chosen)()) {
    auto* list = Named<QListWidget>(name);
    // Queued, because a selection can't be put back while the list is still making it.
    connect(
        list, &QListWidget::currentRowChanged, this, [=, this] { (this->*chosen)(); }, Qt::QueuedConnection);
    return list;
}

template <typename Form>
QPushButton* SatProgramEditor<Form>::MakeCommand(const QString& name, const QString& text,
                                                 void (SatProgramEditor::*run)()) {
    return MakeButton(name, text, [=, this] { (this->*run)(); });
}

template <typename Form>
void SatProgramEditor<Form>::ShowSatellite() {
    // Without the blocker, refilling the list could queue ChooseSatellite for a row that the user
    // didn't choose.
    const QSignalBlocker quiet(satellites_);
    const QStringList names = satellite_.Folder().Satellites();
    SetItems(satellites_, names, names.indexOf(satellite_.Name()));
    // A database that failed to load can be deleted but not renamed: Rename writes the database in
    // memory, which is then empty.
    rename_->setEnabled(satellite_.IsEditable());
    delete_->setEnabled(!satellite_.Name().isEmpty());
    newProgram_->setEnabled(satellite_.IsEditable());
}

template <typename Form>
void SatProgramEditor<Form>::ShowSortedPrograms() {
    // Sorts the database's own vector, ignoring case, so currentProgram_ may point at another
    // program until ShowPrograms sets it.
    SortByExchange(Programs(), {}, [](const Program& program) { return program.name.Text().toLower(); });
    ShowPrograms(0);
}

// `current` must be a valid index unless there are no programs; then it is ignored and the form
// shows a blank record. Input not yet stored is lost.
template <typename Form>
void SatProgramEditor<Form>::ShowPrograms(int current) {
    const bool any = !Programs().empty();
    currentProgram_ = any ? current : -1;

    const QSignalBlocker quiet(programs_);
    SetItems(programs_, ProgramNames(), currentProgram_);
    form_->Show(any ? Programs()[current] : Program{});
    // Without a database open, what was typed would be lost without a word at the next choice.
    form_->setEnabled(satellite_.IsEditable() && (any || Form::kTraits.enabledWithoutProgram));
    // DeleteProgram relies on this, as it uses currentProgram_ as an index unchecked.
    deleteProgram_->setEnabled(any);
    if (!any && newProgram_->isEnabled())
        newProgram_->setFocus();
}

template <typename Form>
bool SatProgramEditor<Form>::StoreProgram() {
    if (currentProgram_ < 0)
        return true;
    const std::optional<Program> program = form_->Take();
    if (program) {
        Programs()[currentProgram_] = *program;
        programs_->item(currentProgram_)->setText(program->name.Text());
    }
    return program.has_value();
}

template <typename Form>
void SatProgramEditor<Form>::ChooseSatellite() {
    const QListWidgetItem* item = satellites_->currentItem();
    if (!item || item->text() == satellite_.Name())
        return;
    const QString chosen = item->text();
    if (Store()) {
        satellite_.Open(chosen);
        ShowSortedPrograms();
    }
    // Also runs after a failed Store, to put the selection back on the satellite that is still
    // open.
    ShowSatellite();
}

template <typename Form>
void SatProgramEditor<Form>::NewSatellite() {
    if (!Store() || !satellite_.Create(Form::kTraits.newSatellitePrompt))
        return;
    // Create has left an empty database, so this program gets index 0. FirstProgram may read the
    // form and so must run before ShowPrograms loads it anew.
    Programs().emplace_back(form_->FirstProgram()).name.SetBytes("Programm1");
    ShowSatellite();
    ShowPrograms(0);
}

template <typename Form>
void SatProgramEditor<Form>::RenameSatellite() {
    if (StoreProgram() && satellite_.Rename(Form::kTraits.renamePrompt))
        ShowSatellite();
}

template <typename Form>
void SatProgramEditor<Form>::DeleteSatellite() {
    const bool holdsOthers = !(satellite_.Database().*Form::kOtherPrograms).empty();
    if (!satellite_.Delete(holdsOthers ? Form::kTraits.otherProgramsWarning : ""))
        return;
    satellite_.Open(satellite_.Folder().Satellites().value(0));
    ShowSatellite();
    ShowSortedPrograms();
}

template <typename Form>
void SatProgramEditor<Form>::ChooseProgram() {
    const int chosen = programs_->currentRow();
    if (chosen < 0 || chosen == currentProgram_)
        return;
    // Putting the row back queues this method once more; it then ends at the check above, as the
    // row and currentProgram_ agree.
    if (StoreProgram())
        ShowPrograms(chosen);
    else
        programs_->setCurrentRow(currentProgram_, QItemSelectionModel::ClearAndSelect);
}

template <typename Form>
void SatProgramEditor<Form>::NewProgram() {
    if (!StoreProgram())
        return;
    const QStringList names = ProgramNames();
    if (names.size() >= Form::kTraits.maxPrograms) {
        return prompter_.Warn(
            QString("Max. %1 programs can be managed per satellite!").arg(Form::kTraits.maxPrograms),
            "Error!");
    }

    const auto objectionTo = [&](const QString& name) {
        // Compared as the code page would keep it: names that differ as typed may still be stored
        // alike.
        if (names.contains(FromCp1252(ToCp1252(name)), Qt::CaseInsensitive))
            return "The program name already exists!";
        return FitsSatelliteFile(name) ? "" : kSeparatorInText;
    };
    const TextRequest request{.prompt = Form::kTraits.newProgramPrompt,
                              .text = QString("Program%1").arg(names.size() + 1)};
    const std::optional<QString> name = AskName(prompter_, request, ProgramName::kMaxLength, objectionTo);
    if (!name)
        return;

    Program program = Form::NewProgram();
    program.name.Set(*name);
    Programs().push_back(program);
    // Sorting moves the new program, so its row is looked up afterwards, by the stored text rather
    // than the typed one.
    ShowSortedPrograms();
    ShowPrograms(static_cast<int>(ProgramNames().indexOf(program.name.Text())));
    form_->FocusFrequency();
}

template <typename Form>
void SatProgramEditor<Form>::DeleteProgram() {
    const QString name = Programs()[currentProgram_].name.Text();
    if (!prompter_.AskYesNo("Delete the program '" + name + "' ?", kDataLossCaption))
        return;
    Programs().erase(Programs().begin() + currentProgram_);
    // Deleting row 3 shows row 2; deleting row 0 shows the program that moves up into it. When the
    // list is empty, ShowPrograms turns the 0 into -1.
    ShowPrograms(std::max(currentProgram_ - 1, 0));
}

// The members are defined in this source file, so a further Form needs its instantiation here and
// the matching extern declaration in the header.
template class SatProgramEditor<AnalogProgramForm>;
template class SatProgramEditor<DigitalPacketForm>;

}  // namespace nexo
