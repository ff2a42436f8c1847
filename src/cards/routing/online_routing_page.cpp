#include "cards/routing/online_routing_page.h"

#include "cards/routing/online_routing.h"
#include "cards/routing/online_stream_read.h"
#include "cards/window/output_tabs.h"
#include "core/exchange/tables/table_transfer.h"
#include "ui/controls.h"
#include "ui/progress_line.h"

namespace nexo {
namespace {

using Build = OnlineOutputPage::Build;

constexpr Milliseconds kRequestInterval{200};
constexpr Milliseconds kRateInterval{1500};
constexpr Milliseconds kPollInterval{10000};

}  // namespace

OnlineRoutingSheet::OnlineRoutingSheet(Context& context, SlotId slot, const OnlineRoutingStyle& style)
    : CardPage(context, slot),
      style_(style),
      stream_(context.project.Stream(slot)),
      outputs_(Named<QTabWidget>("outputs")),
      pages_{},
      readStatus_(MakeValueLabel("readStatus")),
      newInformation_(new CLabel("There are new service information!")),
      requestTimer_(new IdleTimer(context.busy, kRequestInterval, [this] { ServeRequests(Tick::Requests); })),
      rateTimer_(new IdleTimer(context.busy, kRateInterval, [this] { ServeRequests(Tick::Rates); })),
      pollTimer_(new IdleTimer(context.busy, kPollInterval, [this] { ServeRequests(Tick::Poll); })) {
    if (!style.outputsCAndD)
        state_.outputs.routedOutputs = kFirstExtensionChannel;
    state_.outputs.absent = style.absentEntries;
    state_.ratesOfRemappedServices = style.ratesOfRemappedServices;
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
        pages_[output] = new OnlineOutputPage(context, slot, output, state_);
        outputs_->addTab(pages_[output], OutputTabTitle(output));
    }
    QPushButton* read =
        MakeButton("readStreamInformation", "Read stream information", [this] { ReadStreamInformation(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Row({read, readStatus_, kStretch, newInformation_}));
    layout->addWidget(outputs_, 1);
    requestTimer_->start();
}

bool OnlineRoutingSheet::HasOutput(int output) const {
    return output < 2 || (style_.outputsCAndD && stream_.mode.HasOutput(output));
}

OnlineOutputPage* OnlineRoutingSheet::CurrentOutputPage() const {
    return pages_[currentOutput_];
}

void OnlineRoutingSheet::AdjustOutputTabs() {
    QWidget* shown = outputs_->currentWidget();
    for (int output : {2, 3}) {
        const bool wanted = HasOutput(output);
        if (wanted && !pages_[output]) {
            pages_[output] = new OnlineOutputPage(context_, slot_, output, state_);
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

void OnlineRoutingSheet::Load() {
    AdjustOutputTabs();
    routing::ApplyRoutingToAllOutputs(stream_, context_.live);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (!HasOutput(output) || !pages_[output])
            continue;
        pages_[output]->ShowInputs();
        pages_[output]->BuildInputPassListTree(Build::Rebuild);
    }
    const int wanted = context_.project.activeOutputTab;
    if (wanted >= 0 && wanted < outputs_->count())
        outputs_->setCurrentIndex(wanted);
    currentOutput_ = std::max(outputs_->currentIndex(), 0);
    // Armed before the first build, so that each visit warns of double tables once.
    for (OnlineOutputPage* page : pages_) {
        if (page)
            page->doubleTableWarningArmed = true;
    }
    CollectRateLists(*CurrentOutputPage());
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
    if (state_.read.streamInfoRead)
        statusPollArmed_ = true;
}

bool OnlineRoutingSheet::StoreRules() {
    statusPollArmed_ = false;
    routing::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
    context_.project.activeOutputTab = currentOutput_;
    return true;
}

bool OnlineRoutingSheet::StoreInFront() {
    routing::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
    return true;
}

void OnlineRoutingSheet::StopForRestart() {
    OnlineOutputPage* page = CurrentOutputPage();
    page->SetMeasureRates(false);
    page->rateCheckChanged = true;
    ServeRequests(Tick::Rates);
    statusPollArmed_ = false;
}

void OnlineRoutingSheet::GrantRestartAllowance(Milliseconds allowance) {
    state_.read.restartAllowance = allowance;
}

void OnlineRoutingSheet::ReadStreamInformation() {
    routing::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
    newInformation_->hide();
    bool complete = false;
    {
        const BusyGuard guard(context_.busy);
        ProgressText status(*readStatus_);  // the page says what it is reading
        complete = routing::ReadStreamInformation(context_.link, slot_, status, state_.read);
    }
    // The items of the pass lists showed the records before.
    state_.outputs.shown = {};
    if (complete) {
        statusPollArmed_ = true;
        pollTimer_->start();
    }
    // Mend: also after a failed read. The inputs read before the failure hold fresh records without routing
    // marks; left so, the next store would write them back as "nothing passes" over the stored routing.
    Load();
    if (complete && style_.offersDynamicRemaps && routing::CardResolvedClashes(context_.live))
        TakeOverDynamicRemaps();
}

// Only the outputs that are switched on have remappings in force.
void OnlineRoutingSheet::TakeOverDynamicRemaps() {
    routing::DynamicRemaps& remaps = context_.live.livePidRemaps;
    remaps = {};
    {
        const BusyGuard guard(context_.busy);
        for (const Channel channel : kBothChannels) {
            if (!card_[channel].IsOn())
                continue;
            const TableItem item = OfOutput(TableTag::PidRemapsInForce, IndexOf(channel));
            if (ReadTable(context_.link, slot_, TableClass::Status, item).Failed())
                return;
        }
    }
    const std::optional<QString> question = routing::DescribeDynamicRemaps(remaps);
    if (!question || !context_.prompter.AskYesNo(*question, "Dynamic PID-Remapping", Icon::Question))
        return;
    routing::MergeDynamicRemaps(stream_, remaps);
    Load();
}

void OnlineRoutingSheet::CollectRateLists(OnlineOutputPage& page) {
    const int output = page.Output();
    if (routing::CollectOutputPids(stream_, output, page.SelectedInput(),
                                   context_.live.liveServiceInfo[output], context_.live.livePidInfo[output],
                                   context_.live.dataRateLists))
        rateListsChanged_ = true;
}

void OnlineRoutingSheet::StopMeasurement() {
    rateListsChanged_ = false;
    state_.ratesValid = false;
    rateTimer_->stop();
    CurrentOutputPage()->BuildInputPassListTree(Build::Refresh);
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
}

void OnlineRoutingSheet::ServeRequests(Tick tick) {
    const int tab = outputs_->currentIndex();
    if (tab >= 0 && HasOutput(tab) && pages_[tab])
        currentOutput_ = tab;
    if (isVisible())
        context_.project.activeOutputTab = currentOutput_;
    OnlineOutputPage& page = *CurrentOutputPage();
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
        routing::ResolveIdConflicts(services, pids, context_.prompter);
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
        routing::ToggleOnlineFilter(page.Edit());
        CollectRateLists(page);
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.remapRequest) {
        page.remapRequest = false;
        if (routing::EditOnlineRemapping(page.Edit()))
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
        for (OnlineOutputPage* other : pages_) {
            if (other && other->MeasureRates() != box)
                other->SetMeasureRates(box);
        }
    }
    RunDevicePart(tick, page);
}

// One exchange at a time: a question during one lets the timers tick on.
void OnlineRoutingSheet::RunDevicePart(Tick tick, OnlineOutputPage& page) {
    if (deviceBusy_ || context_.busy.IsActive())
        return;
    const QScopedValueRollback running(deviceBusy_, true);
    if (rateListsChanged_ && state_.read.streamInfoRead) {
        rateListsChanged_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        std::ignore = routing::WriteRateLists(context_.link, slot_);
        return;
    }
    if (tick == Tick::Rates && measurementOn_)
        return ReadRates(page);
    if (tick == Tick::Poll && state_.read.streamInfoRead && statusPollArmed_) {
        statusPollArmed_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        switch (routing::PollNewServiceInformation(context_.link, slot_, state_.read)) {
        case routing::PollResult::NewInformation: newInformation_->show(); break;
        case routing::PollResult::Nothing: statusPollArmed_ = true; break;
        case routing::PollResult::Failed: break;
        }
    }
}

void OnlineRoutingSheet::ReadRates(OnlineOutputPage& page) {
    routing::RateReading reading = routing::RateReading::FailedLater;
    {
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        reading = routing::ReadMeasuredRates(context_.link, slot_);
    }
    if (reading == routing::RateReading::FailedAtOnce)
        return StopMeasurement();
    if (reading == routing::RateReading::FailedLater)
        return;
    const int output = page.Output();
    LiveServicePage& services = context_.live.liveServiceInfo[output];
    LivePidPage& pids = context_.live.livePidInfo[output];
    routing::AssignMeasuredDataRates(context_.live.dataRateLists, services, pids);
    state_.ratesValid = true;
    page.BuildInputPassListTree(Build::Refresh);
    SyncRoutingTables(RoutingSync::ComponentsToPids, services, pids);
    page.BuildOutputStreamTree(Build::Refresh);
}

}  // namespace nexo
