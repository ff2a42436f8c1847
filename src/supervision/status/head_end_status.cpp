#include "supervision/status/head_end_status.h"

#include "supervision/status/status_details.h"

namespace nexo {
namespace {

static_assert(kMaxUnits == kMaxSplitters);
constexpr int kRowsPerColumn = kMaxUnits / 2;

constexpr Milliseconds kPollPeriod = 10s;
constexpr Milliseconds kPauseAfterDetails = 1s;
constexpr auto kUnitTemperatureHeading = "Temperature (Lisse / Karst / Solis)";

StatusLine Cleared() {
    return {{}, StatusLook::NoInformation};
}

}  // namespace

KopfstellenstatusDlg::KopfstellenstatusDlg(Context& context, QWidget* parent)
    : Dialog("Status of Head-End", parent),
      context_(context),
      refresh_(MakeButton("refresh", "&Refresh status of Head-End", [this] { PollHeadEndStatus(); })),
      cyclic_(MakeCheckBox("cyclic", "Refresh status every 10 seconds")),
      progress_(new ProgressLine),
      timer_(context.busy, kPollPeriod, [this] { Tick(); }) {
    QRadioButton* units =
        MakeKindButton(Kind::BaseUnits, "units", "Base units (Pikko Serie / Lisse / Karst / Solis)");
    QRadioButton* splitters = MakeKindButton(Kind::Splitters, "splitters", "SAT-ZF-Splitter (Fennas Serie)");
    QHBoxLayout* columns = Row({MakeColumn(0, "Temperature ( Lisse / Karst / Solis)"),
                                MakeColumn(kRowsPerColumn, kUnitTemperatureHeading)});
    columns->insertSpacing(1, fontMetrics().height());
    rowsGroup_ = Group("Base units", columns);

    Body().addLayout(Column({Group("Overview", Row({units, splitters})), rowsGroup_,
                             Row({refresh_, cyclic_, kStretch}), progress_}));
    // Escape and the close box close the window as Close does. Were Escape the refresh button's, it would
    // poll every unit of the head-end where the user meant to leave, and the window could not be left from
    // the keyboard.
    AddCloseButton();
    units->setChecked(true);
    ResetStatusRows();
    timer_.setParent(this);
    timer_.start();
}

QGridLayout* KopfstellenstatusDlg::MakeColumn(int firstRow, const QString& temperatureHeading) {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(fontMetrics().height() / 6);
    temperatureHeadings_.push_back(new QLabel(temperatureHeading));
    grid->addWidget(new QLabel("Status"), 0, 1);
    grid->addWidget(temperatureHeadings_.back(), 0, 2, 1, 2);
    for (int line = 1; line <= kRowsPerColumn; ++line) {
        const int index = firstRow + line - 1;
        const QString number = QString::number(index + 1);
        const auto open = [=, this] { context_.busy.WhenIdle(this, [=, this] { OpenStatusDetail(index); }); };
        const StatusRow row{
            new StatusLabel("status" + number, "Status of unit " + number, "Error!", Cleared()),
            new StatusLabel("temperature" + number, "Temperature of unit " + number, "100 °C", Cleared()),
            MakeButton("details" + number, "Details", open)};
        row.details->setAccessibleName("Details of unit " + number);
        grid->addWidget(new QLabel(number + '.'), line, 0, Qt::AlignRight);
        grid->addWidget(row.status, line, 1);
        grid->addWidget(row.temperature, line, 2);
        grid->addWidget(row.details, line, 3);
        rows_.push_back(row);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

QRadioButton* KopfstellenstatusDlg::MakeKindButton(Kind kind, const QString& name, const QString& text) {
    return MakeRadioButton(name, text,
                           [=, this] { context_.busy.WhenIdle(this, [=, this] { ShowKind(kind); }); });
}

void KopfstellenstatusDlg::ShowKind(Kind kind) {
    kind_ = kind;
    rowsGroup_->setTitle(kind == Kind::BaseUnits ? "Grundeinheiten" : "SAT-ZF-Vorverteiler");
    for (QLabel* heading : temperatureHeadings_)
        heading->setText(kind == Kind::BaseUnits ? kUnitTemperatureHeading : "Temperature");
    ResetStatusRows();
}

void KopfstellenstatusDlg::Tick() {
    timer_.stop();
    // A cyclic poll that ends early ends cyclic polling, until a detail window has been closed.
    if (!cyclic_->isChecked() || PollHeadEndStatus())
        timer_.start(kPollPeriod);
}

void KopfstellenstatusDlg::done(int result) {
    closing_ = true;
    context_.busy.WhenIdle(this, [=, this] {
        timer_.stop();
        Dialog::done(result);
    });
}

bool KopfstellenstatusDlg::PollHeadEndStatus() {
    if (context_.busy.IsActive())
        return true;  // the poll that runs goes on
    if (Count() < 1)
        return false;
    const BusyGuard guard(context_.busy, {.stillUsable = this, .waitCursor = false});
    progress_->Start(100, 100 / (2 * Count()));
    for (int index = 0; index < Count() && !closing_; ++index) {
        if (!PollRow(index) && !ReportReadError(index))
            return false;
    }
    progress_->Clear();
    return true;
}

bool KopfstellenstatusDlg::PollRow(int index) {
    progress_->Step();
    if (kind_ == Kind::BaseUnits)
        progress_->SetText(QString("Reading the status of the %1. Base unit...").arg(index + 1));
    const DeviceHealth health = kind_ == Kind::BaseUnits
                                    ? ReadUnitStatus(context_.link, index)
                                    : ReadSplitterStatus(context_.link, index, satIfSplitterStatus_[index]);
    ShowHealth(index, health);
    if (health == DeviceHealth::Unreachable)
        return false;
    progress_->Step();
    PollTemperature(index);
    return true;
}

void KopfstellenstatusDlg::PollTemperature(int index) {
    StatusLabel& label = *rows_[index].temperature;
    if (kind_ == Kind::Splitters)
        label.Show(DescribeTemperature(ReadSplitterTemperature(context_.link, index)));
    else if (ReportsTemperature(context_.project.baseUnits[index].unitType))
        label.Show(DescribeTemperature(ReadUnitTemperature(context_.link, index)));
}

void KopfstellenstatusDlg::ShowHealth(int index, DeviceHealth health) {
    const StatusRow& row = rows_[index];
    row.details->setEnabled(health == DeviceHealth::Faulty);
    switch (health) {
    case DeviceHealth::Good: return row.status->Show({"OK!", StatusLook::Good});
    case DeviceHealth::Faulty: return row.status->Show({"Error!", StatusLook::CardFault});
    case DeviceHealth::External: return row.status->Show({"n/a", StatusLook::NoInformation});
    // A unit that no longer answers must not go on showing the "OK!" of an earlier poll.
    case DeviceHealth::NoCardHeard:
    case DeviceHealth::Unreachable: return ClearStatusRow(index);
    }
}

bool KopfstellenstatusDlg::ReportReadError(int index) {
    if (closing_ || index + 1 >= Count())
        return false;
    if (context_.prompter.AskYesNo(QString("Reading error of the %1. Unit!\n\nDo continue?").arg(index + 1),
                                   "Communication error!"))
        return true;

    // The rows below won't be asked again, and must not go on vouching for their units.
    ResetStatusRows(index);
    progress_->Clear();
    return false;
}

void KopfstellenstatusDlg::ClearStatusRow(int index) {
    rows_[index].status->Show(Cleared());
    rows_[index].temperature->Show(Cleared());
    rows_[index].details->setEnabled(false);
}

void KopfstellenstatusDlg::ResetStatusRows(int first) {
    for (int index = first; index < std::ssize(rows_); ++index)
        ClearStatusRow(index);
}

void KopfstellenstatusDlg::OpenStatusDetail(int index) {
    if (closing_ || !rows_[index].details->isEnabled())
        return;  // The click had to wait for a poll, and the row has changed meanwhile.
    timer_.stop();
    if (kind_ == Kind::BaseUnits)
        KopfstellenstatusdetailDlg(context_.project, index, this).exec();
    else
        KopfstellenstatusdetailFennaDlg(context_.project, index, satIfSplitterStatus_[index], this).exec();
    refresh_->setFocus();
    timer_.start(kPauseAfterDetails);
}

int KopfstellenstatusDlg::Count() const {
    return kind_ == Kind::BaseUnits ? context_.project.UnitCount() : context_.project.SplitterCount();
}

}  // namespace nexo
