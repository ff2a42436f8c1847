/*
 * Lets the user choose, on one tab per CAM, which services and components that CAM descrambles,
 * and shows the state the CAM reports. Loading makes working copies of the live stream
 * information, applies the stored routing to them and builds the trees from them. A tick goes from
 * the tree into the copy and back out to the tree, the counts and the overview; storing turns the
 * copies into routing records again. The copies are therefore prepared before any tree is built,
 * and a flag that is set while a tree is being filled keeps the program's own changes from
 * counting as ticks.
 */
#include "cards/servfilter/cam_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "cards/routing/ts_page_helpers.h"
#include "core/exchange/service_texts.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/project/live_readings.h"
#include "ui/busy_guard.h"
#include "ui/color_tree.h"
#include "ui/controls.h"
#include "ui/label.h"
#include "ui/lamp.h"

namespace nexo {
namespace {

const QColor kRed(0xFF, 0, 0);
const QColor kGreen(0, 0xB0, 0x50);
// In average characters. The list of descrambled services has room for a component and its language, such
// as "(0x0302) - Audio MPEG-2 (eng)"; both trees scroll sideways for a longer text instead of cutting it.
constexpr int kServiceTreeWidth = 40;
constexpr int kOverviewTreeWidth = 46;

// Each item carries its index in the services or components, because entries that aren't shown
// leave gaps: with service 1 hidden, the item in row 1 carries index 2.
constexpr int kIndexRole = Qt::UserRole;
constexpr Milliseconds kHoverInterval{200};

// IDs are padded to four hex digits, so service 0x12 remapped to 0x100 begins "0x0012 ==> 0x0100 -
// ", followed by its name.
QString ServiceText(const LiveServiceEntry& service) {
    QString text = QString::asprintf("0x%.4X", service.serviceId);
    if (service.remapped)
        text += QString::asprintf(" ==> 0x%.4X", service.newServiceId);
    return text + " - " + service.Name();
}

// Red when scrambled, underlined when new, always bold.
void StyleCamTreeItem(QTreeWidgetItem* item, const QFont& font, bool red, bool underline) {
    // Starts from the font passed in, not from the item's own, so an underline from an earlier
    // pass goes away once the entry is no longer new.
    QFont own = font;
    own.setUnderline(underline);
    own.setBold(true);
    item->setFont(0, own);
    CTreeCtrlColor::SetItemColor(item, red ? kRed : QColor(Qt::black));
}

// Both calls can make the tree emit itemChanged, so callers hold filling_ set meanwhile.
void SetCheck(QTreeWidgetItem* item, bool checked) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Looks for the stored index, not the row, and returns null if no child carries it.
QTreeWidgetItem* FindChildWith(QTreeWidgetItem* parent, int index) {
    for (int n = 0; n < parent->childCount(); ++n) {
        if (parent->child(n)->data(0, kIndexRole).toInt() == index)
            return parent->child(n);
    }
    return nullptr;
}

QTreeWidgetItem* FindTopWith(QTreeWidget& tree, int index) {
    for (int n = 0; n < tree.topLevelItemCount(); ++n) {
        if (tree.topLevelItem(n)->data(0, kIndexRole).toInt() == index)
            return tree.topLevelItem(n);
    }
    return nullptr;
}

QWidget* LampRow(Lamp* lamp, const QString& text) {
    return Panel({}, Row({lamp, text, kStretch}));
}

}  // namespace

Karte_ServFilter_CAM_Page::Karte_ServFilter_CAM_Page()
    : serviceTree(MakeOnlineTree("camServiceTree", kServiceTreeWidth)),
      overviewTree(MakeOnlineTree("camOverviewTree", kOverviewTreeWidth)),
      mode1(MakeRadioButton("caMode1", "Mode 1 (standard)")),
      mode2(MakeRadioButton("caMode2", "Mode 2")),
      serviceCount(Named<CLabel>("serviceCount", "0 Services")),
      pidCount(Named<CLabel>("pidCount", "0 PIDs")),
      installation(Named<Lamp>("installationLamp", "Installation")),
      initialization(Named<Lamp>("initializationLamp", "Initialization")),
      decryption(Named<Lamp>("decryptionLamp", "Decryption")),
      refresh(Named<QPushButton>("refreshState", "Refresh state")) {
    auto* overview = Named<CLabel>("camOverview", "CAM-Overview");
    overview->setAlignment(Qt::AlignCenter);
    overview->SetFontBold(true);
    overview->SetFontUnderline(true);
    serviceCount->SetFontBold(true);
    pidCount->SetFontBold(true);
    // Nothing has been read from the CAM yet, so the lamps claim neither good nor fault.
    for (Lamp* lamp : {installation, initialization, decryption})
        lamp->SetState(LampState::Unknown);
    auto* side =
        Column({Group("CA-Mode identification", Column({mode1, mode2})), overview, serviceCount, pidCount,
                Group("CAM-State", Column({LampRow(installation, "Installation"),
                                           LampRow(initialization, "Initialization"),
                                           LampRow(decryption, "Decryption"), refresh})),
                kStretch});
    setLayout(Row({Group("Service-/ PES-Overview for CAM-Selection (red = scrambled)", Column({serviceTree})),
                   Group("CAM-Descrambling", Column({overviewTree})), side}));
}

// The sheet keeps a reference to the caller's activeOutputTab and writes to it, so that variable
// must outlive the sheet.
Karte_ServFilter_CAM_Sheet::Karte_ServFilter_CAM_Sheet(Context& context, SlotId slot, int& activeOutputTab)
    : CardPage(context, slot),
      activeOutputTab_(activeOutputTab),
      mode_(Named<CLabel>("camMode")),
      tabs_(Named<QTabWidget>("cams")) {
    mode_->SetFontBold(true);
    for (int cam = 0; cam < kCamCount; ++cam) {
        auto* page = new Karte_ServFilter_CAM_Page;
        cams_[cam] = page;
        tabs_->addTab(page, {});
        // itemChanged also fires for changes made by the program; without the test of filling_,
        // each redraw would start SelectionChanged again from a half-filled tree.
        connect(page->serviceTree, &QTreeWidget::itemChanged, this, [this, cam] {
            if (!filling_)
                SelectionChanged(cam);
        });
        connect(page->refresh, &QPushButton::clicked, this, [this, cam] { ReadCamState(cam); });
    }
    // Connected only after the tabs are added: adding the first one already changes the current
    // index, and the handler would then run before Load has prepared the copies.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        const int cam = CurrentCam();
        BuildCamServiceTree(cam, false);
        BuildCamOverviewTree(cam);
        // Under a CAM cascade both CAMs work on output A, which the other pages then show.
        activeOutputTab_ = Options().Has(HardwareOption::CamCascade) ? 0 : cam;
    });
    setLayout(Column({mode_, tabs_}));
    ShowCamTitles();
    // The timer's callback uses this sheet, so the sheet is made its parent and the timer goes
    // when the sheet does.
    auto* hover = new IdleTimer(context.busy, kHoverInterval,
                                [this] { ClearSelectionUnlessHovered(*Cam(CurrentCam()).serviceTree); });
    hover->setParent(this);
    hover->start();
}

// A tab widget without a current tab reports -1, which must not be used as an array index.
int Karte_ServFilter_CAM_Sheet::CurrentCam() const {
    return std::max(tabs_->currentIndex(), 0);
}

Flags<HardwareOption> Karte_ServFilter_CAM_Sheet::Options() const {
    return context_.project.Stream(slot_).mode.options;
}

void Karte_ServFilter_CAM_Sheet::ShowCamTitles() {
    const CamTitles titles = DescribeCamTitles(card_.cardType, Options());
    mode_->setText(titles.mode);
    mode_->setVisible(!titles.mode.isEmpty());
    for (int cam = 0; cam < kCamCount; ++cam)
        tabs_->setTabText(cam, titles.tabs[cam]);
}

void Karte_ServFilter_CAM_Sheet::Load() {
    ShowCamTitles();
    const CardStreamRecord& stream = context_.project.Stream(slot_);
    // The order matters: the copies are made first, then the routing is applied to them, and only
    // then are the trees built. The second CAM's routing is applied with the input that the
    // preparation returned for it, which need not be input 1.
    copies_ = PrepareCamCopies(Options(), context_.live.liveServiceInfo);
    ApplyCamRouting(0, 0, stream, copies_.first);
    ApplyCamRouting(copies_.secondInput, 1, stream, copies_.second);
    for (int cam = 0; cam < kCamCount; ++cam) {
        const bool mode2 = CamRoutingOf(stream, cam).flags.Has(CamFlag::CaMode2);
        Cam(cam).mode1->setChecked(!mode2);
        Cam(cam).mode2->setChecked(mode2);
        BuildCamServiceTree(cam, true);
        // Runs the same path as a click, so that the counts and the overview match the ticks just
        // loaded.
        SelectionChanged(cam);
    }
    // Without the blocker, setting the tab would run the currentChanged handler and overwrite
    // activeOutputTab_. An output number beyond the last CAM selects the last tab, while the
    // number itself stays as it is.
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(std::clamp(activeOutputTab_, 0, kCamCount - 1));
}

bool Karte_ServFilter_CAM_Sheet::StoreRules() {
    StoreCamRouting();
    activeOutputTab_ = Options().Has(HardwareOption::CamCascade) ? 0 : CurrentCam();
    return true;
}

bool Karte_ServFilter_CAM_Sheet::StoreCamRouting() {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    for (int cam = 0; cam < kCamCount; ++cam)
        CamRoutingOf(stream, cam).flags.Set(CamFlag::CaMode2, Cam(cam).mode2->isChecked());
    // The list of descrambled services is made anew, the first CAM's first. A CAM without stream information
    // keeps its routing record, and its services in the list too: made anew from a page that shows nothing,
    // they would be lost as soon as the window was opened, and a save and the printout would say that nothing
    // is descrambled while the card goes on descrambling them.
    const CamInfoRecord before = std::exchange(stream.camInfo, {});
    // One counter serves both CAMs, so the second CAM's entries follow the first's: after three
    // entries of the first, the next goes to position 3.
    int infoCount = 0;
    for (int cam = 0; cam < kCamCount; ++cam) {
        if (!BuildCamRouting(InputOf(cam), cam, CopyOf(cam), stream, infoCount))
            KeepCamInfo(before, cam, stream, infoCount);
    }
    return true;
}

// Clears the reported flags along with the lamps. The lamps are set directly because ShowLamps
// would read the cleared flags as two faults and a good decryption, not as unknown.
void Karte_ServFilter_CAM_Sheet::ResetCamStateLamps() {
    for (int cam = 0; cam < kCamCount; ++cam) {
        for (Lamp* lamp : {Cam(cam).installation, Cam(cam).initialization, Cam(cam).decryption})
            lamp->SetState(LampState::Unknown);
        Flags<CamFlag>& reported = context_.live.liveCamServices[cam].flags;
        for (const CamFlag flag : {CamFlag::Installed, CamFlag::Initialized, CamFlag::DecryptionFailed})
            reported.Clear(flag);
    }
}

// With rebuild the items are made anew; without it the existing ones are found by index and
// updated in place. SelectionChanged needs the second way: it can run from within an item's own
// change signal, where clearing the tree would delete that item while it is in use.
void Karte_ServFilter_CAM_Sheet::BuildCamServiceTree(int cam, bool rebuild) {
    // The former value comes back on every way out, including the early return below.
    const QScopedValueRollback filling(filling_, true);
    CTreeCtrlColor& tree = *Cam(cam).serviceTree;
    LiveServiceInfoRecord& info = RecordOf(cam);
    if (rebuild || !info.IsFilled())
        tree.clear();
    if (!info.IsFilled()) {
        auto* none = new QTreeWidgetItem(&tree, {"No stream informations present!"});
        StyleCamTreeItem(none, font(), true, false);
        return;
    }
    for (int s = 0; s < std::ssize(info.services); ++s) {
        LiveServiceEntry& service = info.services[s];
        // A service that isn't shown loses its selection and that of its components, since the
        // user could neither see nor untick it.
        if (!ShowsCamService(service)) {
            service.camSelected = false;
            for (LivePidEntry& component : service.pids)
                component.camSelected = false;
            continue;
        }
        // An update adds no items: a service that has none yet is skipped until the next rebuild.
        QTreeWidgetItem* item = rebuild ? new QTreeWidgetItem(&tree) : FindTopWith(tree, s);
        if (!item)
            continue;
        item->setData(0, kIndexRole, s);
        item->setText(0, ServiceText(service));
        SetCheck(item, service.camSelected);
        for (int k = 0; k < std::ssize(service.pids); ++k) {
            const LivePidEntry& component = service.pids[k];
            if (!ShowsCamComponent(component))
                continue;
            QTreeWidgetItem* child = rebuild ? new QTreeWidgetItem(item) : FindChildWith(item, k);
            if (!child)
                continue;
            child->setData(0, kIndexRole, k);
            child->setText(0, DescribeStreamComponent(component, false));
            SetCheck(child, component.camSelected);
            StyleCamTreeItem(child, font(), component.scrambled, component.isNew);
        }
        // The service is underlined for a new component too, so the news is visible while the
        // branch is closed.
        StyleCamTreeItem(item, font(), service.scrambled, service.isNew || service.hasNewPids);
    }
}

void Karte_ServFilter_CAM_Sheet::SelectionChanged(int cam) {
    LiveServiceInfoRecord& info = RecordOf(cam);
    if (info.IsFilled()) {
        // Starts from the checks of the record and overwrites just those that have an item, so
        // entries missing from the tree keep theirs.
        RoutingChecks checks = CamChecksOf(info);
        CTreeCtrlColor& tree = *Cam(cam).serviceTree;
        for (int n = 0; n < tree.topLevelItemCount(); ++n) {
            const QTreeWidgetItem* item = tree.topLevelItem(n);
            ServiceChecks& shown = checks.services[item->data(0, kIndexRole).toInt()];
            shown.service = item->checkState(0) == Qt::Checked;
            for (int c = 0; c < item->childCount(); ++c)
                shown.components[item->child(c)->data(0, kIndexRole).toInt()] =
                    item->child(c)->checkState(0) == Qt::Checked;
        }
        UpdateCamSelection(checks, info);
        // The ticks must have been read by now, as this redraws the boxes from the record that
        // UpdateCamSelection has just changed.
        BuildCamServiceTree(cam, false);
        ShowCounts(cam);
    }
    BuildCamOverviewTree(cam);
}

void Karte_ServFilter_CAM_Sheet::ShowCounts(int cam) {
    const CamCounts counts = CountCamSelection(RecordOf(cam));
    Cam(cam).serviceCount->setText(QString("%1 Services").arg(counts.services));
    Cam(cam).pidCount->setText(QString("%1 PIDs").arg(counts.pids));
}

// Goes through every record in the CAM's copy, whereas the service tree shows a single one. A
// service must both pass and be selected to be listed.
void Karte_ServFilter_CAM_Sheet::BuildCamOverviewTree(int cam) {
    CTreeCtrlColor& tree = *Cam(cam).overviewTree;
    tree.clear();
    for (const LiveServiceInfoRecord& info : CopyOf(cam)) {
        for (const LiveServiceEntry& service : info.services) {
            if (!service.passed || !service.camSelected)
                continue;
            auto* item = new QTreeWidgetItem(&tree, {ServiceText(service)});
            CTreeCtrlColor::SetItemBold(item, true);
            for (const LivePidEntry& component : service.pids) {
                if (!ShowsCamComponent(component) || !component.camSelected)
                    continue;
                auto* child = new QTreeWidgetItem(item, {DescribeStreamComponent(component, false)});
                // The colour follows camScrambled, not the scrambled flag that colours the service
                // tree.
                CTreeCtrlColor::SetItemColor(child, component.camScrambled ? kRed : kGreen);
                CTreeCtrlColor::SetItemBold(child, true);
            }
            tree.expandItem(item);
        }
    }
}

void Karte_ServFilter_CAM_Sheet::ReadCamState(int cam) {
    LiveServiceInfoRecord& info = RecordOf(cam);
    if (!info.IsFilled())
        return;
    {
        // The inner block limits the guard to the transfer. If the read fails, the guard is
        // released as well, and the lamps and the overview stay as they were.
        const BusyGuard busy(context_.busy);
        if (!ReadTable(context_.link, slot_, TableClass::Status, OfCam(TableTag::CamServices, cam)).Ok())
            return;
    }
    // Marks the record before the overview is rebuilt, so that the overview shows the state just
    // read.
    MarkCamState(context_.live.liveCamServices[cam], info);
    ShowLamps(cam);
    BuildCamOverviewTree(cam);
}

// DecryptionFailed counts the other way round from the other two flags: a report with only
// Installed set shows installation good, initialization at fault and decryption good.
void Karte_ServFilter_CAM_Sheet::ShowLamps(int cam) {
    const Flags<CamFlag> reported = context_.live.liveCamServices[cam].flags;
    const auto lamp = [](bool good) { return good ? LampState::Good : LampState::Fault; };
    Cam(cam).installation->SetState(lamp(reported.Has(CamFlag::Installed)));
    Cam(cam).initialization->SetState(lamp(reported.Has(CamFlag::Initialized)));
    Cam(cam).decryption->SetState(lamp(!reported.Has(CamFlag::DecryptionFailed)));
}

}  // namespace nexo
