#include "hardware/sat_input_dialogs.h"

#include <QGridLayout>

#include <ranges>

#include "hardware/multiswitch_dialog.h"
#include "hardware/unit_settings.h"

namespace nexo {
namespace {

constexpr int kFiveSlotInputs = 12;
constexpr int kOneSlotInputs = 2;

// Input numbers. The SAT-input switch covers 8 to 10, and passes 15 and 16 on only in its extended mode.
constexpr std::array kCoveredBySwitch{8, 9, 10};
constexpr std::array kExtendedModeInputs{15, 16};
constexpr int kFirstSwitchInput = 11;

constexpr bool HasNoSwitchSlotInputs(BaseUnitType type) {
    return type == BaseUnitType::Lisse || type == BaseUnitType::External;
}

bool RefuseLnc(Prompter& prompter, const QString& subject) {
    prompter.Show({subject + " is invalid!\n\nValid inputs: 1000 bis 13000 MHz", "Invalid input!"});
    return false;
}

QCheckBox* MakeShownBox(const QString& name, const QString& text, bool checked) {
    QCheckBox* box = MakeCheckBox(name, text);
    box->setChecked(checked);
    box->setEnabled(false);
    return box;
}

}  // namespace

SAT_EingangDlg::SAT_EingangDlg(Context& context, int unit, QWidget* parent)
    : Dialog("Input settings", parent),
      context_(context),
      unit_(unit),
      record_(context.project.baseUnits[unit]) {
    const bool twin = record_.unitType == BaseUnitType::Duett;
    const QStringList satellites = ListSatellites(context);
    std::ranges::fill(std::span(record_.satInput).subspan(kFiveSlotInputs), SatInputRecord{});

    QRadioButton* lncPowerOff = MakeRadioButton("lncPowerOff", "off");
    QGroupBox* lncPower = Group(twin ? "LNC-Power for 1-A" : "LNC-Power", Column({lncPowerOn_, lncPowerOff}));
    (record_.IsLncPowerOff() ? lncPowerOff : lncPowerOn_)->setChecked(true);
    QHBoxLayout* own =
        Row({MakeRows(twin ? QStringList{"1-A:", "2-A:"} : QStringList{"X:", "Y:"}, satellites), lncPower});
    Body().addWidget(
        Group(twin ? "Feeding of the SAT-Inputs 1-A / 2-A" : "Feeding of the SAT-Inputs X / Y", own));

    QStringList labels{"1-B:", "2-B:"};
    QWidget* options = new QWidget;
    if (!twin) {
        labels.clear();
        for (int number = 1; std::ssize(rows_) + number <= kFiveSlotInputs; ++number)
            labels << QString("Extern %1:").arg(number);
        options->setLayout(Column({MakeMultiswitchGroup(0, "Options for Extern 1-5"),
                                   MakeMultiswitchGroup(1, "Options for Extern 6-10")}));
        options->layout()->setContentsMargins({});
    }
    Body().addWidget(Group("Feeding of the external inputs", Row({MakeRows(labels, satellites), options})));

    // The lists of both groups line up.
    const int width = std::max(lncPower->sizeHint().width(), options->sizeHint().width());
    lncPower->setFixedWidth(width);
    options->setFixedWidth(width);
    // The window has nothing to cancel: Escape and the close box close it as Close does, storing, rather
    // than open the control of multiswitch A.
    AddCloseButton("&Close", OnEscape::Store);
}

QGridLayout* SAT_EingangDlg::MakeRows(const QStringList& labels, const QStringList& satellites) {
    auto* grid = new QGridLayout;
    SatInputRow::AddHeadings(*grid);
    for (int line = 1; const QString& label : labels) {
        SatInputRow& row = rows_.emplace_back(QString::number(rows_.size() + 1), satellites);
        row.AddTo(*grid, line++, label);
        row.ShowInput(record_.satInput[rows_.size() - 1]);
    }
    return grid;
}

QGroupBox* SAT_EingangDlg::MakeMultiswitchGroup(int box, const QString& title) {
    const QString letter = box == 0 ? "A" : "B";
    Byte& installed = record_.multiswitch.box[box].installed;
    QPushButton* control =
        MakeButton("multiswitch" + letter, "Definition and programming\nof the switching functions",
                   [this, box] { DiseqcDlg(context_, unit_, box, this).exec(); });
    QCheckBox* present = MakeCheckBox("installed" + letter, "Multiswitch control \ninstalled");
    connect(present, &QCheckBox::clicked, control, [control, &installed](bool checked) {
        installed = checked;
        control->setEnabled(checked);
    });
    present->setChecked(installed);
    control->setEnabled(installed);
    return Group(title, Column({present, control}));
}

bool SAT_EingangDlg::Store() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].StoreInput(record_.satInput[i]))
            return RefuseLnc(context_.prompter, "On entered LNC-Frequency");
    }
    record_.SetLncPower(lncPowerOn_->isChecked());
    return true;
}

SAT_EingangKarstDlg::SAT_EingangKarstDlg(Context& context, int unit, QWidget* parent)
    : Dialog("Input settings", parent),
      context_(context),
      unit_(unit),
      record_(context.project.baseUnits[unit]),
      programChanges_(AddButton("programChanges", kProgramChangesText, [this] { OnProgramChangesNow(); })) {
    auto* hint = new QLabel("These parameters are\nread / programmed\nby the system functions.");
    if (record_.unitType == BaseUnitType::Solis) {
        Body().addLayout(Row({MakeInputGroup(kOneSlotInputs), hint}));
    } else {
        ApplyUnitTypeRestrictions(record_);
        Body().addLayout(Row({MakeInputGroup(kSatInputsPerUnit),
                              Column({MakeSwitchGroup(), MakeSupplyGroup(), hint, kStretch})}));
        ApplySwitchMode();
    }
    programChanges_->hide();
    // The window has nothing to cancel: Escape and the close box close it as Close does, storing. Neither
    // may program the unit's changes, which only the button of that name does.
    AddCloseButton("&Close", OnEscape::Store);
}

QGroupBox* SAT_EingangKarstDlg::MakeInputGroup(int count) {
    const QStringList satellites = ListSatellites(context_);
    const bool hasSwitch =
        count == kSatInputsPerUnit && !record_.configBits.Has(UnitConfig::NoSatInputSwitch);
    auto* grid = new QGridLayout;
    SatInputRow::AddHeadings(*grid);
    grid->setColumnMinimumWidth(0, 0);
    for (int number = 1, line = 1; number <= count; ++number) {
        if (hasSwitch && number == kFirstSwitchInput) {
            switchInfo_ = MakeValueLabel("switchInfo");
            grid->addWidget(Group("Inputs of the SAT-Input switch", Column({switchInfo_})), line++, 0, 1, -1);
        }
        SatInputRow& row =
            rows_.emplace_back(QString::number(number), satellites, [this] { MarkInputsChanged(); });
        row.AddTo(*grid, line++, QString("%1:").arg(number));
        row.ShowInput(record_.satInput[number - 1], SatInputRow::OddLncText::Replace);
        if (hasSwitch && std::ranges::count(kCoveredBySwitch, number) > 0)
            row.Hide();
    }
    return Group("Feeding of the inputs", grid);
}

QGroupBox* SAT_EingangKarstDlg::MakeSwitchGroup() {
    const bool installed = !record_.configBits.Has(UnitConfig::NoSatInputSwitch);
    switchMode_ = MakeCombo("switchMode", Numbered({"standard", "extended"}), [this] {
        record_.configBits.Set(UnitConfig::ExtendedSwitchMode, SelectedValue(switchMode_) == 1);
        ApplySwitchMode();
        MarkInputsChanged();
    });
    switchMode_->setEnabled(installed);
    return Group("SAT-Input switch (Orrin)", Column({MakeShownBox("switchInstalled", "installed", installed),
                                                     Form({{"Mode:", switchMode_}})}));
}

QGroupBox* SAT_EingangKarstDlg::MakeSupplyGroup() {
    const bool lisse = record_.unitType == BaseUnitType::Lisse;
    const bool allInputs = record_.configBits.Has(UnitConfig::NoSatInputSwitch);
    QVBoxLayout* column = Column({});
    if (!record_.IsExternal())
        column->addWidget(
            new QLabel(lisse ? "required Lisse-Version: > 13.xx" : "required Karst-Version: > 13.xx"));
    column->addWidget(MakeShownBox("supplyLnc", allInputs ? "LNC-Inputs" : "LNC-Inputs (11,13,15,16)",
                                   record_.optionBits.Has(UnitOption::SupplyLncInputs)));
    if (!lisse)
        column->addWidget(
            MakeShownBox("supplyRf", "RF-Output", record_.optionBits.Has(UnitOption::SupplyRfOutput)));
    column->addWidget(new QLabel("(see Hardware configuration)"));
    return Group("Remote supply powering (12V)", column);
}

void SAT_EingangKarstDlg::ApplySwitchMode() {
    if (!switchInfo_) {
        // Without a switch the Lisse and the external unit show inputs 9 and 10 without their lists, and
        // inputs 15 and 16 disabled. They keep what they show and are stored as the others.
        if (HasNoSwitchSlotInputs(record_.unitType)) {
            for (const int number : kCoveredBySwitch | std::views::drop(1))
                rows_[number - 1].HideLists();
            for (const int number : kExtendedModeInputs)
                rows_[number - 1].SetEnabled(false);
        }
        return;
    }
    const bool extended = record_.configBits.Has(UnitConfig::ExtendedSwitchMode);
    SelectValue(switchMode_, extended);
    for (const int number : kExtendedModeInputs)
        rows_[number - 1].SetEnabled(extended);
    switchInfo_->setText(
        extended
            ? "Plug-in cards 1+2 can access inputs 11+12 and 15+16.\nPlug-in cards 3 to 8 can access inputs "
              "11+12+13+14."
            : "Inputs 11+12+13+14 are distributed to all plug-in cards.\nInputs 15+16 are not distributed.");
}

// An external unit can't be programmed: offering to, the button would promise an exchange that never comes.
void SAT_EingangKarstDlg::MarkInputsChanged() {
    programChanges_->setVisible(!record_.IsExternal());
    context_.project.remoteSupplyPending = true;
}

bool SAT_EingangKarstDlg::Store() {
    KeepOnlyOptionsOfType(record_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].StoreInput(record_.satInput[i]))
            return RefuseLnc(context_.prompter,
                             QString("The entered LNC-Frequency of the %1. input").arg(i + 1));
    }
    return true;
}

void SAT_EingangKarstDlg::OnProgramChangesNow() {
    if (!Store())
        return;
    const BusyGuard guard(context_.busy);
    if (ProgramUnitSettings(context_.link, unit_))
        programChanges_->hide();
}

void OpenInputSettings(Context& context, int unit, QWidget* parent) {
    if (HasFourSatInputs(context.project.baseUnits[unit].unitType))
        SAT_EingangDlg(context, unit, parent).exec();
    else
        SAT_EingangKarstDlg(context, unit, parent).exec();
}

}  // namespace nexo
