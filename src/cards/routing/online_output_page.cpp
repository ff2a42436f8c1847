/*
 * Shows one output of a card as two trees, the pass list of a selected input and the resulting
 * output stream, and takes the user's input on them. Clicks and keys do no routing work here: they
 * note the chosen row, input or view and raise public request flags for the page's owner. Edit()
 * hands the live records to the editing rules, with the page itself as their PassListView, so the
 * rules reach the rows through ItemOf(). Both build methods write to the live records as well as
 * to the widgets, so drawing is not free of side effects. While filling_ is set, tree signals come
 * from the code and not from the user, and are ignored.
 */
#include "cards/routing/online_output_page.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "cards/routing/ts_page_helpers.h"
#include "cards/window/output_tabs.h"
#include "core/exchange/service_texts.h"
#include "ui/controls.h"

namespace nexo {
namespace {

using routing::PassListRow;
using Kind = PassListRow::Kind;

// These three slots on column 0 hold a row's PassListRow. AddRow() writes them and RowOf() reads
// them back, so a change to one needs the same change to the other.
constexpr int kKindRole = Qt::UserRole;
constexpr int kServiceRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole + 2;
const QColor kRed(255, 0, 0);

// Rebuilds the key from the item instead of keeping item pointers, which a rebuild of the list
// would leave dangling.
PassListRow RowOf(const QTreeWidgetItem& item) {
    return {static_cast<Kind>(item.data(0, kKindRole).toInt()), item.data(0, kServiceRole).toInt(),
            item.data(0, kIndexRole).toInt()};
}

// Pads to four upper-case hexadecimal digits, so a TS-ID of 42 reads 0x002A. Both trees use it for
// their root text.
QString IdsText(std::uint16_t tsId, std::uint16_t onId) {
    return QString::asprintf("TS-ID:0x%.4X   ON-ID:0x%.4X", tsId, onId);
}

// Callers pass a default-constructed, invalid QColor for a row without a conflict.
void SetItemLook(QTreeWidgetItem* item, bool bold, const QColor& color) {
    CTreeCtrlColor::SetItemBold(item, bold);
    CTreeCtrlColor::SetItemColor(item, color);
}

CTreeCtrlColor* MakeTree(const QString& name) {
    return MakeOnlineTree(name, 58);
}

// Labels start hidden; BuildOutputStreamTree() and ShowRateLabels() decide on each build which of
// them appear.
CLabel* MakeLabel(const QString& name, bool bold, const QColor& color = {}) {
    auto* label = new CLabel;
    label->setObjectName(name);
    label->SetFontBold(bold);
    label->SetTextColor(color);
    label->hide();
    return label;
}

// The suffix of a PID row that tells what the PID carries.
QString PidSuffix(const LivePidEntry& pid) {
    // Goes by the PID number alone. For ECM and EMM PIDs BuildInputPassListTree() replaces this
    // suffix with one that carries the CAS ID.
    switch (pid.pid) {
    case kPatPid: return " - PAT";
    case kCatPid: return " - CAT";
    case kNitPid: return " - NIT";
    case kSdtPid: return " - SDT";
    case kEitPid: return " - EIT";
    case kTdtPid: return " - TDT";
    default: return {};
    }
}

}  // namespace

// The constructor sets up widgets and signals but fills neither tree; that is left to the build
// methods. Widgets created here without a parent get one when the layouts are installed.
OnlineOutputPage::OnlineOutputPage(Context& context, SlotId slot, int output, OnlineRoutingState& state)
    : context_(context),
      slot_(slot),
      stream_(context.project.Stream(slot)),
      output_(output),
      state_(state),
      inputButtons_(new QButtonGroup(this)),
      serviceViewButton_(MakeRadioButton("serviceView", "Service view", [this] { ChooseView(true); })),
      pidViewButton_(MakeRadioButton("pidView", "PID-View", [this] { ChooseView(false); })),
      measureRates_(
          MakeCheckBox("measureRates", "Data rate measurement", [this] { rateCheckChanged = true; })),
      passList_(MakeTree("passList")),
      outputTree_(MakeTree("outputStream")),
      conflictLabel_(MakeLabel("conflict", true, kRed)),
      maxRateLabel_(MakeLabel("maxRate", true)),
      overflowLabel_(MakeLabel("overflow", true, kRed)),
      nullRateLabel_(MakeLabel("nullRate", true)) {
    setObjectName(QString("output%1").arg(PortLetter(output)));
    QHBoxLayout* inputRow = Row({"Input:"});
    for (int input = 0; input < kStreamInputCount; ++input) {
        inputs_[input] = MakeRadioButton("input" + PortLetter(input), PortLetter(input),
                                         [this, input] { SelectInput(input); });
        inputButtons_->addButton(inputs_[input]);
        inputRow->addWidget(inputs_[input]);
    }
    inputRow->addStretch(1);
    // A group of its own keeps the view choice exclusive without affecting the choice of the
    // input.
    auto* viewButtons = new QButtonGroup(this);
    viewButtons->addButton(serviceViewButton_);
    viewButtons->addButton(pidViewButton_);
    serviceViewButton_->setChecked(true);
    overflowLabel_->setText(">>> Overflow! <<<");
    conflictLabel_->setText(">>> PID-Conflict! <<<");

    QPushButton* remap = MakeButton("remapping", "Remapping", [this] { remapRequest = true; });
    resolve_ = MakeButton("resolveConflicts", "Save ID-Conflict!", [this] { resolveConflictRequest = true; });
    resolve_->hide();

    QGroupBox* passGroup = Group("Pass-List of the selected input", Column({inputRow, passList_}));
    QGroupBox* outputGroup = Group("Output stream", Column({outputTree_}));
    QVBoxLayout* side = Column({serviceViewButton_, pidViewButton_, remap, measureRates_, conflictLabel_,
                                resolve_, kStretch, maxRateLabel_, nullRateLabel_, overflowLabel_});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(passGroup, 1);
    layout->addWidget(outputGroup, 1);
    layout->addLayout(side);

    // A click on a check box changes the item without necessarily making it current. Making it
    // current here fires currentItemChanged, so chosenRow_ names the changed row before the checks
    // are taken.
    connect(passList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_)
            return;
        passList_->setCurrentItem(item);
        applyChecksRequest = true;
    });
    // The keys move the chosen row as well, so the pass list is used without a mouse too. A row chosen only
    // under the mouse would leave a PMT or ECM that the Space key unticks in the PID view dropped, without
    // the refusal that a click gets, and Remapping would take the row that the mouse rested on last.
    connect(passList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_ && item)
            chosenRow_ = RowOf(*item);
    });
    // One click may raise the same request through several signals. That does no harm, as the flag
    // is only set to true and not counted.
    connect(passList_, &QTreeWidget::itemClicked, this, [this] { applyChecksRequest = true; });
    connect(passList_, &QTreeWidget::itemDoubleClicked, this, [this] { remapRequest = true; });
    passList_->installEventFilter(this);
    connect(passList_, &QTreeWidget::itemActivated, this, [this] { applyChecksRequest = true; });
}

// Only notes the key press and passes the event on, so the tree still moves its current row or
// toggles the check box itself.
bool OnlineOutputPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == passList_ && event->type() == QEvent::KeyPress)
        applyChecksRequest = true;
    return QWidget::eventFilter(watched, event);
}

// selectedInput_ may be negative while no input is chosen; the clamp then falls back to input 0
// instead of indexing before the array. Pids() and Edit() do the same, so all three agree on the
// input.
LiveServiceInfoRecord& OnlineOutputPage::Services() const {
    return context_.live.liveServiceInfo[output_][std::max(selectedInput_, 0)];
}

LivePidInfoRecord& OnlineOutputPage::Pids() const {
    return context_.live.livePidInfo[output_][std::max(selectedInput_, 0)];
}

// The values are matched to OnlineEdit by position, so their order must follow the struct's
// members. The result holds references to live records and to this page and is meant for immediate
// use, not for keeping.
routing::OnlineEdit OnlineOutputPage::Edit() {
    return {stream_,
            output_,
            std::max(selectedInput_, 0),
            context_.live.liveServiceInfo[output_],
            context_.live.livePidInfo[output_],
            state_.outputs.shown[output_],
            state_.ratesValid,
            *this,
            context_.prompter};
}

// The selected input can change here, if ShownRoutingInput() settles on another one. No rebuild is
// requested for that, so the pass list follows only with the next build.
void OnlineOutputPage::ShowInputs() {
    selectedInput_ = ShownRoutingInput(stream_, selectedInput_);
    for (int input = 0; input < kStreamInputCount; ++input)
        inputs_[input]->setEnabled(IsInputInUse(stream_, input));
    inputs_[selectedInput_]->setChecked(true);
}

void OnlineOutputPage::SelectInput(int input) {
    selectedInput_ = input;
    rebuildRequest = true;
}

void OnlineOutputPage::ChooseView(bool serviceView) {
    // Must be tested before serviceView_ is overwritten. Only the step from the service view to
    // the PID view asks for a sync; choosing the current view again just rebuilds.
    if (!serviceView && serviceView_)
        syncRequest = true;
    serviceView_ = serviceView;
    rebuildRequest = true;
}

bool OnlineOutputPage::MeasureRates() const {
    return measureRates_->isChecked();
}

void OnlineOutputPage::SetMeasureRates(bool on) {
    measureRates_->setChecked(on);
}

// Finds the item of a row key, or null when the index is out of range, the row belongs to the view
// not shown, or the PID has no row. Callers must test for null, since a key can outlive its row.
QTreeWidgetItem* OnlineOutputPage::ItemOf(const PassListRow& row) const {
    const auto at = [](const auto& items, int index) -> QTreeWidgetItem* {
        return index >= 0 && index < std::ssize(items) ? items[index] : nullptr;
    };
    switch (row.kind) {
    case Kind::Input: return passItems_.root;
    case Kind::Service: return at(passItems_.services, row.service);
    case Kind::Component:
        return row.service >= 0 && row.service < std::ssize(passItems_.components)
                   ? at(passItems_.components[row.service], row.index)
                   : nullptr;
    case Kind::Pid: return at(pidItems_, row.index);
    }
    return nullptr;
}

// A row that is not shown counts as unchecked, so false does not prove that the user cleared a
// box.
bool OnlineOutputPage::Checked(const PassListRow& row) const {
    const QTreeWidgetItem* item = ItemOf(row);
    return item && item->checkState(0) == Qt::Checked;
}

void OnlineOutputPage::SetChecked(const PassListRow& row, bool checked) {
    if (QTreeWidgetItem* item = ItemOf(row)) {
        // The rollback restores the earlier value instead of writing false, so a call made while
        // the list is already being filled does not end the suppression too soon.
        const QScopedValueRollback filling(filling_, true);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void OnlineOutputPage::SetText(const PassListRow& row, const QString& text) {
    if (QTreeWidgetItem* item = ItemOf(row)) {
        const QScopedValueRollback filling(filling_, true);
        item->setText(0, text);
    }
}

void OnlineOutputPage::SetStyle(const PassListRow& row, const TreeItemFlags& flags) {
    if (QTreeWidgetItem* item = ItemOf(row)) {
        const QScopedValueRollback filling(filling_, true);
        SetTreeItemStyle(item, passList_->font(), flags);
    }
}

// The stored key is checked against the present items, so a component row that has gone since it
// was chosen yields nothing.
std::optional<PassListRow> OnlineOutputPage::Selected() const {
    if (!chosenRow_ || !ItemOf(*chosenRow_))
        return std::nullopt;
    return chosenRow_;
}

// Takes the tree's current row, not the one under the pointer; the pointer only has to rest on
// some row of the visible list. Otherwise the highlight is cleared, while the current item and
// chosenRow_ stay as they are.
void OnlineOutputPage::FollowMouse() {
    QWidget* area = passList_->viewport();
    const QPoint at = area->mapFromGlobal(QCursor::pos());
    const QTreeWidgetItem* current = passList_->currentItem();
    if (area->isVisible() && area->rect().contains(at) && passList_->itemAt(at) && current) {
        chosenRow_ = RowOf(*current);
        return;
    }
    passList_->clearSelection();
}

QTreeWidgetItem* OnlineOutputPage::AddRow(QTreeWidgetItem* parent, const PassListRow& row) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(passList_);
    // The flags leave out ItemIsEditable, so a double click, which requests remapping, does not
    // open a text editor in the row.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setData(0, kKindRole, static_cast<int>(row.kind));
    item->setData(0, kServiceRole, row.service);
    item->setData(0, kIndexRole, row.index);
    // Qt draws a check box only once the item has a check state, so this is needed even for rows
    // that are set again right away.
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// The tree deletes its items on clear(), so every stored pointer has to go with them. filling_
// keeps the change of the current item from setting chosenRow_ while this runs.
void OnlineOutputPage::ClearPassList() {
    const QScopedValueRollback filling(filling_, true);
    passList_->clear();
    chosenRow_.reset();
    passItems_.root = nullptr;
    passItems_.services.clear();
    passItems_.components.clear();
    pidItems_.clear();
}

// Draws the selected input's rows from the live records and updates some pass and CA flags on the
// way. The flags of a row are settled before its check box is set, because the box is derived from
// them.
void OnlineOutputPage::BuildInputPassListTree(Build build) {
    const QScopedValueRollback filling(filling_, true);
    LiveServiceInfoRecord& services = Services();
    LivePidInfoRecord& pids = Pids();
    const int input = std::max(selectedInput_, 0);
    // A refresh renews the items of the last rebuild; where they no longer fit the records, it rebuilds. The
    // service view has no PID rows.
    const std::ptrdiff_t pidRows = serviceView_ ? 0 : std::ssize(pids.pids);
    const bool fits = passItems_.root && std::ssize(passItems_.services) == std::ssize(services.services) &&
                      std::ssize(pidItems_) == pidRows;
    const bool rebuild = build == Build::Rebuild || !fits;
    if (rebuild)
        ClearPassList();

    // In bypass one input goes through as a whole. The list of any other input is emptied; that of
    // the bypassed input shows each row checked, whatever its record says.
    const std::optional<int> bypassed = BypassedInput(stream_, output_);
    if (bypassed && *bypassed != input)
        return ClearPassList();
    const bool bypass = bypassed.has_value();
    if (!services.IsFilled())
        return;

    QString inputText = IdsText(services.tsId, services.onId);
    if (state_.ratesValid)
        inputText += " - " + MegabitText(services.rate) + " Mbps";
    if (rebuild)
        passItems_.root = AddRow(nullptr, {Kind::Input});
    // Records that this input's rows have been on display for this output. Edit() passes these
    // marks to the rules as "shown".
    state_.outputs.shown[output_][input] = true;
    passItems_.root->setText(0, inputText);
    passItems_.root->setCheckState(0, services.passed || bypass ? Qt::Checked : Qt::Unchecked);
    SetTreeItemStyle(
        passItems_.root, passList_->font(),
        {.marked = services.passed || bypass, .underline = services.isNew, .dimmed = !serviceView_});

    // An ECM used by a passed service must pass too, so its PID entry is set here in either view.
    // Clearing caDropped first lets MarkCaBlocked() decide afresh further down. The visitor may be
    // called for several services; found keeps the work to the first match.
    for (LivePidEntry& t : pids.pids) {
        bool found = false;
        ForEachComponentWithPid(services, t.pid, [&](const LiveServiceEntry& service, const LivePidEntry& c) {
            if (!found && service.passed && c.kind == kKindEcm) {
                found = true;
                t.passed = true;
                t.caDropped = false;
            }
        });
    }

    if (!serviceView_) {
        // Brings the component state of this input into its PID entries before the PID rows read
        // them.
        SyncRoutingTables(RoutingSync::ComponentsToPids, context_.live.liveServiceInfo[output_],
                          context_.live.livePidInfo[output_], input);
        // True when at least one passed service has an ECM component; EMMs are of use only then.
        const bool scrambled = std::ranges::any_of(services.services, [](const LiveServiceEntry& s) {
            return s.passed && std::ranges::find(s.pids, kKindEcm, &LivePidEntry::kind) != s.pids.end();
        });
        // With a CAT source that maps to an input, 0 or higher, the EMM entries keep their own
        // pass state. With a negative result they follow scrambled.
        const bool catAuto = SourceInput(stream_.siConfig[output_].cat.source) < 0;
        if (rebuild)
            pidItems_.assign(pids.pids.size(), nullptr);
        for (int index = 0; index < std::ssize(pids.pids); ++index) {
            LivePidEntry& t = pids.pids[index];
            // The null PID gets no row. Its slot in pidItems_ stays null, so indexes still match
            // those of pids.pids.
            if (t.pid == kNullPid)
                continue;
            QString suffix = PidSuffix(t);
            if (t.kind == kKindEcm) {
                suffix = QString::asprintf(" - ECM (CAS_ID 0x%.4X", t.caSystemId);
                MarkCaBlocked(stream_, output_, input, t);
            }
            // If several EMM entries share this PID, the last one gives the suffix and, where it
            // is taken over, the CAS ID.
            for (const LiveEmmEntry& emm : services.emms) {
                if (emm.pid != t.pid)
                    continue;
                suffix = QString::asprintf(" - EMM (CAS_ID 0x%.4X", emm.caSystemId);
                if (!catAuto)
                    continue;
                t.passed = scrambled;
                if (scrambled) {
                    t.caDropped = false;
                    // Checked by the CAS ID of its own CAT entry, as where the checks are taken: the PID
                    // list's entry has that of no component, as no service lists an EMM, and checked with it
                    // the CAT configuration would hold back the EMMs of every CA system that it lets through.
                    t.caSystemId = emm.caSystemId;
                    MarkCaBlocked(stream_, output_, input, t);
                }
            }
            if (rebuild)
                pidItems_[index] = AddRow(passItems_.root, {Kind::Pid, -1, index});
            QTreeWidgetItem* item = pidItems_[index];
            // A remapped PID is shown checked even when it is dropped: passed and caDropped
            // together give an empty box, but with remapped set as well the box is ticked.
            const bool checked = (t.passed && !t.caDropped) || t.remapped || bypass;
            item->setText(0, routing::PidRowText(t, suffix, state_.ratesValid, bypass));
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            const bool dimmed = !bypass && IsTableLeftToSiConfig(stream_, output_, t.pid);
            SetTreeItemStyle(item, passList_->font(),
                             {.marked = checked, .underline = t.isNew, .dimmed = dimmed});
        }
    } else {
        if (rebuild) {
            passItems_.services.assign(services.services.size(), nullptr);
            passItems_.components.assign(services.services.size(), {});
        }
        for (int s = 0; s < std::ssize(services.services); ++s) {
            LiveServiceEntry& service = services.services[s];
            if (rebuild)
                passItems_.services[s] = AddRow(passItems_.root, {Kind::Service, s});
            QTreeWidgetItem* serviceItem = passItems_.services[s];
            serviceItem->setText(0, routing::ServiceRowText(service, state_.ratesValid, bypass));
            serviceItem->setCheckState(0, service.passed || bypass ? Qt::Checked : Qt::Unchecked);
            auto& items = passItems_.components[s];
            // A changed number of components renews only this service's children, so the rest of
            // the list keeps its items. takeChildren() hands over ownership, hence the explicit
            // delete.
            if (rebuild || items.size() != service.pids.size()) {
                qDeleteAll(serviceItem->takeChildren());
                items.assign(service.pids.size(), nullptr);
                for (int c = 0; c < std::ssize(service.pids); ++c)
                    items[c] = AddRow(serviceItem, {Kind::Component, s, c});
            }
            bool partial = false;
            for (int c = 0; c < std::ssize(service.pids); ++c) {
                LivePidEntry& component = service.pids[c];
                // The copy lets bypass show the component without its remapping while the live
                // record keeps it. MarkCaBlocked() below works on the record itself, not on this
                // copy.
                LivePidEntry shown = component;
                if (bypass)
                    shown.remapped = false;
                items[c]->setText(0, DescribeStreamComponent(shown, state_.ratesValid));
                if (component.kind == kKindEcm && service.passed)
                    MarkCaBlocked(stream_, output_, input, component);
                const bool checked = (component.passed && !component.caDropped) || bypass;
                items[c]->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
                SetTreeItemStyle(items[c], passList_->font(),
                                 {.marked = checked, .underline = component.isNew});
                // The service looks mixed when a component differs from it or is remapped. A
                // passed service with three components, one of them caDropped, has checked false
                // against passed true and so is mixed; an unpassed service with one passed
                // component is too.
                partial |= !bypass && (checked != service.passed || component.remapped);
            }
            SetTreeItemStyle(
                serviceItem, passList_->font(),
                {.marked = service.passed || bypass, .underline = service.isNew, .mixed = partial});
        }
    }
    if (rebuild) {
        passItems_.root->setExpanded(true);
        // New rows also need their checks taken into the records; a plain refresh does not ask for
        // this.
        applyChecksRequest = true;
    }
}

// Builds the tree anew on each call, so the scroll position is saved first and put back at the
// end. The labels are hidden up front, so the early returns leave none of them standing from the
// previous build.
void OnlineOutputPage::BuildOutputStreamTree(Build build) {
    LiveServicePage& services = context_.live.liveServiceInfo[output_];
    LivePidPage& pids = context_.live.livePidInfo[output_];
    SyncRoutingTables(RoutingSync::ComponentsToPids, services, pids);
    const int scroll = outputTree_->verticalScrollBar()->value();
    outputTree_->clear();
    for (CLabel* label : {maxRateLabel_, overflowLabel_, nullRateLabel_, conflictLabel_})
        label->hide();

    // A bypassed output has no stream to compute: one line names the input, and the conflict, rate
    // and double-table checks are not reached.
    if (const std::optional<int> bypassed = BypassedInput(stream_, output_)) {
        auto* root =
            new QTreeWidgetItem(outputTree_, {QString("Bypass: Input %1").arg(PortLetter(*bypassed))});
        SetItemLook(root, true, {});
        return;
    }
    if (!state_.read.streamInfoRead)
        return;

    const routing::OutputStream out = routing::ComputeOutputStream(stream_, output_, services, pids);
    const OutputIdOverrideRecord& ids = stream_.idOverride[output_];
    QString rootText = IdsText(ids.tsId, ids.onId);
    // The total appears only on a refresh, even if rates are valid at a rebuild.
    if (state_.ratesValid && build == Build::Refresh)
        rootText += " - " + MegabitText(out.total) + " Mbps";
    auto* root = new QTreeWidgetItem(outputTree_, {rootText});
    SetItemLook(root, true, {});

    // Set only in the PID view, so only there does the tree jump to a conflict.
    QTreeWidgetItem* firstRed = nullptr;
    if (!serviceView_) {
        for (const routing::OutputPidEntry& entry : out.pids) {
            if (entry.pid == kNullPid)
                continue;
            auto* item = new QTreeWidgetItem(root, {routing::OutputPidText(entry, state_.ratesValid)});
            SetItemLook(item, true, entry.duplicate ? kRed : QColor());
            if (entry.duplicate && !firstRed)
                firstRed = item;
        }
    } else if (out.services.empty()) {
        // clear() has just deleted the root item, so the pointer is reset to keep setExpanded()
        // below from touching it.
        outputTree_->clear();
        root = nullptr;
    } else {
        for (const routing::OutputStreamService& entry : out.services) {
            const LiveServiceEntry& service = services[entry.input].services[entry.service];
            // A remapped service shows its rate only if the state allows rates for remapped
            // services; its components go by ratesValid alone.
            const bool withRate = state_.ratesValid && build == Build::Refresh &&
                                  (!service.remapped || state_.ratesOfRemappedServices);
            auto* item = new QTreeWidgetItem(root, {routing::OutputServiceText(entry, service, withRate)});
            SetItemLook(item, true, entry.sidConflict || entry.pidConflict ? kRed : QColor());
            // entry.components holds indexes into service.pids, while componentConflict runs
            // parallel to entry.components. With components {0, 2}, k = 1 means service.pids[2]
            // and componentConflict[1].
            for (std::size_t k = 0; k < entry.components.size(); ++k) {
                const LivePidEntry& component = service.pids[entry.components[k]];
                auto* child =
                    new QTreeWidgetItem(item, {DescribeStreamComponent(component, state_.ratesValid)});
                SetItemLook(child, false, entry.componentConflict[k] ? kRed : QColor());
            }
        }
    }
    const QString conflict = routing::ConflictText(out, serviceView_);
    conflictLabel_->setText(conflict);
    conflictLabel_->setVisible(!conflict.isEmpty());
    // The button needs both a conflict and a state that supports resolving; without the latter
    // only the warning text appears.
    resolve_->setVisible(state_.resolvesIdConflicts && !conflict.isEmpty());
    if (root)
        root->setExpanded(true);
    outputTree_->verticalScrollBar()->setValue(scroll);
    // Comes after the scroll position is restored, so the first duplicate PID wins over the old
    // position.
    if (firstRed)
        outputTree_->scrollToItem(firstRed);

    // The second argument is true only in the service view with no service in the output; an empty
    // PID view does not count.
    ShowRateLabels(out, serviceView_ && out.services.empty());
    WarnOfDoubleTables(out);
    routing::StoreOutputProgramNames(context_.project.Card(slot_), output_, services, out);
}

// Without valid rates nothing is shown, as the caller has already hidden the labels.
void OnlineOutputPage::ShowRateLabels(const routing::OutputStream& out, bool noServiceShown) {
    if (!state_.ratesValid)
        return;
    const double maximum = routing::MaxValidDataRate(context_.project.Card(slot_), stream_, output_);
    maxRateLabel_->setText("Max. valid data rate:\n" + QString::number(maximum, 'f', 3) + " Mbps");
    maxRateLabel_->show();
    // An extension channel with no service listed shows its maximum only, without null packet rate
    // or overflow.
    if (output_ >= kFirstExtensionChannel && noServiceShown)
        return;
    const routing::NullPacketRate rest = routing::DescribeNullPacketRate(maximum, out.total);
    nullRateLabel_->setText(rest.text);
    nullRateLabel_->SetTextColor(rest.color);
    nullRateLabel_->show();
    overflowLabel_->setVisible(rest.overflow);
}

// Warns once per occurrence, although it runs with each build of the output tree. For builds with
// double tables yes, yes, no, yes, it warns at the first and the fourth, because the third arms it
// again.
void OnlineOutputPage::WarnOfDoubleTables(const routing::OutputStream& out) {
    if (!out.doubleTables) {
        doubleTableWarningArmed = true;
        return;
    }
    if (!doubleTableWarningArmed)
        return;
    // Disarmed before the message is shown, so a build that runs while the message is open does
    // not raise a second one.
    doubleTableWarningArmed = false;
    context_.prompter.Warn(
        "Attention, there are double SI-/PSI-Tables in the output stream!\n\nPlease check the "
        "SI-/PSI-Konfiguration in the TSR-Configuration!",
        "TSR-Configuration error!");
}

}  // namespace nexo
