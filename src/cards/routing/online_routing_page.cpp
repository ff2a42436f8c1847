/*
 * Keeps a card's routing records and its live stream lists in step, and drives the output pages
 * from them. A load marks the live lists from the records and builds the trees; a store takes the
 * marks back into the records, so in between the live lists carry the user's edits. User actions
 * arrive as request flags on a page, which ServePageRequests carries out at a tick of the base
 * class's timers. That work goes to the page of currentOutput_, which is therefore brought up to
 * date before a flag is looked at.
 */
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

}  // namespace

// A and B get their pages here. Those of C and D stay null until AdjustOutputTabs finds that the
// card has them, which is why loops over pages_ test for null.
OnlineRoutingSheet::OnlineRoutingSheet(Context& context, SlotId slot, const OnlineRoutingStyle& style)
    : OnlineSheet(context, slot, {}, routing::kRoutingCardStream),
      style_(style),
      stream_(context.project.Stream(slot)),
      state_{.read = read_},
      pages_{} {
    if (!style.outputsCAndD)
        state_.outputs.routedOutputs = kFirstExtensionChannel;
    state_.outputs.absent = style.absentEntries;
    state_.ratesOfRemappedServices = style.ratesOfRemappedServices;
    state_.resolvesIdConflicts = style.resolvesIdConflicts;
    for (int output : {0, 1}) {
        pages_[output] = new OnlineOutputPage(context, slot, output, state_);
        Tabs().addTab(pages_[output], OutputTabTitle(output));
    }
}

// C and D need both a card type that can have them and a mode that provides them, so the answer
// can change while the sheet exists.
bool OnlineRoutingSheet::HasOutput(int output) const {
    return output < 2 || (style_.outputsCAndD && stream_.mode.HasOutput(output));
}

OnlineOutputPage* OnlineRoutingSheet::CurrentOutputPage() const {
    return pages_[currentOutput_];
}

// A page of C or D is created once and then kept: removeTab takes it out of the tabs without
// deleting it, so an output that comes back finds the same page.
void OnlineRoutingSheet::AdjustOutputTabs() {
    QWidget* shown = Tabs().currentWidget();
    for (int output : {2, 3}) {
        const bool wanted = HasOutput(output);
        if (wanted && !pages_[output]) {
            pages_[output] = new OnlineOutputPage(context_, slot_, output, state_);
            state_.outputs.pageCreated[output] = true;
        }
        const bool present = pages_[output] && Tabs().indexOf(pages_[output]) >= 0;
        if (wanted && !present)
            Tabs().insertTab(output, pages_[output], OutputTabTitle(output));
        if (!wanted && present)
            Tabs().removeTab(Tabs().indexOf(pages_[output]));
    }
    // Inserting and removing tabs can move the selection, so the tab shown before is chosen again
    // if it is still there.
    if (Tabs().indexOf(shown) >= 0)
        Tabs().setCurrentWidget(shown);
}

void OnlineRoutingSheet::Load() {
    AdjustOutputTabs();
    // This must come before the trees, which show the marks. It overwrites the marks from the
    // records, so edits that were not stored before a load are lost.
    routing::ApplyRoutingToAllOutputs(stream_, context_.live);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (!HasOutput(output) || !pages_[output])
            continue;
        pages_[output]->ShowInputs();
        pages_[output]->BuildInputPassListTree(Build::Rebuild);
    }
    // The remembered tab may belong to an output that is gone: with 3 remembered and only A and B
    // present, 3 < 2 fails and the selection stays as it is.
    const int wanted = context_.project.activeOutputTab;
    if (wanted >= 0 && wanted < Tabs().count())
        Tabs().setCurrentIndex(wanted);
    currentOutput_ = std::max(Tabs().currentIndex(), 0);
    // Armed before the first build, so that each visit warns of double tables once. Armed after it, the tick
    // that takes in the check marks of the lists just built would warn a second time of the same tables.
    for (OnlineOutputPage* page : pages_) {
        if (page)
            page->doubleTableWarningArmed = true;
    }
    CollectRateLists(*CurrentOutputPage());
    // Only the output in front gets its output stream tree here. For another one, the change of
    // tab raises rebuildRequest in ServePageRequests.
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
    ArmPolling();
}

void OnlineRoutingSheet::StoreRouting() {
    routing::StoreOnlineRoutingAll(stream_, context_.live, state_.outputs);
}

bool OnlineRoutingSheet::StoreRules() {
    DisarmPolling();
    StoreRouting();
    context_.project.activeOutputTab = currentOutput_;
    return true;
}

bool OnlineRoutingSheet::StoreInFront() {
    StoreRouting();
    return true;
}

void OnlineRoutingSheet::StopForRestart() {
    OnlineOutputPage* page = CurrentOutputPage();
    // Takes the same path as a user who clears the check, but calls ServeRequests directly, so the
    // measurement has ended on return and not at some later tick. By the time the device part
    // runs, measuring_ is false, and Tick::Rates reads nothing.
    page->SetMeasureRates(false);
    page->rateCheckChanged = true;
    ServeRequests(Tick::Rates);
}

void OnlineRoutingSheet::GrantRestartAllowance(Milliseconds allowance) {
    read_.restartAllowance = allowance;
}

bool OnlineRoutingSheet::ReadStream(Progress& progress) {
    const bool complete =
        routing::ReadStreamInformation(context_.link, slot_, progress, read_, style_.tooManyPids);
    // The items of the pass lists showed the records before.
    state_.outputs.shown = {};
    return complete;
}

void OnlineRoutingSheet::StreamShown(bool complete) {
    if (complete && style_.offersDynamicRemaps && routing::CardResolvedClashes(context_.live))
        TakeOverDynamicRemaps();
}

// Only the outputs that are switched on have remappings in force.
void OnlineRoutingSheet::TakeOverDynamicRemaps() {
    routing::DynamicRemaps& remaps = context_.live.livePidRemaps;
    // Emptied first, so that an output that is off offers nothing left over from an earlier read.
    remaps = {};
    {
        // The guard covers the exchanges only and ends before the question. One failed read drops
        // the whole offer, even if the other output's remappings have arrived.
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
    // Brings the merged remappings into the live marks. Without this, the next store would rebuild
    // the records from marks that lack them.
    Load();
}

bool OnlineRoutingSheet::CollectRateLists(OnlineOutputPage& page) {
    const int output = page.Output();
    const bool changed = routing::CollectOutputPids(
        stream_, output, page.SelectedInput(), context_.live.liveServiceInfo[output],
        context_.live.livePidInfo[output], context_.live.dataRateLists);
    NoteRateLists(changed);
    return changed;
}

bool OnlineRoutingSheet::CollectRateLists() {
    return CollectRateLists(*CurrentOutputPage());
}

void OnlineRoutingSheet::RatesStopped() {
    state_.ratesValid = false;
    CurrentOutputPage()->BuildInputPassListTree(Build::Refresh);
    CurrentOutputPage()->BuildOutputStreamTree(Build::Rebuild);
}

void OnlineRoutingSheet::ShowMeasuring(bool on) {
    // The sheet has one measurement but a check on each page, so the pages that differ are made to
    // follow.
    for (OnlineOutputPage* other : pages_) {
        if (other && other->MeasureRates() != on)
            other->SetMeasureRates(on);
    }
}

// Runs at every tick, before the device part. Each flag is cleared before its work starts, because
// that work may ask the user something while the timers tick on, and a flag still set would be
// served a second time.
void OnlineRoutingSheet::ServePageRequests() {
    const int tab = Tabs().currentIndex();
    if (tab >= 0 && HasOutput(tab) && pages_[tab])
        currentOutput_ = tab;
    // A tick may come while the page is hidden; the project's remembered tab is then left alone.
    if (isVisible())
        context_.project.activeOutputTab = currentOutput_;
    OnlineOutputPage& page = *CurrentOutputPage();
    // lastTab_ starts at 0. If Load opens tab 1, the first tick sees 1 != 0, rebuilds the lists
    // and takes in their check marks; if it opens tab 0, Load's own build stands.
    if (tab != lastTab_) {
        page.rebuildRequest = true;
        page.applyChecksRequest = true;
        lastTab_ = tab;
    }
    page.FollowMouse();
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
        // The block that serves applyChecksRequest has already been passed, so an accepted
        // remapping reaches the output stream at the next tick.
        if (routing::EditOnlineRemapping(page.Edit()))
            page.applyChecksRequest = true;
    }
    if (page.rateCheckChanged) {
        page.rateCheckChanged = false;
        SwitchMeasurement(page.MeasureRates());
    }
}

void OnlineRoutingSheet::RatesRead() {
    OnlineOutputPage& page = *CurrentOutputPage();
    const int output = page.Output();
    LiveServicePage& services = context_.live.liveServiceInfo[output];
    LivePidPage& pids = context_.live.livePidInfo[output];
    // The order counts: the rates go into the lists and ratesValid is set before a tree shows
    // them, and the components are synchronized to the PIDs before the output stream is refreshed.
    routing::AssignMeasuredDataRates(context_.live.dataRateLists, services, pids, style_.notRunning);
    state_.ratesValid = true;
    page.BuildInputPassListTree(Build::Refresh);
    SyncRoutingTables(RoutingSync::ComponentsToPids, services, pids);
    page.BuildOutputStreamTree(Build::Refresh);
}

}  // namespace nexo
