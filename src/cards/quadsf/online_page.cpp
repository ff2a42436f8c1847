/*
 * Shows the online routing with one tab per output and runs the exchanges with the card behind it.
 * Three timers all lead to ServeRequests, which first works off the flags raised by the page in
 * front and then lets RunDevicePart make at most one exchange. Load puts the stored routing onto
 * the service lists in the context and builds the trees from them; storing goes the other way.
 * Reading stream information therefore stores first and loads afterwards, so that the user's
 * selection outlasts the fresh lists.
 */
#include "cards/quadsf/online_page.h"

#include <QScopedValueRollback>
#include <QTabWidget>

#include "platform/safe_file.h"
#include "ui/controls.h"
#include "ui/progress_line.h"

namespace nexo {
namespace {

using Build = Karte_Quad_SF_Online_Routing::Build;

// Sets how soon a flag raised by a page is noticed, as the pages do not call back themselves.
constexpr Milliseconds kRequestInterval{200};
constexpr Milliseconds kRateInterval{1500};
constexpr Milliseconds kPollInterval{10000};
constexpr Milliseconds kRestartAllowance{15000};

}  // namespace

Karte_Quad_SF_Online::Karte_Quad_SF_Online(Context& context, SlotId slot, int& activeOutputTab)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      activeOutputTab_(activeOutputTab),
      channels_(Named<QTabWidget>("channels")),
      pages_{},
      readStatus_(MakeValueLabel("readStatus")),
      newInformation_(new CLabel("There are new service information!")),
      requestTimer_(new IdleTimer(context.busy, kRequestInterval, [this] { ServeRequests(Tick::Requests); })),
      rateTimer_(new IdleTimer(context.busy, kRateInterval, [this] { ServeRequests(Tick::Rates); })),
      pollTimer_(new IdleTimer(context.busy, kPollInterval, [this] { ServeRequests(Tick::Poll); })) {
    // Makes the page the owner of the timers, so that they are deleted with it.
    for (QTimer* timer : {requestTimer_, rateTimer_, pollTimer_})
        timer->setParent(this);
    newInformation_->setObjectName("newInformation");
    newInformation_->SetFontBold(true);
    newInformation_->SetTextColor(QColor(255, 0, 0));
    newInformation_->hide();

    // A window starts with nothing read.
    for (int copy = 0; copy < kStreamOutputCount; ++copy) {
        context.live.liveServiceInfo[copy] = {};
        context.live.livePidInfo[copy] = {};
    }
    for (int channel = 0; channel < quadsf::kChannelCount; ++channel) {
        // Each page is given the same state_, as one read or measurement concerns all the outputs.
        pages_[channel] = new Karte_Quad_SF_Online_Routing(context, slot, channel, state_);
        channels_->addTab(pages_[channel], "Output " + quadsf::ChannelName(channel));
    }
    QPushButton* read =
        MakeButton("readStreamInformation", "&Read stream information", [this] { ReadStreamInformation(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Row({read, readStatus_, kStretch, newInformation_}));
    layout->addWidget(channels_, 1);
    // Only this timer runs from the start. The rate timer starts with a measurement and the poll
    // timer after a complete read.
    requestTimer_->start();
}

void Karte_Quad_SF_Online::Load() {
    const bool measures = quadsf::HasOnlineRouting(card_.cardType);
    for (Karte_Quad_SF_Online_Routing* page : pages_) {
        const int channel = page->Channel();
        // Has to happen before the trees are filled, since they show the marks that this puts on
        // the lists.
        quadsf::ApplyRoutingToStreamInfo(stream_, channel, context_.live.liveServiceInfo[channel]);
        page->SetSelectionTitle(quadsf::IsDropFilterMode(stream_, channel)
                                    ? "Service selection (Drop-Filter-Mode)"
                                    : "Service selection (Pass-Filter-Mode)");
        page->ShowMeasureRates(measures);
    }
    FillAllServiceSelectionTrees();
    // A remembered tab outside the range is ignored, and the tab in front stays.
    if (activeOutputTab_ >= 0 && activeOutputTab_ < channels_->count())
        channels_->setCurrentIndex(activeOutputTab_);
    currentChannel_ = std::max(channels_->currentIndex(), 0);
    // Only the tab in front gets its output tree here. The others are rebuilt when ServeRequests
    // sees them come to the front.
    CurrentChannelPage().BuildOutputStreamTree(Build::Rebuild);
    if (state_.haveData)
        pollArmed_ = true;
}

void Karte_Quad_SF_Online::FillAllServiceSelectionTrees() {
    for (Karte_Quad_SF_Online_Routing* page : pages_)
        page->FillServiceSelectionTree(Build::Rebuild);
}

// Polling pauses until Load or a complete read arms it again. StoreInFront stores the same routing
// without that pause.
bool Karte_Quad_SF_Online::StoreRules() {
    pollArmed_ = false;
    StoreAllOnlineRouting();
    return true;
}

bool Karte_Quad_SF_Online::StoreInFront() {
    StoreAllOnlineRouting();
    return true;
}

void Karte_Quad_SF_Online::StoreAllOnlineRouting() {
    for (const Karte_Quad_SF_Online_Routing* page : pages_) {
        const int channel = page->Channel();
        quadsf::StoreOnlineRouting(stream_, channel, context_.live.liveServiceInfo[channel], page->Listed());
    }
    // A second pass, so that the trees are built only after the routing of every channel has been
    // stored.
    for (Karte_Quad_SF_Online_Routing* page : pages_)
        page->BuildOutputStreamTree(Build::Rebuild);
}

// Only notes the allowance in read_, which is handed to the following exchanges; nothing is sent
// here.
void Karte_Quad_SF_Online::GrantRestartAllowance() {
    read_.restartAllowance = kRestartAllowance;
}

void Karte_Quad_SF_Online::ReadStreamInformation() {
    // Saves the current selection before the read replaces the lists; Load puts it back onto the
    // new ones.
    StoreAllOnlineRouting();
    newInformation_->hide();
    bool complete = false;
    {
        // The inner block ends the busy state and the progress text before the page is loaded
        // again.
        const BusyGuard guard(context_.busy);
        ProgressText status(*readStatus_);  // the page says what it is reading
        complete = quadsf::ReadStreamInformation(context_.link, slot_, status, read_);
    }
    state_.haveData = read_.streamInfoRead;
    if (complete) {
        pollArmed_ = true;
        // Starting a running timer restarts it, so the next poll comes a full 10 seconds after
        // this read.
        pollTimer_->start();
    }
    // Mend: also after a failed read. The inputs read before the failure hold fresh records without routing
    // marks; left so, the next store would write them back as "nothing passes" over the stored routing.
    Load();
}

void Karte_Quad_SF_Online::ExportStreamInfo() {
    // A reference into the settings, so the chosen path becomes the suggestion for the next
    // export.
    QString& last = context_.settings.streamInfoExportPath;
    if (last.isEmpty()) {
        const QString folder =
            context_.settings.projectDir.isEmpty() ? context_.folder.Root() : context_.settings.projectDir;
        last = folder + "/*.txt";
    }
    const std::optional<QString> path = context_.prompter.ChooseFile(
        {FileRequest::Purpose::Save, {}, last, "StreamInfo-Dateien (*.txt)", "txt"});
    if (!path)
        return;
    last = *path;
    const Bytes text = quadsf::StreamInfoExportText(card_, stream_, context_.live.liveServiceInfo[0]);
    if (!WriteWholeFile(*path, text))
        context_.prompter.Show({"Exportdatei kann nicht geöffnet werden!", "Information"});
}

void Karte_Quad_SF_Online::StopMeasurement() {
    listsToSend_ = false;
    // Cleared before the trees are redrawn below, so that they do not take the old rates for
    // valid.
    state_.ratesValid = false;
    rateTimer_->stop();
    CurrentChannelPage().FillServiceSelectionTree(Build::Refresh);
    CurrentChannelPage().BuildOutputStreamTree(Build::Rebuild);
}

// Serves the page's flags on any tick; the kind of tick matters only to RunDevicePart. Each flag
// is cleared before its work starts, so a request raised meanwhile waits for the next tick instead
// of being lost.
void Karte_Quad_SF_Online::ServeRequests(Tick tick) {
    const int tab = channels_->currentIndex();
    if (tab >= 0)
        currentChannel_ = tab;
    // While hidden, the page leaves the remembered tab alone.
    if (isVisible())
        activeOutputTab_ = currentChannel_;
    Karte_Quad_SF_Online_Routing& page = CurrentChannelPage();
    // A tab that has just come to the front raises its own flags, which are served further down in
    // this same pass.
    if (tab != lastTab_) {
        lastTab_ = tab;
        page.rebuildRequest = true;
        page.applyChecksRequest = true;
    }
    page.ClearSelectionUnlessHovered();
    PerInput<RateMeasurementList>& lists = context_.live.dataRateLists;
    if (page.rebuildRequest) {
        page.rebuildRequest = false;
        page.FillServiceSelectionTree(Build::Rebuild);
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.applyChecksRequest) {
        page.applyChecksRequest = false;
        page.ApplyServiceSelection();
        // While measuring, the lists go to the card again only if collecting them returns true.
        if (measurementOn_ && CollectMeasurementPids(context_.live.liveServiceInfo[currentChannel_], lists))
            listsToSend_ = true;
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.exportRequest) {
        page.exportRequest = false;
        ExportStreamInfo();
    }
    if (page.rateCheckChanged) {
        page.rateCheckChanged = false;
        const bool box = page.MeasureRates();
        if (!measurementOn_ && box) {
            // At the start of a measurement the lists are sent whatever the result, so it is
            // ignored.
            std::ignore = CollectMeasurementPids(context_.live.liveServiceInfo[currentChannel_], lists);
            listsToSend_ = true;
            rateTimer_->start();
        } else if (measurementOn_ && !box) {
            StopMeasurement();
        }
        // The box is one setting shown on each tab, so the other pages are brought into line.
        // Should that raise the flag again, neither branch above would run, as box and
        // measurementOn_ are then equal.
        measurementOn_ = box;
        for (Karte_Quad_SF_Online_Routing* other : pages_) {
            if (other->MeasureRates() != box)
                other->SetMeasureRates(box);
        }
    }
    RunDevicePart(tick);
}

// One exchange at a time: a question during one lets the timers tick on.
void Karte_Quad_SF_Online::RunDevicePart(Tick tick) {
    if (deviceBusy_ || context_.busy.IsActive())
        return;
    // Resets the flag on each way out, including the early returns.
    const QScopedValueRollback running(deviceBusy_, true);
    // Lists come before rates and polling and use up the tick: a rate tick that finds lists
    // waiting reads no rates. Without data they stay pending.
    if (listsToSend_ && state_.haveData) {
        listsToSend_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        std::ignore = routing::WriteRateLists(context_.link, slot_, quadsf::kQuadSfStream);
        return;
    }
    if (tick == Tick::Rates && measurementOn_)
        return ReadRates();
    if (tick == Tick::Poll && state_.haveData && pollArmed_) {
        // Disarmed first, and armed again only if nothing new was found. After new information or
        // a failure, polling rests until the page is read or loaded again.
        pollArmed_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        switch (routing::PollNewServiceInformation(context_.link, slot_, read_)) {
        case routing::PollResult::NewInformation: newInformation_->show(); break;
        case routing::PollResult::Nothing: pollArmed_ = true; break;
        case routing::PollResult::Failed: break;
        }
    }
}

void Karte_Quad_SF_Online::ReadRates() {
    routing::RateReading reading = routing::RateReading::FailedLater;
    {
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        reading = routing::ReadMeasuredRates(context_.link, slot_, quadsf::kQuadSfStream);
    }
    // A failure at once ends the measurement. A later one keeps the rates on display, and the next
    // rate tick tries again.
    if (reading == routing::RateReading::FailedAtOnce)
        return StopMeasurement();
    if (reading == routing::RateReading::FailedLater)
        return;
    // The measured rates go only to the channel in front, whose trees are then refreshed.
    state_.siRate = ApplyMeasuredDataRates(context_.live.liveServiceInfo[currentChannel_],
                                           context_.live.dataRateLists, currentChannel_);
    state_.ratesValid = true;
    CurrentChannelPage().FillServiceSelectionTree(Build::Refresh);
    CurrentChannelPage().BuildOutputStreamTree(Build::Refresh);
}

}  // namespace nexo
