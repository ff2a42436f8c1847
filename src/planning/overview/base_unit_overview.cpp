#include "planning/overview/base_unit_overview.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/link/device_link.h"
#include "core/project/number_text.h"
#include "databases/satellites/program_lists.h"
#include "planning/overview/card_dispatcher.h"
#include "planning/overview/slot_card_types.h"
#include "planning/overview/slot_row.h"
#include "planning/overview/unit_types.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

constexpr Milliseconds kTickInterval{1000};

QString TitleOf(const ProjectData& project, int unit) {
    QString title = QString("Overview of the %1. Base-unit - [ Bus address: %2")
                        .arg(unit + 1)
                        .arg(project.AddressOf(unit));
    if (project.importedProjectActive) {
        title += project.useImportedSatDatabase ? " - Imported satellite database active!"
                                                : " - Local satellite database active!";
    }
    return title + " ]";
}

QString VersionCaption(DeviceVersion version) {
    const Bcd4 digits(version.firmware, version.second);
    return digits == Bcd4{} ? "Base-unit" : "Base-unit: Version " + BcdToAscii(digits).insert(2, '.');
}

// Without a segment no card would be compared with any other.
void EnsureOutputSegment(ProjectData& project) {
    if (!std::ranges::all_of(project.outputSegmentNames, &OutputSegmentName::IsEmpty))
        return;
    project.outputSegmentNames.front().Set("Default");
    for (auto& unit : project.outputSegmentAssignment)
        unit.fill({1, {1}});
}

}  // namespace

BaseUnitOverviewDlg::BaseUnitOverviewDlg(Context& context, QWidget* parent, OverviewActions actions)
    : Dialog({}, parent),
      context_(context),
      actions_(std::move(actions)),
      timer_(context.busy, kTickInterval, [this] { OnTimer(); }) {
    Body().addLayout(MakeUnitControls());
    Body().addWidget(MakeSlotRows(), 1);
    Body().addLayout(MakeHeadEndControls());
    AddCloseButton()->setDefault(false);  // Enter belongs to the lists.
    RestorePosition();
}

QPushButton* BaseUnitOverviewDlg::MakeActionButton(const QString& name, const QString& text,
                                                   const OverviewActions::Action& action) {
    QPushButton* button = MakeButton(name, text, [this, &action] { Run(action); });
    button->setEnabled(action != nullptr);
    return button;
}

QLayout* BaseUnitOverviewDlg::MakeUnitControls() {
    Choices models;
    for (const UnitModel& model : kUnitModels)
        models.emplace_back(model.name, model.type);
    deviceType_ = MakeCombo("deviceType", models, [this] { OnDeviceTypeChanged(); });
    deviceType_->setAccessibleName("Device Type");

    hardwareConfiguration_ =
        MakeActionButton("hardwareConfiguration", "&Hardware configuration", actions_.hardwareConfiguration);
    QPushButton* inputSettings =
        MakeButton("inputSettings", "&Input settings", [this] { OpenInputSettings(); });
    inputSettings->setEnabled(actions_.inputSettings != nullptr);
    outputSegments_ = MakeActionButton("outputSegments", "&Output segments", actions_.outputSegments);

    read_ = MakeActionButton("read", "&Read", actions_.readUnit);
    program_ = MakeActionButton("program", "&Program", actions_.programUnit);
    unitGroup_ = Group("Base unit", Row({read_, program_}));
    unitGroup_->setObjectName("baseUnit");
    return Row(
        {Group("Device Type", Row({deviceType_, hardwareConfiguration_, inputSettings, outputSegments_})),
         kStretch, unitGroup_});
}

QGroupBox* BaseUnitOverviewDlg::MakeSlotRows() {
    auto* grid = new QGridLayout;
    legend_ = MakeValueLabel(
        "legend", "?Program name? ==> The program name is not contained in the satellite database!");
    QGroupBox* group = Group("Plug-in cards", Column({grid, kStretch, legend_}));
    SlotRow::AddHeadings(*grid);
    for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
        SlotRow* row = rows_[slot] = new SlotRow(context_, programs_, slot, *grid, this);
        connect(row, &SlotRow::Edited, this, &BaseUnitOverviewDlg::ShowMissingNamesLegend);
        connect(row, &SlotRow::Edited, this, &BaseUnitOverviewDlg::OutputsChanged);
        connect(row, &SlotRow::DetailsRequested, this, [this, slot] { OpenSlotDetails(slot); });
        connect(row, &SlotRow::HintChanged, this, [this](const QString& hint) {
            statusLine_->Clear();
            statusLine_->SetText(hint);
        });
    }
    return group;
}

QLayout* BaseUnitOverviewDlg::MakeHeadEndControls() {
    readCardTypes_ = MakeActionButton("readCardTypes", "Read card &types", actions_.readCardTypes);
    programSystem_ = MakeActionButton("programSystem", "Program &System", actions_.programSystem);
    QPushButton* readSystem = MakeActionButton("readSystem", "Read Sys&tem", actions_.readSystem);
    QHBoxLayout* row = Row({Column({Row({readCardTypes_, kStretch}), statusLine_}),
                            Group("Complete Head-End", Row({readSystem, programSystem_}))});
    row->setStretch(0, 1);
    return row;
}

// A position on a screen that is gone leaves the window centred on its parent.
void BaseUnitOverviewDlg::RestorePosition() {
    const WindowStates& windows = context_.project.projectData.windows;
    const QPoint corner(windows.unitOverviewRect.left, windows.unitOverviewRect.top);
    if (windows.unitOverviewFlags.Has(WindowFlag::PositionValid) && QGuiApplication::screenAt(corner))
        move(corner);
    FitOnScreen(*this);
}

void BaseUnitOverviewDlg::ShowUnit(int unit) {
    context_.project.currentBaseUnit = unit;
    RefreshBaseUnitOverview();
    timer_.start();
}

// A refresh leaves the project's modified mark as it is. Marking the project saved here would let the
// program close, or open another project, without offering to save changes that were never saved.
void BaseUnitOverviewDlg::RefreshBaseUnitOverview() {
    ProjectData& project = context_.project;
    if (context_.settings.cardSetupFlags.Has(CardSetupFlag::OutputSegments))
        EnsureOutputSegment(project);
    BaseUnitType& unitType = project.baseUnits[Unit()].unitType;
    unitType = ModelOf(unitType).type;
    LoadUnitSatellitePrograms(context_.prompter, context_.folder, project, Unit());
    ShowRecords();
}

void BaseUnitOverviewDlg::ShowRecords() {
    FavourUsedCardTypes(context_.project, context_.settings);
    programs_ = ProgramCatalog(context_.project.satPrograms[Unit()]);
    replacementsShown_ = context_.project.replacementsActive;
    setWindowTitle(TitleOf(context_.project, Unit()));
    ShowUnitControls();
    ShowSlotRows();
    ShowMissingNamesLegend();
}

void BaseUnitOverviewDlg::ShowUnitControls() {
    const ProjectData& project = context_.project;
    const BaseUnitRecord& unit = project.baseUnits[Unit()];
    const bool reachable = !unit.IsExternal();
    const bool editable = !project.replacementsActive;

    SelectValue(deviceType_, unit.unitType);
    deviceType_->setEnabled(editable);
    hardwareConfiguration_->setEnabled(actions_.hardwareConfiguration &&
                                       ModelOf(unit.unitType).hasHardwareConfiguration);
    outputSegments_->setVisible(context_.settings.cardSetupFlags.Has(CardSetupFlag::OutputSegments));
    unitGroup_->setTitle(VersionCaption(project.baseUnitInfo[Unit()].version));
    read_->setEnabled(actions_.readUnit && reachable);
    readCardTypes_->setEnabled(actions_.readCardTypes && reachable);
    program_->setEnabled(actions_.programUnit && reachable && editable);
    programSystem_->setEnabled(actions_.programSystem && reachable && editable);
}

void BaseUnitOverviewDlg::ShowSlotRows() {
    const UnitModel& model = ModelOf(context_.project.baseUnits[Unit()].unitType);
    for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
        if (slot < SlotCount(model.type))
            rows_[slot]->Show(Unit());
        else
            rows_[slot]->Hide(!model.hasCompactOverview);
    }
}

void BaseUnitOverviewDlg::ShowMissingNamesLegend() {
    legend_->setVisible(std::ranges::any_of(rows_, &SlotRow::MissingProgramNameCount));
    FitHeight();
}

void BaseUnitOverviewDlg::FitHeight() {
    legend_->parentWidget()->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // up to the window's layout
    layout()->activate();
    resize(std::max(width(), sizeHint().width()), sizeHint().height());
    FitOnScreen(*this);
}

void BaseUnitOverviewDlg::Run(const OverviewActions::Action& action) {
    action(context_, *this);
    // Also after a run that stopped midway: the slots it reached hold what their cards reported, and rows
    // left as they were would show the plan in place of it.
    ShowRecords();
    emit OutputsChanged();
}

void BaseUnitOverviewDlg::OnDeviceTypeChanged() {
    const std::optional<BaseUnitType> type = SelectedValue<BaseUnitType>(deviceType_);
    if (!type || type == context_.project.baseUnits[Unit()].unitType)
        return;
    ChangeUnitType(context_.project, context_.prompter, Unit(), *type);
    ShowRecords();
    if (SlotCount(*type) == kSlotsPerUnit)
        std::ranges::for_each(std::span(rows_).subspan(SlotCount(BaseUnitType::Pikko)),
                              &SlotRow::LockProgramB);
    emit OutputsChanged();
}

void BaseUnitOverviewDlg::OpenInputSettings() {
    BaseUnitRecord& unit = context_.project.baseUnits[Unit()];
    const bool switchesLncPower = HasFourSatInputs(unit.unitType);
    if (switchesLncPower && unit.optionBits.Raw() == 0)
        unit.SetLncPower(false);
    const Flags<UnitOption> before = unit.optionBits;

    actions_.inputSettings(context_, *this);
    if (switchesLncPower && unit.optionBits != before) {
        context_.prompter.Show(
            {"The change of the LNC-Power will done,\n\n if the function 'Program unit' is executed!\t ",
             "Information!"});
    }
    // The input windows change the unit as they go and have no cancel: whatever the way out, the project
    // counts as changed.
    context_.project.MarkModified();
    RefreshBaseUnitOverview();
}

void BaseUnitOverviewDlg::OpenSlotDetails(int slot) {
    Run([this, slot](Context& context, BaseUnitOverviewDlg& overview) {
        if (const auto proposals = OpenCardDialog(context, {Unit(), slot}, actions_.cardWindows, &overview))
            rows_[slot]->TakeProposals(*proposals);
    });
}

void BaseUnitOverviewDlg::OnTimer() {
    ProjectData& project = context_.project;
    WindowStates& windows = project.projectData.windows;
    const QRect frame = FramedGeometry(*this);
    windows.unitOverviewFlags.SetRaw(Unit());
    windows.unitOverviewFlags.Set(WindowFlag::PositionValid);
    windows.unitOverviewRect = {frame.left(), frame.top(), frame.width(), frame.height()};

    context_.link.CountSerialIdleTick();
    if (project.replacementsActive != replacementsShown_)
        ShowRecords();
    if (!legend_->isHidden() && !std::exchange(project.missingProgramNoteShown, true)) {
        context_.prompter.Inform(
            "Some program names are missing in the satellite database!\n\nPlease select the "
            "concerned program names (?Program name?)\nnewly or update the satellite database!",
            "Information!");
    }
}

void BaseUnitOverviewDlg::done(int result) {
    timer_.stop();
    context_.link.ReleaseSerialPort();
    Dialog::done(result);
}

}  // namespace nexo
