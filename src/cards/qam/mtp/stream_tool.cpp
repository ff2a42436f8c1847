#include "cards/qam/mtp/stream_tool.h"

#include "core/exchange/card_checks.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/link/card_commands.h"
#include "core/link/password_gate.h"
#include "core/project/number_text.h"
#include "supervision/logbook/logbook_dialog.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

using mtp::FilterTree;

constexpr std::uint16_t kNoRemapping = 0xFFFF;
constexpr int kPollsSkippedAfterRestart = 2;

// Shows the status texts of one action, and empties the label afterwards.
class StatusText : public Progress {
public:
    explicit StatusText(QLabel* label, const QString& text = {}) : label_(label) { label_->setText(text); }
    ~StatusText() override { label_->clear(); }
    Q_DISABLE_COPY_MOVE(StatusText)

protected:
    void Changed() override { label_->setText(Text()); }

private:
    QLabel* label_;
};

std::vector<FilteredService> FilteredServices(const mtp::ServiceList& services) {
    std::vector<FilteredService> filtered;
    for (const mtp::StreamServiceEntry& service : services) {
        filtered.push_back({.dropped = service.ticked});
        for (const mtp::StreamComponentEntry& component : service.components)
            filtered.back().pids.push_back(component.pid);
    }
    return filtered;
}

}  // namespace

Karte_D_Twin4_SI::Karte_D_Twin4_SI(Context& context, SlotId slot, QWidget* parent)
    : Dialog("MTP-Function", parent),
      context_(context),
      slot_(slot),
      filters_(context.project.Card(slot).As<MtpView>()),
      dropTree_(new FilterTree("dropTree", Qt::red)),
      passTree_(new FilterTree("passTree", QColor(0x00, 0xB0, 0x50))),
      lastUsedTree_(dropTree_),
      serviceView_(MakeRadioButton("serviceView", "Service view", [this] { OnViewChosen(); })),
      siProcessing_(MakeCheckBox("siProcessing", "SI-Processing", [this] { OnSiProcessing(); })),
      newInformationNote_(MakeHeading("Es liegen neue Serviceinformationen vor!")),
      dataRates_(new mtp::DataRateBox(context, slot)),
      status_(MakeValueLabel("status")),
      pollTimer_(context.busy, 10s, [this] { PollCard(); }) {
    LayOut();
    serviceView_->setChecked(true);
    siProcessing_->setChecked(!filters_.flags.Has(MtpFlag::SiProcessingOff));
    newInformationNote_->setObjectName("newInformation");
    newInformationNote_->SetTextColor(Qt::red);
    newInformationNote_->hide();

    for (const FilterTree* tree : {dropTree_, passTree_})
        connect(tree, &FilterTree::Used, this, [this, tree] { lastUsedTree_ = tree; });
    connect(dropTree_, &FilterTree::Ticked, this, [this](int row, bool ticked) {
        if (ShowsServices())
            TickService(row, ticked);
        else
            TickPid(lists_.usefulPids, row, ticked);
    });
    // The filters count as changed by ticks of services and of the Barker channel's PIDs alone.
    connect(passTree_, &FilterTree::Ticked, this, [this](int row, bool ticked) {
        changed_ = changed_ || lists_.barkerPids[row].ticked != ticked;
        TickPid(lists_.barkerPids, row, ticked);
    });
    connect(passTree_, &QTreeWidget::itemDoubleClicked, this, &Karte_D_Twin4_SI::OnPidRemapping);
    connect(dataRates_, &mtp::DataRateBox::MeasurementDue, this, &Karte_D_Twin4_SI::OnMeasurementDue);
}

void Karte_D_Twin4_SI::PollCard() {
    if (pollsToSkip_ > 0) {
        --pollsToSkip_;
        return;
    }
    const BusyGuard guard(context_.busy, {.waitCursor = false});
    if (!mtp::PollStreamStatus(context_.link, slot_))
        return;
    if (acknowledgePending_) {
        acknowledgePending_ = !mtp::AcknowledgeNewServices(context_.link, slot_);
        return;
    }
    newInformation_ = true;
    newInformationNote_->setVisible(ShowsServices());
}

bool Karte_D_Twin4_SI::Store() {
    StoreTreeFilters();
    return true;
}

void Karte_D_Twin4_SI::LayOut() {
    QRadioButton* pidView = MakeRadioButton("pidView", "PID view", [this] { OnViewChosen(); });
    QPushButton* remap = MakeButton("remap", "&PID-Remapping", [this] { OnPidRemapping(); });
    QVBoxLayout* side = Column({
        MakeButton("readStream", "&Read stream information", [this] { OnReadStreamInformation(); }),
        MakeButton("setFilters", "&Set Service/PID-Filter", [this] { OnSetFilters(); }),
        MakeButton("readFilters", "&Read Service/P&ID-Filter", [this] { OnReadFilters(); }),
        siProcessing_,
        kStretch,
        dataRates_,
    });
    QHBoxLayout* columns = Row({
        Group("Drop-List Channel A", Column({dropTree_, Row({serviceView_, pidView, kStretch})})),
        Group("Pass-List Channel B", Column({passTree_, Row({remap, kStretch})})),
        side,
    });
    columns->setStretch(0, 1);
    columns->setStretch(1, 1);
    Body().addLayout(columns, 1);
    Body().addLayout(Row({status_, kStretch, newInformationNote_}));
    AddButton("logbook", "&Logbook", [this] { OnLogbook(); });
    AddButton("reset", "R&eset card", [this] { OnResetCard(); });
    AddCloseButton();
}

bool Karte_D_Twin4_SI::EnterMtpMode() {
    const BusyGuard guard(context_.busy);
    return WriteMtpGroup79(context_.link, slot_, MtpMode::On);
}

void Karte_D_Twin4_SI::OnReadStreamInformation() {
    const BusyGuard guard(context_.busy);
    StatusText status(status_);
    if (!EnterMtpMode() || !mtp::WaitForStreamInformation(context_.link, slot_, status, newInformation_))
        return;
    loaded_ = {};
    if (LoadStreamLists())
        pollTimer_.start();
}

void Karte_D_Twin4_SI::OnViewChosen() {
    const BusyGuard guard(context_.busy);
    dropTree_->Empty();
    LoadStreamLists();
}

// A list that came in stays loaded when a later one fails. The trees then show the lists as they stand,
// ticked from the record: a tick in a tree of the old list would land on another entry of the new one, and
// a new list shown with no ticks would drop the filters at the next store.
bool Karte_D_Twin4_SI::LoadStreamLists() {
    newInformationNote_->hide();
    StoreTreeFilters();
    const bool servicesWereLoaded = loaded_.services;
    const bool read = ReadMissingLists(lists_, loaded_);
    if (loaded_.services && !servicesWereLoaded)
        newInformation_ = false;
    BuildStreamTrees();
    return read;
}

bool Karte_D_Twin4_SI::ReadMissingLists(mtp::StreamLists& lists, Loaded& loaded) {
    StatusText status(status_);
    const auto readPids = [&](Channel channel, mtp::PidList& pids, bool& isLoaded) {
        if (isLoaded)
            return true;
        const std::optional<mtp::PidList> read = mtp::ReadTsPidList(context_.link, slot_, status, channel);
        pids = read.value_or(pids);
        isLoaded = read.has_value();
        return isLoaded;
    };
    if (ShowsServices() && !loaded.services) {
        std::optional<mtp::ServiceList> services = mtp::ReadServiceList(context_.link, slot_, status);
        if (!services)
            return false;
        mtp::MarkNewServices(*services, lists.services);
        lists.services = std::move(*services);
        loaded.services = true;
    }
    return (ShowsServices() || readPids(Channel::A, lists.usefulPids, loaded.usefulPids)) &&
           readPids(Channel::B, lists.barkerPids, loaded.barkerPids);
}

void Karte_D_Twin4_SI::BuildStreamTrees() {
    lists_.TakeTicks(filters_);
    dropTree_->Empty();
    passTree_->Empty();
    ShowTicks();
}

void Karte_D_Twin4_SI::ShowTicks() {
    if (ShowsServices())
        dropTree_->Show(lists_.services);
    else
        dropTree_->Show(lists_.usefulPids);
    passTree_->Show(lists_.barkerPids);
}

void Karte_D_Twin4_SI::StoreTreeFilters() {
    lists_.StoreTicks(filters_);
}

void Karte_D_Twin4_SI::TickService(int row, bool ticked) {
    changed_ = changed_ || lists_.services[row].ticked != ticked;
    lists_.services[row].ticked = ticked;
    bool tooMany = false;
    for (int count = 0; mtp::StreamServiceEntry & service : lists_.services) {
        if (service.ticked && ++count > mtp::kMaxServiceFilters) {
            service.ticked = false;
            tooMany = true;
        }
        for (mtp::StreamComponentEntry& component : service.components)
            component.ticked = service.ticked;
    }
    ShowTicks();
    if (tooMany)
        context_.prompter.Inform("Max. 64 Service-Filters are possible!", "Information");
}

void Karte_D_Twin4_SI::TickPid(mtp::PidList& pids, int row, bool ticked) {
    mtp::StreamPidEntry& entry = pids[row];
    const bool tooMany = ticked && !entry.ticked &&
                         std::ranges::count_if(pids, &mtp::StreamPidEntry::ticked) >= mtp::kMaxPidFilters;
    entry.ticked = ticked && !tooMany;
    if (!entry.ticked)
        entry.newPid.reset();
    ShowTicks();
    if (tooMany)
        context_.prompter.Inform("Max. 32 PID-Filters are possible!", "Information");
}

void Karte_D_Twin4_SI::OnPidRemapping() {
    const std::optional<FilterTree::Position> selected = passTree_->Selected();
    if (lastUsedTree_ != passTree_ || !selected) {
        context_.prompter.Show({"Please select a PASS-PID!"});
        return;
    }
    mtp::StreamPidEntry& entry = lists_.barkerPids[selected->row];
    const std::optional<QString> text = context_.prompter.AskText(
        {.caption = "PID-Remapping for " + mtp::PidText(entry.pid), .prompt = "New PID (hex):"});
    if (!text)
        return;
    const auto isRemapped = [](const mtp::StreamPidEntry& other) { return other.newPid.has_value(); };
    if (std::ranges::count_if(lists_.barkerPids, isRemapped) >= mtp::kMaxRemaps) {
        context_.prompter.Show({"Max. 8 PIDS can become geremapped!"});
        return;
    }
    const std::uint16_t newPid = ParseHexWord(*text).value_or(kNoRemapping);
    entry.newPid = newPid == kNoRemapping ? std::nullopt : std::optional(newPid);
    TickPid(lists_.barkerPids, selected->row, entry.ticked || entry.newPid);
}

void Karte_D_Twin4_SI::OnSiProcessing() {
    filters_.flags.Set(MtpFlag::SiProcessingOff, !siProcessing_->isChecked());
}

// This programs the card's filters as "Program card" does, so the same password guards it; without it the
// password could be passed by way of the tool.
void Karte_D_Twin4_SI::OnSetFilters() {
    if (!CheckProgrammingPassword(context_.project, context_.prompter))
        return;
    const BusyGuard guard(context_.busy);
    DeviceLink& link = context_.link;
    newInformationNote_->hide();
    if (!EnterMtpMode())
        return;
    StoreTreeFilters();
    if (!CheckPidFilter(link, slot_, FilteredServices(lists_.services)))
        return;
    const StatusText status(status_, "Service-/PID-Filter wird gesetzt..");
    if (WriteMtpGroup69(link, slot_, Channel::A) && WriteCardGroup73(link, slot_) &&
        mtp::WritePidLists(link, slot_))
        context_.prompter.Show({"Service-/PID-Filters successfully programmed!", "Information"});
}

void Karte_D_Twin4_SI::OnReadFilters() {
    const BusyGuard guard(context_.busy);
    if (!EnterMtpMode())
        return;
    const StatusText status(status_, "Service-/PID-Filter wird gelesen..");
    if (!mtp::ReadFilters(context_.link, slot_))
        return;
    siProcessing_->setChecked(!filters_.flags.Has(MtpFlag::SiProcessingOff));
    BuildStreamTrees();
}

void Karte_D_Twin4_SI::OnResetCard() {
    if (!context_.prompter.AskYesNo("All Plug-In cards of the actual Unit will be restarted!\n\nDo Restart?",
                                    "Do card restart?"))
        return;
    const BusyGuard guard(context_.busy);
    if (!WriteMtpGroup79(context_.link, slot_, MtpMode::Restart))
        return;
    context_.clock.WaitMs(500ms);
    if (RestartCard(context_.link, slot_).Failed())
        return;
    pollsToSkip_ = kPollsSkippedAfterRestart;
    acknowledgePending_ = true;
    // The poll counts the pause down, also for the measurement, so it runs from here even before a stream was
    // read: left stopped, the pause would never end and the measurement would stay silent until the window
    // closed.
    pollTimer_.start();
    context_.prompter.Show({"Die cards were restarted!", "Information"});
}

void Karte_D_Twin4_SI::OnLogbook() {
    if (!EnterMtpMode())
        return;
    if (dataRates_->IsRunning())
        dataRates_->OnToggleMeasurement();
    const StatusText status(status_, "Reading logbook..");
    LogbuchDlg logbook(context_, slot_, this);
    RunModal(logbook);
}

void Karte_D_Twin4_SI::OnMeasurementDue() {
    if (pollsToSkip_ > 0)
        return;
    const std::optional<FilterTree::Position> at = lastUsedTree_->Selected();
    std::optional<mtp::SelectedPid> selected;
    if (lastUsedTree_ == dropTree_ && ShowsServices()) {
        if (at && at->component)
            selected = {Channel::A, lists_.services[at->row].components[*at->component].pid};
        else
            dataRates_->ForgetMeasuredPid();
    } else if (at && lastUsedTree_ == dropTree_) {
        selected = {Channel::A, lists_.usefulPids[at->row].pid};
    } else if (at) {
        selected = {Channel::B, lists_.barkerPids[at->row].pid};
    }
    dataRates_->UpdateDataRateDisplay(selected);
}

}  // namespace nexo
