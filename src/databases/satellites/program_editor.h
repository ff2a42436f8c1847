// The editor of the satellite databases: their satellites, and either their analogue or digital programs.
#pragma once

#include <QListWidget>

#include "databases/satellites/open_satellite.h"
#include "databases/satellites/program_forms.h"
#include "ui/dialog.h"

namespace nexo {

// Works with a Form that supplies the record type, the vector to edit, the texts and limits, and
// the methods that show, take and preset a record. What concerns a record's own fields belongs in
// the Form; choosing, storing and sorting belong here.
template <typename Form>
class SatProgramEditor : public Dialog {
public:
    SatProgramEditor(const Context& context, DatabaseSource source, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    using Program = typename Form::Program;

    // Open replaces the contents, so the current program is remembered by index and not by a
    // reference into the vector.
    std::vector<Program>& Programs() { return satellite_.Database().*Form::kPrograms; }
    QStringList ProgramNames();
    QListWidget* MakeList(const QString& name, void (SatProgramEditor::*chosen)());
    QPushButton* MakeCommand(const QString& name, const QString& text, void (SatProgramEditor::*run)());

    void ShowSatellite();
    void ShowSortedPrograms();
    void ShowPrograms(int current);
    bool StoreProgram();

    void ChooseSatellite();
    void NewSatellite();
    void RenameSatellite();
    void DeleteSatellite();
    void ChooseProgram();
    void NewProgram();
    void DeleteProgram();

    Prompter& prompter_;
    OpenSatellite satellite_;
    int currentProgram_ = -1;  // the one in the form; the list follows only once that is stored

    // These initializers run before the constructor's body, while later members are still unset,
    // so the handlers may run only after construction.
    QListWidget* satellites_ = MakeList("satellites", &SatProgramEditor::ChooseSatellite);
    QPushButton* rename_ = MakeCommand("renameSatellite", "Rename", &SatProgramEditor::RenameSatellite);
    QPushButton* delete_ = MakeCommand("deleteSatellite", "Delete", &SatProgramEditor::DeleteSatellite);
    QListWidget* programs_ = MakeList("programs", &SatProgramEditor::ChooseProgram);
    QPushButton* newProgram_ = MakeCommand("newProgram", "&New", &SatProgramEditor::NewProgram);
    QPushButton* deleteProgram_ = MakeCommand("deleteProgram", "&Delete", &SatProgramEditor::DeleteProgram);
    // Made without a parent; it becomes a child of the dialog when the constructor adds it to the
    // layout.
    Form* form_;
};

using SAT_ProgAnalogDlg = SatProgramEditor<AnalogProgramForm>;
using SAT_ProgDigitalDlg = SatProgramEditor<DigitalPacketForm>;

// Keeps including files from instantiating the class themselves; they link to the instantiations
// at the end of program_editor.cpp.
extern template class SatProgramEditor<AnalogProgramForm>;
extern template class SatProgramEditor<DigitalPacketForm>;

}  // namespace nexo
