#include "cards/router/online_page.h"

#include "cards/router/online_routing.h"
#include "cards/router/online_stream_read.h"
#include "cards/router/output_tabs.h"
#include "ui/controls.h"

namespace nexo {
namespace {

using Build = Karte_Router_Online_Routing::Build;

constexpr Milliseconds kRequestInterval{200};
constexpr Milliseconds kRateInterval{1500};
constexpr Milliseconds kPollInterval{10000};

// The read tells the user on the page what it is reading.
class StatusLine : public Progress {
public:
    explicit StatusLine(QLabel* label) : label_(label) {}

protected:
    void Changed() override { label_->setText(Text()); }

private:
    QLabel* label_;
};

}  // namespace

Karte_Router_Online::Karte_Router_Online(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      outputs_(Named<QTabWidget>("outputs")),
      pages_{},
      readStatus_(MakeValueLabel("readStatus")),
      newInformation_(new CLabel("There are new service information!")),
      requestTimer_(new IdleTimer(context.busy, kRequestInterval, [this] { ServeRequests(Tick::Requests); })),
      rateTimer_(new IdleTimer(context.busy, kRateInterval, [this] { ServeRequests(Tick::Rates); })),
      pollTimer_(new IdleTimer(context.busy, kPollInterval, [this] { ServeRequests(Tick::Poll); })) {
    for (QTimer* timer : {requestTimer_, rateTimer_, pollTimer_})
        timer->setParent(this);
    newInformation_->setObjectName("newInformation");
    newInformation_->SetFontBold(true);
    newInformation_->SetTextColor(QColor(255, 0, 0));
    newInformation_->hide();

    // A window starts with nothing read.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        context.live.liveServiceInfo[output] = {};
        context.live.livePidInfo[output] = {};
    }
    for (int output : {0, 1}) {
        pages_[output] = new Karte_Router_Online_Routing(context, slot, output, state_);
        outputs_->addTab(pages_[output], OutputTabTitle(output));
    }
    QPushButton* read =
        MakeButton("readStreamInformation", "Read stream information", [this] { ReadStreamInformation(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Row({read, readStatus_, kStretch, newInformation_}));
    layout->addWidget(outputs_, 1);
    requestTimer_->start();
}

Karte_Router_Online_Routing* Karte_Router_Online::CurrentOutputPage() const {
    return pages_[currentOutput_];
}

void Karte_Router_Online::AdjustOutputTabs() {
    QWidget* shown = outputs_->currentWidget();
    for (int output : {2, 3}) {
        const bool wanted = stream_.mode.HasOutput(output);
        if (wanted && !pages_[output]) {
            pages_[output] = new Karte_Router_Online_Routing(context_, slot_, output, state_);
            state_.outputs.pageCreated[output] = true;
        }
        const bool present = pages_[output] && outputs_->indexOf(pages_[output]) >= 0;
        if (wanted && !present)
            outputs_->insertTab(output, pages_[output], OutputTabTitle(output));
        if (!wanted && present)
            outputs_->removeTab(outputs_->indexOf(pages_[output]));
    }
    if (outputs_->indexOf(shown) >= 0)
        outputs_->setCurrentWidget(shown);
}

void Karte_Router_Online::Load() {
    AdjustOutputTabs();
    router::ApplyRoutingToAllOutputs(stream_, context_.live);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (!stream_.mode.HasOutput(output) || !pages_[output])
            continue;
        pages_[output]->ShowInputs();
        pages_[output]->BuildInputPassListTree(Build::Rebuild);
    }
    const int wanted = context_.project.activeOutputTab;
    if (wanted >= 0 && wanted < outputs_->count())
        outputs_->setCurrentIndex(wanted);
    currentOutput_ = std::max(outputs_->currentIndex(), 0);
    // Armed before the first build, so that each visit warns of double tables once.
    for (Karte_Router_Online_Routing* page : pages_) {
        if (page)
            page->doubleTableWarningArmed = true;
    }
    CollectRateLists(*CurrentOutputPage());
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
    if (state_.read.streamInfoRead)
        statusPollArmed_ = true;
}

bool Karte_Router_Online::Store() {
    statusPollArmed_ = false;
    router::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
    context_.project.activeOutputTab = currentOutput_;
    return true;
}

void Karte_Router_Online::StopForRestart() {
    Karte_Router_Online_Routing* page = CurrentOutputPage();
    page->SetMeasureRates(false);
    page->rateCheckChanged = true;
    ServeRequests(Tick::Rates);
    statusPollArmed_ = false;
}

void Karte_Router_Online::GrantRestartAllowance(Milliseconds allowance) {
    state_.read.restartAllowance = allowance;
}

void Karte_Router_Online::ReadStreamInformation() {
    router::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
    newInformation_->hide();
    bool complete = false;
    {
        const BusyGuard guard(context_.busy);
        StatusLine status(readStatus_);
        complete = router::ReadStreamInformation(context_.link, slot_, status, state_.read);
    }
    // The items of the pass lists showed the records before.
    state_.outputs.shown = {};
    if (complete) {
        statusPollArmed_ = true;
        pollTimer_->start();
    }
    Load();
}

void Karte_Router_Online::CollectRateLists(Karte_Router_Online_Routing& page) {
    const int output = page.Output();
    if (router::CollectOutputPids(stream_, output, page.SelectedInput(),
                                  context_.live.liveServiceInfo[output], context_.live.livePidInfo[output],
                                  context_.live.dataRateLists))
        rateListsChanged_ = true;
}

void Karte_Router_Online::StopMeasurement() {
    rateListsChanged_ = false;
    state_.ratesValid = false;
    rateTimer_->stop();
    CurrentOutputPage()->BuildInputPassListTree(Build::Refresh);
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
}

void Karte_Router_Online::ServeRequests(Tick tick) {
    const int tab = outputs_->currentIndex();
    if (tab >= 0 && stream_.mode.HasOutput(tab) && pages_[tab])
        currentOutput_ = tab;
    if (isVisible())
        context_.project.activeOutputTab = currentOutput_;
    Karte_Router_Online_Routing& page = *CurrentOutputPage();
    if (tab != lastTab_) {
        page.rebuildRequest = true;
        page.applyChecksRequest = true;
        lastTab_ = tab;
    }
    const int output = page.Output();
    LiveServicePage& services = context_.live.liveServiceInfo[output];
    LivePidPage& pids = context_.live.livePidInfo[output];

    if (page.resolveConflictRequest) {
        page.resolveConflictRequest = false;
        router::ResolveIdConflicts(services, pids, context_.prompter);
        page.BuildInputPassListTree(Build::Rebuild);
        CollectRateLists(page);
        page.BuildOutputStreamTree(Build::Rebuild);
        context_.prompter.Warn("SID/PID_Conflict solved successfully!", "Information!");
    }
    if (page.syncRequest) {
        page.syncRequest = false;
        SyncRoutingTables(RoutingSync::PidsToComponents, services, pids);
    }
    if (page.rebuildRequest) {
        page.rebuildRequest = false;
        page.BuildInputPassListTree(Build::Rebuild);
        CollectRateLists(page);
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.applyChecksRequest) {
        page.applyChecksRequest = false;
        router::ToggleOnlineFilter(page.Edit());
        CollectRateLists(page);
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.remapRequest) {
        page.remapRequest = false;
        if (router::EditOnlineRemapping(page.Edit()))
            page.applyChecksRequest = true;
    }
    if (page.rateCheckChanged) {
        page.rateCheckChanged = false;
        const bool box = page.MeasureRates();
        if (!measurementOn_ && box) {
            CollectRateLists(page);
            rateListsChanged_ = true;
            rateTimer_->start();
        } else if (measurementOn_ && !box) {
            StopMeasurement();
        }
        measurementOn_ = box;
        for (Karte_Router_Online_Routing* other : pages_) {
            if (other && other->MeasureRates() != box)
                other->SetMeasureRates(box);
        }
    }
    RunDevicePart(tick, page);
}

// One exchange at a time: a question during one lets the timers tick on.
void Karte_Router_Online::RunDevicePart(Tick tick, Karte_Router_Online_Routing& page) {
    if (deviceBusy_ || context_.busy.IsActive())
        return;
    const QScopedValueRollback running(deviceBusy_, true);
    if (rateListsChanged_ && state_.read.streamInfoRead) {
        rateListsChanged_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        std::ignore = router::WriteRateLists(context_.link, slot_);
        return;
    }
    if (tick == Tick::Rates && measurementOn_)
        return ReadRates(page);
    if (tick == Tick::Poll && state_.read.streamInfoRead && statusPollArmed_) {
        statusPollArmed_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        switch (router::PollNewServiceInformation(context_.link, slot_, state_.read)) {
        case router::PollResult::NewInformation: newInformation_->show(); break;
        case router::PollResult::Nothing: statusPollArmed_ = true; break;
        case router::PollResult::Failed: break;
        }
    }
}

void Karte_Router_Online::ReadRates(Karte_Router_Online_Routing& page) {
    router::RateReading reading = router::RateReading::FailedLater;
    {
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        reading = router::ReadMeasuredRates(context_.link, slot_);
    }
    if (reading == router::RateReading::FailedAtOnce)
        return StopMeasurement();
    if (reading == router::RateReading::FailedLater)
        return;
    const int output = page.Output();
    LiveServicePage& services = context_.live.liveServiceInfo[output];
    LivePidPage& pids = context_.live.livePidInfo[output];
    router::AssignMeasuredDataRates(context_.live.dataRateLists, services, pids);
    state_.ratesValid = true;
    page.BuildInputPassListTree(Build::Refresh);
    SyncRoutingTables(RoutingSync::ComponentsToPids, services, pids);
    page.BuildOutputStreamTree(Build::Refresh);
}

}  // namespace nexo
