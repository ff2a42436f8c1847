#include "hardware/unit_configuration_dialog.h"

#include "hardware/bus_addresses.h"
#include "hardware/unit_settings.h"

namespace nexo {
namespace {

std::optional<BusAddress> ParseUnitAddress(Prompter& prompter, const QString& text) {
    return ParseNewAddress(prompter, BusDeviceKind::BaseUnit, text,
                           "The new bus address is invalid!\n\n Valid address range: 1-20, 241 !");
}

}  // namespace

BaseUnitConfiguration::BaseUnitConfiguration(Context& context, int unit, QWidget* parent)
    : Dialog(QString("Hardware configuration of the %1. Base-Unit").arg(unit + 1), parent),
      context_(context),
      unit_(unit),
      record_(context.project.baseUnits[unit]),
      programChanges_(AddButton("programChanges", kProgramChangesText, [this] { OnProgramChangesNow(); })) {
    ApplyUnitTypeRestrictions(record_);
    QGroupBox* address = MakeAddressGroup();  // Bound first, so that a refused address stores nothing.
    Body().addLayout(Column({MakeSettingsGroup(), MakePowerSupplyGroup(), address}));
    programChanges_->hide();
    AddCloseButton();
    bindings_.Load();
}

QGroupBox* BaseUnitConfiguration::MakeSettingsGroup() {
    QLineEdit* description =
        MakeEdit("description", BaseUnitRecord::kMaxDescriptionLength, [this] { OnSettingChanged(); });
    QVBoxLayout* column = Column({Group("Description of the base-unit (max. 16 characters)",
                                        Column({bindings_.Bind(description, record_.description)}))});
    if (record_.unitType != BaseUnitType::Solis)
        AddOptionGroups(*column);
    return Group("These parameter are read / programmed by the system functions", column);
}

void BaseUnitConfiguration::AddOptionGroups(QVBoxLayout& column) {
    const Action changed = [this] { OnSettingChanged(); };
    const bool lisse = record_.unitType == BaseUnitType::Lisse;
    const QString model = lisse ? "Lisse" : "Karst";

    QCheckBox* installed = MakeCheckBox("switchInstalled", "installed");
    connect(installed, &QCheckBox::clicked, this, &BaseUnitConfiguration::OnSwitchInstalled);
    installed->setEnabled(MayHaveSatInputSwitch(record_.unitType));
    column.addWidget(
        Group("SAT-Input switch (Orrin)",
              Column({bindings_.Bind(installed, record_.configBits, UnitConfig::NoSatInputSwitch, true)})));

    QGroupBox* supply = Group(QString("Remote supply power (12V) / required %1: > 13.xx").arg(model),
                              Row({
                                  bindings_.Bind(MakeCheckBox("supplyLnc", "LNC-Inputs", changed),
                                                 record_.optionBits, UnitOption::SupplyLncInputs),
                                  lisse ? nullptr
                                        : bindings_.Bind(MakeCheckBox("supplyRf", "RF-Output", changed),
                                                         record_.optionBits, UnitOption::SupplyRfOutput),
                              }));
    supply->setEnabled(!record_.IsExternal());
    column.addWidget(supply);

    QComboBox* fan = MakeCombo("fan", Numbered({" temperature controlled", " constant"}), changed);
    column.addWidget(Group(QString("Fan speed / required %1: > xx.34").arg(model),
                           Column({bindings_.Bind(fan, record_.optionBits, UnitOption::ConstantFanSpeed)})));
}

QGroupBox* BaseUnitConfiguration::MakePowerSupplyGroup() {
    constexpr auto kTitle = "Power supply configuration";
    QRadioButton* one = MakeRadioButton("oneSupply", "1 Power supply");
    one->setEnabled(false);
    if (record_.unitType == BaseUnitType::Lisse || record_.unitType == BaseUnitType::Solis) {
        one->setChecked(true);
        return Group(kTitle, Column({one}));
    }

    // The project doesn't hold this setting, so it can be changed only after it was read.
    QRadioButton* two = MakeRadioButton("twoSupplies", "2 Power supplies");
    QPushButton* program = MakeButton("programSupplies", "&Program configuration", [this, two] {
        const BusyGuard guard(context_.busy);
        ProgramPowerSupplyConfiguration(context_.link, unit_, two->isChecked());
    });
    QPushButton* read = MakeButton("readSupplies", "&Read configuration", [=, this] {
        const BusyGuard guard(context_.busy);
        if (const std::optional<bool> hasTwo = ReadPowerSupplyConfiguration(context_.link, unit_)) {
            (*hasTwo ? two : one)->setChecked(true);
            for (QWidget* control : QWidgetList{one, two, program})
                control->setEnabled(true);
        }
    });
    two->setEnabled(false);
    program->setEnabled(false);
    read->setEnabled(!record_.IsExternal());
    return Group(kTitle, Row({Column({one, two}), Column({read, program})}));
}

QGroupBox* BaseUnitConfiguration::MakeAddressGroup() {
    BusAddress& stored = context_.project.projectData.busAddress[unit_];
    bindings_.AddEdit(
        address_, [&stored] { return QString::number(stored); },
        [this, &stored](const QString& text) {
            const std::optional<BusAddress> address = ParseUnitAddress(context_.prompter, text);
            stored = address.value_or(stored);
            return address.has_value();
        });
    QPushButton* readUnknown = MakeButton("readUnknown", "&Read unknown bus address", [this] {
        const BusyGuard guard(context_.busy);
        ReadUnknownBusAddress(context_.link, "Only one device may be connected!",
                              "The bus address of the connected device: '%1'");
    });
    QPushButton* program =
        MakeButton("programAddress", "&Program bus address", [this] { OnProgramBusAddress(); });

    QGroupBox* group = Group("Bus address of the base-unit (valid: 1-20, 241)",
                             Row({Form({{"Bus address:", address_}}), Column({readUnknown, program})}));
    group->setEnabled(!record_.IsExternal());
    return group;
}

bool BaseUnitConfiguration::Store() {
    if (!bindings_.Store())
        return false;
    KeepOnlyOptionsOfType(record_);
    return true;
}

void BaseUnitConfiguration::OnSwitchInstalled(bool installed) {
    record_.configBits.Set(UnitConfig::NoSatInputSwitch, !installed);
    OnSettingChanged();
}

void BaseUnitConfiguration::OnSettingChanged() {
    if (record_.IsExternal())
        return;
    programChanges_->show();
    context_.project.remoteSupplyPending = true;
}

void BaseUnitConfiguration::OnProgramChangesNow() {
    if (!Store())
        return;
    const BusyGuard guard(context_.busy);
    if (ProgramUnitSettings(context_.link, unit_))
        programChanges_->hide();
    bindings_.Load();  // A unit with old firmware refuses the remote supply.
}

void BaseUnitConfiguration::OnProgramBusAddress() {
    const std::optional<BusAddress> address = ParseUnitAddress(context_.prompter, address_->text());
    if (!address)
        return address_->setFocus();
    if (!context_.prompter.AskOkCancel("Only one base unit may be connected!", "Read bus address",
                                       Icon::Information))
        return;
    const BusyGuard guard(context_.busy);
    ProgramBusAddress(context_.link, std::nullopt, *address);
}

}  // namespace nexo
