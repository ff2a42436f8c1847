#include "hardware/multiswitch_dialog.h"

#include <QGridLayout>

#include "core/link/unit_commands.h"

namespace nexo {

DiseqcDlg::DiseqcDlg(Context& context, int unit, int box, QWidget* parent)
    : Dialog("Control of multiswitches", parent),
      context_(context),
      unit_(unit),
      settings_(context.project.baseUnits[unit].multiswitch.box[box].settings),
      diseqc_(MakeCheckBox("diseqc", "DiSEqC 2.0", [this] {
          settings_.usesDiseqc = diseqc_->isChecked();
          EnableSystemLists();
      })) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Voltage / 22 kHz"), 0, 1);
    grid->addWidget(new QLabel("System"), 0, 2);
    const int inputs = std::ssize(settings_.inputCodes);
    for (int line = 1; line <= inputs; ++line) {
        Flags<MultiswitchInput>& code = settings_.inputCodes[line - 1];
        QComboBox* supply = MakeCombo(QString("supply%1").arg(line),
                                      {{"18 V ", 1}, {"18 V / 22kHz", 3}, {"14 V ", 0}, {"14 V / 22kHz", 2}});
        QComboBox* system = systems_.emplace_back(
            MakeCombo(QString("system%1").arg(line), Numbered({"Satellite A", "Satellite B"})));
        grid->addWidget(
            new QLabel(box == 0 ? QString("Extern %1:").arg(line) : QString("Extern%1:").arg(inputs + line)),
            line, 0);
        grid->addWidget(bindings_.Bind(supply, code, MultiswitchInput::Supply), line, 1);
        grid->addWidget(bindings_.Bind(system, code, MultiswitchInput::SatelliteB), line, 2);
    }
    Body().addWidget(
        Group("Features of the multiswitch", Column({bindings_.Bind(diseqc_, settings_.usesDiseqc)})));
    Body().addWidget(Group("Switching functions of the inputs", grid));

    AddButton("read", "&Read Box", [this] { ReadMultiswitchBox(); });
    AddButton("program", "&Program Box", [this] { ProgramMultiswitchBox(); });
    AddCloseButton();
    ShowMultiswitchRecord();
}

bool DiseqcDlg::Store() {
    settings_.usesDiseqc = diseqc_->isChecked();
    settings_.inputCodes = {};  // The bits that no list stands for become 0.
    return bindings_.Store();
}

void DiseqcDlg::ShowMultiswitchRecord() {
    bindings_.Load();
    EnableSystemLists();
}

void DiseqcDlg::EnableSystemLists() {
    for (QComboBox* system : systems_)
        system->setEnabled(diseqc_->isChecked());
}

void DiseqcDlg::ReadMultiswitchBox() {
    const BusyGuard guard(context_.busy);
    std::ignore = ReadDiseqcSettings(context_.link, BusDevice::Unit(context_.project, unit_), settings_);
    ShowMultiswitchRecord();
}

void DiseqcDlg::ProgramMultiswitchBox() {
    const BusyGuard guard(context_.busy);
    Store();
    std::ignore = WriteDiseqcSettings(context_.link, BusDevice::Unit(context_.project, unit_), settings_);
}

}  // namespace nexo
