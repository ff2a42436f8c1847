// How the head-end's cable NIT is made, and the way of these settings to and from the bus controller.
#pragma once

#include "nit/nit_lists.h"
#include "nit/nit_table.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/project_commands.h"

namespace nexo {

// Works directly on the open project: data_ refers to its record, so whatever is stored takes
// effect there at once, with no copy to discard. Many members are initialised from earlier ones,
// so their order matters.
class NetzwerkDLG : public Dialog {
public:
    NetzwerkDLG(Context& context, ProjectCommands& commands, QWidget* parent = nullptr);

private:
    bool Store() override;

    void LayOut();
    void AddControllerButtons();
    bool ControllerMakesNit() const;

    void ShowNitSettings();
    void ShowStoredMode();
    void ShowTransponders();
    // Expects one of the three mode boxes: static_, all_ or one_.
    void ShowMode(const QCheckBox* mode);
    void FillStaticNitGrid();
    Flags<NitFlag> ChosenFlags() const;
    void StoreNitSettings();

    void OnModeClicked(const QCheckBox* mode);
    void OnTransponderSelected();
    void OnMove(int step);
    void OnLcnEditing();
    void OnRead();
    bool Program();
    void SaveAndProgram();

    Context& context_;
    ProjectCommands& commands_;
    // Has to stand after context_, from which it is initialised, and before name_, which uses it.
    ProjectDataRecord& data_ = context_.project.projectData;
    // In the order of the entries of transponder_.
    std::vector<TransponderRecord> transponders_;
    bool changed_ = false;  // since the controller was last programmed
    // Set by a click on static_ and not cleared again; makes Store remind the user of 'Program
    // System'.
    bool staticChosen_ = false;

    // Declared before the widgets because their initialisers take it; further down, they would be
    // given an Action not yet constructed.
    const Action noteChange_ = [this] { changed_ = true; };
    QCheckBox* replaceName_ = MakeCheckBox("replaceName", "Replace network name:");
    QLineEdit* name_ = MakeEdit("networkName", data_.networkName.kMaxLength, noteChange_);
    QCheckBox* replaceId_ = MakeCheckBox("replaceId", "Replace network-ID:");
    // Four hex digits are exactly what a 16-bit ID can hold.
    QLineEdit* id_ = MakeEdit("networkId", 4, noteChange_);
    // The lambda reads static_ only when clicked, by which time the pointer has been set.
    QCheckBox* static_ =
        MakeCheckBox("static", "Generate CABLE-NIT statically", [this] { OnModeClicked(static_); });
    QCheckBox* all_ = MakeCheckBox("allTransponders", "Generate CABLE-NIT from all transponders",
                                   [this] { OnModeClicked(all_); });
    QCheckBox* one_ = MakeCheckBox(
        "oneTransponder", "Transfer CABLE-NIT from this transponder:", [this] { OnModeClicked(one_); });
    QComboBox* transponder_ = MakeCombo("transponder", {}, [this] { OnTransponderSelected(); });
    QLineEdit* pid_ = MakeEdit("pid", 4, noteChange_);
    QCheckBox* adaptation_ = MakeCheckBox("adaptation", "incl. adaptation to the Head-End configuration");
    QCheckBox* lcn_ = MakeCheckBox("lcn", "incl. LCN-Information", noteChange_);
    QPushButton* editLcn_ = MakeButton("editLcn", "LCN-Editing", [this] { OnLcnEditing(); });
    QLabel* title_ = MakeValueLabel("title", "NIT-Overview for static NIT:");
    NitTable* table_ = new NitTable;
    // Made by LayOut; null until then.
    QWidget* mover_ = nullptr;
};

}  // namespace nexo
