/*
 * Shows per output the received services with check boxes, what the output then carries, and its
 * measured rates. The marks in the live service information are the shared state: the project's
 * filters are applied to them, the trees are drawn from them, ticked boxes change them, and
 * storing writes them back to the filters. A click only sets a flag on its output's page;
 * ServePageRequests or a store takes it later through SelectionChanged. Rates follow the same
 * path, with ratesValid_ deciding whether they are drawn.
 */
#include "cards/routing/service_filter_online_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "cards/routing/online_output_stream.h"
#include "cards/routing/service_check_tree_items.h"
#include "cards/routing/service_filter_online_rates.h"
#include "cards/routing/service_filter_online_routing.h"
#include "cards/routing/ts_page_helpers.h"
#include "core/exchange/service_texts.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/project/stream_channels.h"
#include "ui/color_tree.h"
#include "ui/controls.h"
#include "ui/label.h"
#include "ui/progress_line.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

constexpr Milliseconds kRestartTime = 15s;
constexpr OnlineSheetLook kLook{
    .readText = "&Read stream information", .statusName = "readProgress", .newsBeforeRead = true};

const QColor kRed(0xFF, 0, 0);
// In average characters; the trees scroll sideways for longer texts instead of cutting them.
constexpr int kTreeWidth = 56;

// The item at `index` under `parent`, made when `full` builds the tree anew.
QTreeWidgetItem* ItemAt(QTreeWidgetItem* parent, int index, bool full) {
    // child() gives null past the last item, so a missing item is appended even when the tree is
    // only relabelled. New items go to the end, which is why callers have to ask for the indexes
    // in rising order.
    QTreeWidgetItem* item = full ? nullptr : parent->child(index);
    return item ? item : new QTreeWidgetItem(parent);
}

// Takes bit/s: 4500000 reads "4.500".
QString Mbps(std::uint32_t bits) {
    return QString::asprintf("%.3f", bits / 1e6);
}

// A rate is shown while one was measured.
struct ShownRate {
    bool shown = false;
    std::uint32_t bits = 0;
};

QString RootText(std::uint16_t tsId, std::uint16_t onId, ShownRate rate) {
    QString text = QString::asprintf("TS-ID:0x%.4X   ON-ID:0x%.4X", tsId, onId);
    return rate.shown ? text + " - " + Mbps(rate.bits) + " Mbps" : text;
}

// The remapping and the rate appear only when there is one: service 0x0064 remapped to 0x00C8 at
// 3250000 bit/s reads "0x0064 ==> 0x00C8 - 3.250 Mbps - " and then the name.
QString ServiceText(const LiveServiceEntry& service, ShownRate rate, const char* unit = " Mbps") {
    QString text = QString::asprintf("0x%.4X", service.serviceId);
    if (service.remapped)
        text += QString::asprintf(" ==> 0x%.4X", service.newServiceId);
    if (rate.shown)
        text += " - " + Mbps(rate.bits) + unit;
    return text + " - " + service.Name();
}

// Whether a tree still has the items of the information, so that it can be relabelled.
bool Fits(const QTreeWidget& tree, std::size_t children) {
    // Only the number of services is compared, not their identity or their components. An empty
    // tree has no top item and does not fit.
    const QTreeWidgetItem* root = tree.topLevelItem(0);
    return root && std::cmp_equal(root->childCount(), children);
}

}  // namespace

Karte_ServFilter_Online_Routing::Karte_ServFilter_Online_Routing(int output)
    : output(output),
      selection(new QGroupBox("Service selection")),
      serviceTree(MakeOnlineTree("serviceTree", kTreeWidth)),
      outputTree(MakeOnlineTree("outputTree", kTreeWidth)),
      measureDataRate(MakeCheckBox("measureDataRate", "Data rate measurement")),
      maxRate(Named<CLabel>("maxRate", "Allowed:")),
      nullRate(Named<CLabel>("nullRate", "Reserve: < *.* MBps")),
      overflow(Named<CLabel>("overflow", ">>> Overflow! <<<")) {
    selection->setObjectName("serviceSelection");
    selection->setLayout(Column({serviceTree}));
    // The three labels stay hidden until ShowMeasurement has valid rates and a maximum to show.
    for (CLabel* label : {maxRate, nullRate, overflow}) {
        label->setAlignment(Qt::AlignCenter);
        label->SetFontBold(true);
        label->hide();
    }
    overflow->SetTextColor(kRed);
    setLayout(Row({selection, Group("Output stream", Column({outputTree})),
                   Column({measureDataRate, maxRate, nullRate, overflow, kStretch})}));
}

Karte_ServFilter_Online::Karte_ServFilter_Online(Context& context, SlotId slot, int& activeOutputTab)
    : OnlineSheet(context, slot, kLook, kServiceFilterStream), activeOutputTab_(activeOutputTab) {
    // The tabs read "Transport stream A" and "Transport stream B" on an ASI card, "Output A" and
    // "Output B" on the others.
    const QString title = IsAsiServiceFilterCard(card_.cardType) ? "Transport stream " : "Output ";
    for (const int output : {0, 1}) {
        auto* page = new Karte_ServFilter_Online_Routing(output);
        outputs_[output] = page;
        Tabs().addTab(page, title + QChar('A' + output));
        // itemChanged also fires when the code sets texts, colours or boxes; filling_ keeps those
        // from passing as clicks. Several clicks before the next tick are taken together, since
        // only a flag is set.
        connect(page->serviceTree, &QTreeWidget::itemChanged, this, [this, page] {
            if (!filling_)
                page->selectionChanged = true;
        });
        // clicked comes from the user alone, so setChecked in ShowMeasuring does not switch the
        // measurement again.
        connect(page->measureDataRate, &QCheckBox::clicked, this,
                &Karte_ServFilter_Online::SwitchMeasurement);
    }
}

LiveServiceInfoRecord& Karte_ServFilter_Online::InfoOf(int output) const {
    // The first index is the output and the second the input. Each output of this card is fed by
    // the input of the same number, so the page works on the diagonal.
    return context_.live.liveServiceInfo[output][output];
}

int Karte_ServFilter_Online::ActiveOutput() const {
    // A tab widget without a current tab reports -1, which would index outside outputs_.
    return std::max(Tabs().currentIndex(), 0);
}

// The filters have to be applied to the live information first, because both trees are drawn from
// its marks. Polling is armed last, once the page is complete.
void Karte_ServFilter_Online::Load() {
    ApplyRoutingToAllOutputs();
    {
        // Bringing the stored tab to the front must not look like a switch by the user; the clamp
        // keeps a stored index within the two tabs.
        const QSignalBlocker blocker(&Tabs());
        Tabs().setCurrentIndex(std::clamp(activeOutputTab_, 0, 1));
    }
    // Noting the output here keeps the next ServePageRequests from seeing a tab switch and
    // building the tree a second time.
    shownOutput_ = ActiveOutput();
    RebuildServiceViewTrees();
    BuildOutputStreamTree(shownOutput_, true);
    ArmPolling();
}

// Each output takes its check boxes when it is next served in front; only the output in front writes the
// card's program names.
void Karte_ServFilter_Online::RebuildServiceViewTrees() {
    for (const int output : {0, 1}) {
        BuildServiceViewTree(output, true);
        // The flag is set by hand, because filling_ suppresses it while the tree is built.
        Output(output).selectionChanged = true;
    }
}

bool Karte_ServFilter_Online::StoreRules() {
    DisarmPolling();
    StoreOnlineRoutingAllOutputs();
    activeOutputTab_ = ActiveOutput();
    return true;
}

bool Karte_ServFilter_Online::StoreOnlineRoutingAllOutputs() {
    // What was ticked since the last tick is stored too: else a box that the tree shows ticked would be left
    // out of what the card is programmed with.
    ServeSelectionChange();
    // StoreOnlineRouting works from the marks in the live information, which ServeSelectionChange
    // has just brought up to date for the output in front.
    CardStreamRecord& stream = context_.project.Stream(slot_);
    for (const int output : {0, 1})
        StoreOnlineRouting(output, InfoOf(output), stream, card_);
    return true;
}

void Karte_ServFilter_Online::AllowRestartTime() {
    // The time is only noted in read_ here; ReadStream hands it to the next read.
    read_.restartAllowance = kRestartTime;
}

// The counterpart of StoreOnlineRoutingAllOutputs: the project's filters set the marks of the live
// information, and the group title tells whether the output passes or drops by its filter.
void Karte_ServFilter_Online::ApplyRoutingToAllOutputs() {
    const CardStreamRecord& stream = context_.project.Stream(slot_);
    for (const int output : {0, 1}) {
        ApplyRoutingToStreamInfo(output, stream, InfoOf(output));
        Output(output).selection->setTitle(FilterModeCaption(IsDropFilter(stream, output)));
    }
}

bool Karte_ServFilter_Online::ReadStream(Progress& progress) {
    return routing::ReadServiceInformation(context_.link, slot_, progress, read_, kServiceFilterStream);
}

// With `full` the tree is made anew, otherwise its items are relabelled in place. A changed number
// of services forces a new tree in either case.
void Karte_ServFilter_Online::BuildServiceViewTree(int output, bool full) {
    // The rollback restores the earlier value on every way out, including the early return for
    // missing information.
    const QScopedValueRollback filling(filling_, true);
    CTreeCtrlColor& tree = *Output(output).serviceTree;
    LiveServiceInfoRecord& info = InfoOf(output);
    const CardStreamRecord& stream = context_.project.Stream(slot_);
    full |= !Fits(tree, info.services.size());
    if (full)
        tree.clear();
    if (!info.IsFilled()) {
        tree.clear();
        auto* none = new QTreeWidgetItem(&tree, {"No stream informations present!"});
        CTreeCtrlColor::SetItemBold(none, true);
        CTreeCtrlColor::SetItemColor(none, kRed);
        return;
    }
    // When the tree is kept, Fits has already found a top item, so root is not null.
    QTreeWidgetItem* root = full ? new QTreeWidgetItem(&tree) : tree.topLevelItem(0);
    root->setText(0, RootText(info.tsId, info.onId, {ratesValid_, info.rate}));
    for (int s = 0; s < std::ssize(info.services); ++s) {
        LiveServiceEntry& service = info.services[s];
        QTreeWidgetItem* item = ItemAt(root, s, full);
        item->setText(0, ServiceText(service, {ratesValid_, service.rate}));
        for (int k = 0; k < std::ssize(service.pids); ++k) {
            LivePidEntry& component = service.pids[k];
            // This has to come before ShowServiceChecks, whose component boxes depend on whether
            // the CA selection holds the component back.
            MarkHeldBackEcm(stream, output, service, component);
            ItemAt(item, k, full)->setText(0, DescribeStreamComponent(component, ratesValid_));
        }
    }
    ShowServiceChecks(root, info, font());
    // Only a new tree is expanded, so that relabelling leaves the branches as the user folded
    // them.
    if (full)
        tree.expandItem(root);
}

// Turns the boxes into marks and filters through ToggleOnlineFilter, then redraws what depends on
// them. Without filled information or a fitting tree the boxes are not read, but the output tree
// is still built.
void Karte_ServFilter_Online::SelectionChanged(int output) {
    const CTreeCtrlColor& tree = *Output(output).serviceTree;
    LiveServiceInfoRecord& info = InfoOf(output);
    if (info.IsFilled() && Fits(tree, info.services.size())) {
        RoutingChecks checks = ReadServiceChecks(tree.topLevelItem(0));
        // The remappings are copied before the toggle, since ShowToggledServices can tell a lost
        // one only by comparing.
        std::vector<std::vector<bool>> remappedBefore;
        for (const LiveServiceEntry& service : info.services) {
            std::vector<bool>& remapped = remappedBefore.emplace_back();
            for (const LivePidEntry& component : service.pids)
                remapped.push_back(component.remapped);
        }
        ToggleOnlineFilter(output, checks, info, context_.live.livePidInfo[output][output],
                           context_.project.Stream(slot_), context_.prompter);
        ShowToggledServices(output, remappedBefore);
        // Once its boxes were taken the root looks passed, whatever its own box shows, until the tree is
        // built anew.
        const QScopedValueRollback filling(filling_, true);
        ShowToggledRoot(tree.topLevelItem(0), info, font());
    }
    // Other components may now pass, so the lists of PIDs to measure are collected again.
    if (MeasurementOn())
        NoteRateLists(CollectRateLists());
    // A full build is needed because Fits would not notice a changed component within a service
    // that is still carried.
    BuildOutputStreamTree(output, true);
}

// A toggle relabels only what it drops: a dropped service reads without its rate and remapping, and so does
// a dropped component that has lost its remapping. The next poll or rate measurement relabels them all.
void Karte_ServFilter_Online::ShowToggledServices(int output,
                                                  const std::vector<std::vector<bool>>& remappedBefore) {
    const QScopedValueRollback filling(filling_, true);
    QTreeWidgetItem* root = Output(output).serviceTree->topLevelItem(0);
    const LiveServiceInfoRecord& info = InfoOf(output);
    // Items, information and remappedBefore are matched by position, so this relies on the fit
    // that SelectionChanged checked and on unchanged service and component counts.
    for (int s = 0; s < std::ssize(info.services); ++s) {
        const LiveServiceEntry& service = info.services[s];
        QTreeWidgetItem* item = root->child(s);
        if (!service.passed)
            item->setText(0, ServiceText(service, {false, 0}));
        for (int k = 0; k < std::ssize(service.pids); ++k) {
            const LivePidEntry& component = service.pids[k];
            if (remappedBefore[s][k] && !component.remapped)
                item->child(k)->setText(0, DescribeStreamComponent(component, false));
        }
    }
    ShowServiceChecks(root, info, font());
}

void Karte_ServFilter_Online::BuildOutputStreamTree(int output, bool full) {
    CTreeCtrlColor& tree = *Output(output).outputTree;
    // Before the first successful read there is nothing to draw, and the tree, program names and
    // measurement stay as they are.
    if (!read_.streamInfoRead)
        return;
    // The rates of the services and of the whole output are shown only when measured rates relabel the
    // tree; one built anew shows them in its components alone.
    const bool sumsShown = ratesValid_ && !full;
    const LiveServiceInfoRecord& info = InfoOf(output);
    const OutputIdOverrideRecord& ids = context_.project.Stream(slot_).idOverride[output];
    const std::vector<OutputService> carried = OutputServiceTable(info);
    const OutputRates rates = SumOutputRates(info);

    // The names are written from the indexes of the carried services within the information, in
    // the order of OutputServiceTable.
    std::vector<int> passed;
    for (const OutputService& entry : carried)
        passed.push_back(entry.service);
    WriteProgramNames(info, passed, card_[ChannelAt(output)].streamNames);

    full |= !Fits(tree, carried.size());
    if (full)
        tree.clear();
    QTreeWidgetItem* root = full ? new QTreeWidgetItem(&tree) : tree.topLevelItem(0);
    // The total covers the passed components; the SI data that the output carries besides them is
    // added here.
    root->setText(0, RootText(ids.tsId, ids.onId, {sumsShown, rates.total + siDataRate_}));
    CTreeCtrlColor::SetItemBold(root, true);
    for (int n = 0; n < std::ssize(carried); ++n) {
        const LiveServiceEntry& service = info.services[carried[n].service];
        QTreeWidgetItem* item = ItemAt(root, n, full);
        item->setText(0, ServiceText(service, {sumsShown, rates.service[carried[n].service]}, " Mbs"));
        CTreeCtrlColor::SetItemBold(item, true);
        // Black is set explicitly, because a relabelled item may still be red from an earlier
        // conflict.
        CTreeCtrlColor::SetItemColor(item, carried[n].conflict ? kRed : QColor(Qt::black));
        int shown = 0;
        for (const LivePidEntry& component : service.pids) {
            if (!PassesComponent(component))
                continue;
            // The position counts passing components only: when components 0 and 2 pass, they
            // become items 0 and 1.
            QTreeWidgetItem* child = ItemAt(item, shown++, full);
            child->setText(0, DescribeStreamComponent(component, ratesValid_));
        }
    }
    tree.expandItem(root);
    ShowMeasurement(output);
}

// The maximum comes in kbit/s and the sums in bit/s. A maximum of 31668 is divided by 1000 and
// shown as "31.668 Mbps".
void Karte_ServFilter_Online::ShowMeasurement(int output) {
    Karte_ServFilter_Online_Routing& page = Output(output);
    const std::optional<double> max = MaxValidDataRate(card_, context_.project.Stream(slot_), output);
    const bool shown = ratesValid_ && max;
    page.maxRate->setVisible(shown);
    page.nullRate->setVisible(shown);
    // Overflow is hidden first, so that the early return does not leave an old warning on the
    // page.
    page.overflow->setVisible(false);
    if (!shown)
        return;
    page.maxRate->setText(QString::asprintf("Max. valid data rate:\n%.3f Mbps", *max / 1000));
    const routing::NullPacketRate reserve =
        routing::DescribeNullPacketRate(*max / 1000, SumOutputRates(InfoOf(output)).total + siDataRate_);
    page.nullRate->setText(reserve.text);
    page.nullRate->SetTextColor(reserve.color);
    page.overflow->setVisible(reserve.overflow);
}

void Karte_ServFilter_Online::ServePageRequests() {
    if (const int active = ActiveOutput(); active != shownOutput_) {
        shownOutput_ = active;
        activeOutputTab_ = active;
        BuildServiceViewTree(active, true);
        // The switch counts as a change, so ServeSelectionChange below takes the boxes and builds
        // the output tree of the new tab in the same call.
        Output(active).selectionChanged = true;
    }
    ClearSelectionUnlessHovered(*Output(ActiveOutput()).serviceTree);
    ServeSelectionChange();
}

void Karte_ServFilter_Online::ServeSelectionChange() {
    // The flag is cleared before the boxes are taken, so that a change noted while
    // SelectionChanged runs is kept for the next call.
    if (const int active = ActiveOutput(); std::exchange(Output(active).selectionChanged, false))
        SelectionChanged(active);
}

bool Karte_ServFilter_Online::CollectRateLists() {
    // Both inputs of the output in front are handed over, not just the one its tree shows.
    return CollectMeasurementPids(OnlineInputs(context_.live.liveServiceInfo[ActiveOutput()].data(), 2),
                                  context_.live.dataRateLists);
}

void Karte_ServFilter_Online::ShowMeasuring(bool on) {
    // Both pages show the same state, as there is one measurement for the sheet.
    for (Karte_ServFilter_Online_Routing* page : outputs_)
        page->measureDataRate->setChecked(on);
}

void Karte_ServFilter_Online::RatesStopped() {
    const int active = ActiveOutput();
    // Cleared before the builds, which read it to leave the rates out. The service tree is only
    // relabelled, while the output tree is made anew.
    ratesValid_ = false;
    BuildServiceViewTree(active, false);
    BuildOutputStreamTree(active, true);
}

void Karte_ServFilter_Online::RatesRead() {
    const int active = ActiveOutput();
    // The rates have to be in the live information before the trees are drawn. What is returned is
    // the SI rate that the output total and the reserve add.
    siDataRate_ = ApplyMeasuredDataRates(OnlineInputs(context_.live.liveServiceInfo[active].data(), 2),
                                         context_.live.dataRateLists, active);
    ratesValid_ = true;
    BuildServiceViewTree(active, false);
    // Relabelling instead of a full build is what lets the service and output sums appear.
    BuildOutputStreamTree(active, false);
}

}  // namespace nexo
