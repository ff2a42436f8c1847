#include "cards/routing/quad_sf_online_output_page.h"

#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>

#include "cards/routing/online_output_stream.h"
#include "cards/routing/service_check_tree_items.h"
#include "cards/routing/ts_page_helpers.h"
#include "core/exchange/service_texts.h"
#include "ui/controls.h"

namespace nexo {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

CTreeCtrlColor* MakeTree(const QString& name) {
    return MakeOnlineTree(name, 56);
}

CLabel* MakeLabel(const QString& name, const QString& text = {}) {
    auto* label = new CLabel(text);
    label->setObjectName(name);
    label->SetFontBold(true);
    label->hide();
    return label;
}

void SetItemLook(QTreeWidgetItem* item, bool bold, const QColor& color) {
    CTreeCtrlColor::SetItemBold(item, bold);
    CTreeCtrlColor::SetItemColor(item, color);
}

QTreeWidgetItem* AddItem(QTreeWidget* tree, QTreeWidgetItem* parent, bool checkable) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    if (checkable)
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    return item;
}

// Inputs 0 to 3 are shown as the hexadecimal digits A to D.
QString InputLetter(int input) {
    return QString::number(input + 10, 16).toUpper();
}

QString ServiceText(const LiveServiceEntry& service, std::optional<std::uint32_t> rate) {
    QString text = QString::asprintf("0x%.4X - ", service.serviceId);
    if (rate)
        text += MegabitText(*rate) + " Mbps - ";
    return text + service.Name();
}

}  // namespace

Karte_Quad_SF_Online_Routing::Karte_Quad_SF_Online_Routing(Context& context, SlotId slot, int channel,
                                                           const QuadSfOnlineState& state)
    : context_(context),
      slot_(slot),
      stream_(context.project.Stream(slot)),
      channel_(channel),
      state_(state),
      serviceTree_(MakeTree("serviceSelection")),
      outputTree_(MakeTree("outputStream")),
      measureRates_(
          MakeCheckBox("measureRates", "Data rate measurement", [this] { rateCheckChanged = true; })),
      maxRateLabel_(MakeLabel("maxRate", "Allowed:")),
      nullRateLabel_(MakeLabel("nullRate", "Reserve: < *.* MBps")),
      overflowLabel_(MakeLabel("overflow", ">>> Overflow! <<<")),
      conflictLabel_(MakeLabel("conflict", ">>> PID-Conflict! <<<")) {
    setObjectName("output" + quadsf::ChannelName(channel));
    conflictLabel_->SetTextColor(kRed);
    measureRates_->hide();
    selectionGroup_ = Group("Service selection", Column({serviceTree_}));
    selectionGroup_->setObjectName("serviceSelectionGroup");
    QGroupBox* outputGroup = Group("Output stream", Column({outputTree_}));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(selectionGroup_, 1);
    layout->addWidget(outputGroup, 1);
    layout->addLayout(
        Column({measureRates_, conflictLabel_, kStretch, maxRateLabel_, nullRateLabel_, overflowLabel_}));

    serviceTree_->installEventFilter(this);
    serviceTree_->viewport()->installEventFilter(this);
    auto* exportKey = new QShortcut(QKeySequence("Alt+E"), this);
    exportKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(exportKey, &QShortcut::activated, this, [this] { exportRequest = true; });
}

// Every click in the service tree and every key pressed in it asks for its check boxes to be taken over; the
// tree itself toggles the box that was hit.
bool Karte_Quad_SF_Online_Routing::eventFilter(QObject* watched, QEvent* event) {
    const bool click = watched == serviceTree_->viewport() && event->type() == QEvent::MouseButtonRelease;
    const bool key = watched == serviceTree_ && event->type() == QEvent::KeyPress;
    if (click || key)
        applyChecksRequest = true;
    return QWidget::eventFilter(watched, event);
}

LiveServiceInfoRecord& Karte_Quad_SF_Online_Routing::Input() const {
    return context_.live.liveServiceInfo[channel_][channel_];
}

void Karte_Quad_SF_Online_Routing::SetSelectionTitle(const QString& title) {
    selectionGroup_->setTitle(title);
}

bool Karte_Quad_SF_Online_Routing::MeasureRates() const {
    return measureRates_->isChecked();
}

void Karte_Quad_SF_Online_Routing::SetMeasureRates(bool on) {
    measureRates_->setChecked(on);
}

void Karte_Quad_SF_Online_Routing::ShowMeasureRates(bool shown) {
    measureRates_->setVisible(shown);
    if (shown)
        return;
    for (CLabel* label : {maxRateLabel_, nullRateLabel_, overflowLabel_})
        label->hide();
}

void Karte_Quad_SF_Online_Routing::ClearSelectionUnlessHovered() {
    QWidget* viewport = serviceTree_->viewport();
    if (!serviceTree_->itemAt(viewport->mapFromGlobal(QCursor::pos())))
        serviceTree_->clearSelection();
}

void Karte_Quad_SF_Online_Routing::FillServiceSelectionTree(Build build) {
    const QScopedValueRollback filling(filling_, true);
    LiveServiceInfoRecord& info = Input();
    if (build == Build::Rebuild) {
        serviceTree_->clear();
        selectionItems_.root = nullptr;
        selectionItems_.services.clear();
        selectionItems_.components.clear();
    }
    if (!info.IsFilled())
        return;
    if (build == Build::Rebuild)
        selectionItems_.root = AddItem(serviceTree_, nullptr, true);
    if (!selectionItems_.root)
        return;
    const std::optional<std::uint32_t> rate =
        state_.ratesValid ? std::optional(info.rate) : std::optional<std::uint32_t>();
    selectionItems_.root->setText(0, quadsf::StreamRootText(info.tsId, info.onId, rate));
    for (std::size_t s = 0; s < info.services.size(); ++s)
        ShowServiceRow(s, build);
    ShowServiceChecks(selectionItems_.root, info, font());
    if (build == Build::Rebuild) {
        selectionItems_.root->setExpanded(true);
        applyChecksRequest = true;
    }
    // Bold items are wider than the texts were when they came in.
    serviceTree_->resizeColumnToContents(0);
}

void Karte_Quad_SF_Online_Routing::ShowServiceRow(std::size_t s, Build build) {
    LiveServiceEntry& service = Input().services[s];
    if (build == Build::Rebuild) {
        selectionItems_.services.push_back(AddItem(serviceTree_, selectionItems_.root, true));
        selectionItems_.components.emplace_back();
    }
    if (s >= selectionItems_.services.size())
        return;
    QTreeWidgetItem* item = selectionItems_.services[s];
    item->setText(0, ServiceText(service, state_.ratesValid ? std::optional(service.rate) : std::nullopt));
    std::vector<QTreeWidgetItem*>& components = selectionItems_.components[s];
    for (std::size_t c = 0; c < service.pids.size(); ++c) {
        LivePidEntry& component = service.pids[c];
        if (build == Build::Rebuild)
            components.push_back(AddItem(serviceTree_, item, true));
        if (c >= components.size())
            break;
        MarkHeldBackEcm(stream_, channel_, service, component);
        // The selection shows each service's rate; its components carry none.
        components[c]->setText(0, DescribeStreamComponent(component, false));
    }
}

void Karte_Quad_SF_Online_Routing::ApplyServiceSelection() {
    if (!selectionItems_.root)
        return;
    LiveServiceInfoRecord& info = Input();
    const RoutingChecks checks = ReadServiceChecks(selectionItems_.root);
    quadsf::ApplyServiceSelection(stream_, channel_, info, context_.live.livePidInfo[channel_][channel_],
                                  checks, context_.prompter);
    FillServiceSelectionTree(Build::Refresh);
    serviceTree_->viewport()->update();
}

void Karte_Quad_SF_Online_Routing::BuildOutputStreamTree(Build build) {
    const quadsf::OutputStreamView view =
        quadsf::ComputeOutputStream(stream_, channel_, context_.live.liveServiceInfo[channel_]);
    if (view.bypassInput) {
        outputTree_->clear();
        outputItems_.root = nullptr;
        auto* root = new QTreeWidgetItem(outputTree_, {"Bypass: Input " + InputLetter(*view.bypassInput)});
        SetItemLook(root, true, kBlack);
        return;
    }
    if (!state_.haveData)
        return;
    const LiveServicePage& services = context_.live.liveServiceInfo[channel_];
    // A refresh that would not meet the items it built falls back to building them anew.
    const auto fits = [&] {
        if (!outputItems_.root || outputItems_.services.size() != view.services.size())
            return false;
        for (std::size_t r = 0; r < view.services.size(); ++r) {
            if (outputItems_.components[r].size() != view.services[r].components.size())
                return false;
        }
        return true;
    };
    if (build == Build::Refresh && !fits())
        build = Build::Rebuild;
    if (build == Build::Rebuild) {
        outputTree_->clear();
        outputItems_.services.clear();
        outputItems_.components.clear();
        const OutputIdOverrideRecord& ids = stream_.idOverride[channel_];
        outputItems_.root = new QTreeWidgetItem(outputTree_, {quadsf::StreamRootText(ids.tsId, ids.onId)});
    }
    SetItemLook(outputItems_.root, true, kBlack);
    quadsf::StoreChannelProgramNames(context_.project.Card(slot_), stream_, channel_, services, view);

    const bool withRates = state_.ratesValid && build == Build::Refresh;
    for (std::size_t r = 0; r < view.services.size(); ++r) {
        const quadsf::OutputServiceRow& row = view.services[r];
        const LiveServiceEntry& service = services[row.input].services[row.service];
        if (build == Build::Rebuild) {
            outputItems_.services.push_back(new QTreeWidgetItem(outputItems_.root));
            outputItems_.components.emplace_back();
        }
        QTreeWidgetItem* item = outputItems_.services[r];
        QString text = ServiceText(service, std::nullopt);
        if (withRates)
            text = "[" + InputLetter(row.input) + "] - " + QString::asprintf("0x%.4X - ", service.serviceId) +
                   MegabitText(row.rate) + " Mbs - " + service.Name();
        item->setText(0, text);
        SetItemLook(item, true, row.duplicate ? kRed : kBlack);
        for (std::size_t c = 0; c < row.components.size(); ++c) {
            if (build == Build::Rebuild)
                outputItems_.components[r].push_back(new QTreeWidgetItem(item));
            QTreeWidgetItem* component = outputItems_.components[r][c];
            component->setText(0,
                               DescribeStreamComponent(service.pids[row.components[c]], state_.ratesValid));
            SetItemLook(component, false, kBlack);
        }
        item->setExpanded(true);
    }
    std::uint32_t total = view.total;
    if (withRates) {
        total += state_.siRate;
        const OutputIdOverrideRecord& ids = stream_.idOverride[channel_];
        outputItems_.root->setText(0, quadsf::StreamRootText(ids.tsId, ids.onId, total));
    }
    outputItems_.root->setExpanded(true);
    outputTree_->resizeColumnToContents(0);
    ShowRateLabels(total);
}

void Karte_Quad_SF_Online_Routing::ShowRateLabels(std::uint32_t total) {
    if (!state_.ratesValid) {
        for (CLabel* label : {maxRateLabel_, nullRateLabel_, overflowLabel_})
            label->hide();
        return;
    }
    const double capacity = quadsf::ChannelCapacity(context_.project.Card(slot_), stream_, channel_);
    maxRateLabel_->setText("Max. valid data rate:\n" + QString::number(capacity, 'f', 3) + " Mbps");
    maxRateLabel_->show();
    const routing::NullPacketRate rest = routing::DescribeNullPacketRate(capacity, total);
    nullRateLabel_->setText(rest.text);
    nullRateLabel_->SetTextColor(rest.color);
    nullRateLabel_->show();
    overflowLabel_->setVisible(rest.overflow);
}

}  // namespace nexo
