/*
 * Lets the user choose whether the cable NIT is static, made from all transponders or taken from
 * one, and carries the settings between the widgets, the project and the bus controller.
 * ShowNitSettings loads the widgets from data_, and StoreNitSettings is the way back, which has to
 * run before anything is programmed. A change sets changed_, and only a successful Program clears
 * it. While it is set, Store offers to program a controller that can make a NIT.
 */
#include "nit/network_dialog.h"

#include <QStyle>

#include "core/exchange/output_services.h"
#include "core/project/number_text.h"
#include "databases/lcn/lcn_editor.h"
#include "nit/nit_analysis_dialog.h"
#include "nit/nit_exchange.h"
#include "remote/kobo4/kobo4_commands.h"

namespace nexo {
namespace {

// The texts name the first controller that makes a NIT, unless the project has a Kobo 4.
QString NamingController(const char* text, const ProjectData& project) {
    return QString(text).arg(project.busController.IsKobo4() ? 4 : 3);
}

QLayout* Indented(QLayout* layout) {
    layout->setContentsMargins(22, 0, 0, 0);
    return layout;
}

// Text that does not parse as a hex word leaves the field at its old value.
void StoreHex(const QLineEdit* edit, Le16& field) {
    field = ParseHexWord(edit->text()).value_or(field);
}

}  // namespace

NetzwerkDLG::NetzwerkDLG(Context& context, ProjectCommands& commands, QWidget* parent)
    : Dialog("Network (NIT)", parent), context_(context), commands_(commands) {
    // The layout has to come first: mover_ is null until LayOut makes it, and ShowNitSettings can
    // reach it through ShowMode.
    LayOut();
    AddControllerButtons();
    AddCloseButton();
    ShowNitSettings();
}

void NetzwerkDLG::LayOut() {
    auto* identity = new QGridLayout;
    identity->addWidget(replaceName_, 0, 0);
    identity->addWidget(name_, 0, 1);
    identity->addWidget(replaceId_, 1, 0);
    identity->addLayout(Row({id_, "hex", kStretch}), 1, 1);

    transponder_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QGroupBox* dynamic = Group(
        NamingController("Generate dynamic CABLE-NIT with the Kobo %1", context_.project),
        Column({all_, Indented(Row({lcn_, editLcn_, kStretch})),
                Row({one_, transponder_, "PID:", pid_, "hex", kStretch}), Indented(Row({adaptation_}))}));

    QPushButton* up = MakeButton("up", "Pos++", [this] { OnMove(-1); });
    QPushButton* down = MakeButton("down", "Pos--", [this] { OnMove(1); });
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    mover_ = Panel("mover", Row({kStretch, "Move position: ", up, down}));

    Body().addLayout(Column({identity, static_, dynamic, title_}));
    Body().addWidget(table_, 1);
    Body().addWidget(mover_);
    Body().addStretch();
    // Stays hidden when no CABLE-NIT is stored, because ShowStoredMode then doesn't call ShowMode.
    mover_->hide();
    adaptation_->setVisible(context_.project.busController.IsKobo4());
}

void NetzwerkDLG::AddControllerButtons() {
    const ProjectData& project = context_.project;
    const auto add = [&](const char* name, const char* text, Action clicked) {
        AddButton(name, NamingController(text, project), std::move(clicked))
            ->setEnabled(ControllerMakesNit());
    };
    if (project.busController.IsKobo4()) {
        add("transmit", "Transmit project on Kobo %1", [this] {
            // Stored before the question, so the settings are in the project even if the user
            // declines to transmit.
            StoreNitSettings();
            if (AskToSaveAndTransmit(context_.prompter))
                SaveAndProgram();
        });
    } else {
        add("read", "Read NIT-Configuration out of Kobo %1", [this] { OnRead(); });
        add("program", "Program NIT-Configuration in Kobo %1", [this] { Program(); });
    }
    // A diagnostic aid that is not offered to installers.
    AddButton("analyse", "Read dynamic NIT", [this] { NIT_Analyse(context_, this).exec(); })->hide();
}

bool NetzwerkDLG::ControllerMakesNit() const {
    const ProjectData& project = context_.project;
    return project.HasBusSystem() && project.busController.controllerType >= BusControllerType::Kobo3;
}

void NetzwerkDLG::ShowNitSettings() {
    // Has to run before the boxes below are set. ShowMode clears the adaptation and LCN boxes
    // outside their own modes, and would wipe the stored flags if it came later. FillStaticNitGrid
    // at the end also depends on the mode boxes.
    ShowStoredMode();
    replaceName_->setChecked(data_.nitFlags.Has(NitFlag::ReplaceNetworkName));
    replaceId_->setChecked(data_.nitFlags.Has(NitFlag::ReplaceNetworkId));
    adaptation_->setChecked(data_.nitFlags.Has(NitFlag::AdaptToHeadEnd));
    lcn_->setChecked(data_.nitFlags.Has(NitFlag::Lcn));
    name_->setText(data_.networkName.Text());
    id_->setText(FormatHex4(data_.networkId));
    pid_->setText(FormatHex4(data_.nitPid));

    ShowTransponders();
    if (BuildOutputServiceList(context_.project).empty())
        transponder_->addItem("No TP present!");
    FillStaticNitGrid();
}

// The Dynamic flag counts only if the controller can make a NIT. CableNit, Dynamic and
// OneTransponder together select one_ with such a controller, but static_ without it.
void NetzwerkDLG::ShowStoredMode() {
    const Flags<NitFlag> flags = data_.nitFlags;
    if (!flags.Has(NitFlag::CableNit)) {
        for (QCheckBox* box : {static_, all_, one_})
            box->setChecked(false);
    } else if (ControllerMakesNit() && flags.Has(NitFlag::Dynamic)) {
        ShowMode(flags.Has(NitFlag::OneTransponder) ? one_ : all_);
    } else {
        ShowMode(static_);
    }
    // Comes after ShowMode, which sets the enabled state of several of these controls itself. It
    // leaves static_ as the one mode that can be chosen.
    if (!ControllerMakesNit()) {
        for (QWidget* control : QWidgetList{one_, transponder_, pid_, all_, editLcn_, lcn_})
            control->setEnabled(false);
    }
}

void NetzwerkDLG::ShowTransponders() {
    // Entry i of the combo box has to stand for transponders_[i], since StoreNitSettings uses the
    // combo's index to look up the source.
    transponders_ = BuildTransponderList(context_.project);
    QStringList names;
    for (const TransponderRecord& transponder : transponders_)
        names << transponder.name.Text();
    Fill(transponder_, Numbered(names));
    const auto stored = std::ranges::find_if(transponders_, [this](const TransponderRecord& transponder) {
        return SameBytes(transponder.source, data_.nitTransponder);
    });
    // Falls back to the first entry when the stored source is no longer among the project's
    // transponders.
    SelectValue(transponder_, stored == transponders_.end() ? 0 : stored - transponders_.begin());
}

// Makes the three mode boxes exclude each other and adjusts the controls that depend on them.
// `mode` has to be static_, all_ or one_.
void NetzwerkDLG::ShowMode(const QCheckBox* mode) {
    for (QCheckBox* box : {static_, all_, one_})
        box->setChecked(box == mode);
    const bool takenOver = mode == one_;
    for (QWidget* control : QWidgetList{adaptation_, transponder_, pid_})
        control->setEnabled(takenOver);
    lcn_->setEnabled(mode == all_);
    editLcn_->setEnabled(mode == all_);
    // These two boxes lose their check when their mode is left, and don't get it back on return.
    // With LCN checked under all_, a change to static_ and back to all_ leaves LCN unchecked.
    adaptation_->setChecked(adaptation_->isChecked() && takenOver);
    lcn_->setChecked(lcn_->isChecked() && mode == all_);
    title_->setText(takenOver ? "The CABLE-NIT is received of the indicated PID!"
                              : "Overview of the CABLE-NIT:");
    // In the one-transponder mode the NIT is received ready-made, so there are no rows to show or
    // to move.
    table_->setVisible(!takenOver);
    mover_->setVisible(!takenOver);
}

void NetzwerkDLG::FillStaticNitGrid() {
    // Filters a copy, so the project's own list keeps the cards with COFDM output that the static
    // view drops.
    std::vector<OutputServiceEntry> services = context_.project.outputServices;
    if (static_->isChecked())
        std::erase_if(services, [](const auto& service) { return HasCofdmOutput(service.cardType); });
    table_->ShowServices(std::move(services));
}

// The counterpart of ShowStoredMode. With one_ checked it sets CableNit, Dynamic and
// OneTransponder; with static_ checked, CableNit alone of these three; with no mode checked, none
// of them.
Flags<NitFlag> NetzwerkDLG::ChosenFlags() const {
    const bool dynamic = all_->isChecked() || one_->isChecked();
    Flags<NitFlag> flags;
    flags.Set(NitFlag::CableNit, dynamic || static_->isChecked());
    flags.Set(NitFlag::ReplaceNetworkId, replaceId_->isChecked());
    flags.Set(NitFlag::ReplaceNetworkName, replaceName_->isChecked());
    flags.Set(NitFlag::Dynamic, dynamic);
    flags.Set(NitFlag::OneTransponder, one_->isChecked());
    flags.Set(NitFlag::AdaptToHeadEnd, adaptation_->isChecked());
    flags.Set(NitFlag::Lcn, lcn_->isChecked());
    return flags;
}

void NetzwerkDLG::StoreNitSettings() {
    StoreHex(id_, data_.networkId);
    StoreHex(pid_, data_.nitPid);
    data_.networkName.Set(name_->text());
    data_.nitFlags = ChosenFlags();
    // The check against transponders_ matters when that list is empty: the combo box can then hold
    // the "No TP present!" entry at index 0, which has no source. The stored transponder is kept
    // in that case.
    if (const int index = transponder_->currentIndex(); index >= 0 && index < std::ssize(transponders_))
        data_.nitTransponder = transponders_[index].source;
    StoreStaticNit(data_, table_->Services());
}

bool NetzwerkDLG::Store() {
    // Comes before the question, so answering no still keeps the settings in the project.
    StoreNitSettings();

    const QString question = QString(
                                 "The current NIT-configuration was programmed not yet in the Kobo %1!\n\n"
                                 "Program NIT-configuration now in the Kobo %1?")
                                 .arg(KoboNumber(context_.project));
    if (changed_ && ControllerMakesNit() && context_.prompter.AskYesNo(question, "Information!")) {
        SaveAndProgram();
        // Returned whether or not programming worked. After a success changed_ is false, so the
        // next call doesn't ask again; after a failure it does.
        return false;
    }
    if (staticChosen_) {
        context_.prompter.Show(
            {"Please use now the function 'Program System' to\n\n"
             "update the NIT configuratuion of all plug-in cards!",
             "Information!"});
    }
    return true;
}

void NetzwerkDLG::OnModeClicked(const QCheckBox* mode) {
    changed_ = true;
    staticChosen_ = staticChosen_ || mode == static_;
    // A click that unchecks the box leaves no mode checked, which ChosenFlags stores as no
    // CABLE-NIT.
    if (mode->isChecked())
        ShowMode(mode);
    // Has to follow ShowMode: after a click on all_, static_ is still checked until ShowMode
    // clears it, and the grid would be filtered as static. With one_ the table is hidden and needs
    // no refill.
    if (mode != one_)
        FillStaticNitGrid();
}

void NetzwerkDLG::OnTransponderSelected() {
    StoreNitSettings();
    // Picking a transponder also selects the mode that takes the NIT from it.
    ShowMode(one_);
    changed_ = true;
}

void NetzwerkDLG::OnMove(int step) {
    // A move that the table refuses doesn't count as a change.
    if (table_->MoveStaticNitRow(step))
        changed_ = true;
}

void NetzwerkDLG::OnLcnEditing() {
    if (context_.project.IsUntitled())
        context_.prompter.Inform("Please save project file first!", "Information");
    else if (LCN_Dlg(context_, this).exec() == Accepted)
        changed_ = true;
}

void NetzwerkDLG::OnRead() {
    const BusyGuard guard(context_.busy);
    if (ReadNitConfiguration(context_.link))
        ShowNitSettings();
}

bool NetzwerkDLG::Program() {
    // ProgramNitConfiguration works from the project and knows nothing of the widgets, so their
    // contents have to be stored first.
    StoreNitSettings();
    const BusyGuard guard(context_.busy);
    if (!ProgramNitConfiguration(context_.link))
        return false;
    // Not reached after a failure, so Store goes on offering to program.
    changed_ = false;
    return true;
}

void NetzwerkDLG::SaveAndProgram() {
    // Both callers run StoreNitSettings beforehand, so the project is already up to date when
    // SaveThenTransmit starts. The Program step stores the widgets once more.
    SaveThenTransmit(context_, commands_, [this] { return Program(); });
}

}  // namespace nexo
