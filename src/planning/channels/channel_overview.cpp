/*
 * Lists the project's outputs by channel or by frequency and watches the spacing of the FM
 * outputs. ShowList fills the table for the current view and records in entryRows_ where each
 * entry begins, which is what scroll positions are translated with. A change in the project
 * refills the list at once but only marks the FM check as due; the timer carries it out. Each tick
 * also writes the window's place and view back into the project, from which the constructor
 * restores them.
 */
#include "planning/channels/channel_overview.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include "core/project/number_text.h"
#include "planning/channels/output_lists.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

constexpr QColor kAnalog(0, 0, 0);
constexpr QColor kDigital(0, 0, 128);
constexpr QColor kDetail(0, 0, 255);
constexpr QColor kFm(20, 130, 20);
constexpr QColor kFmConflict(255, 0, 0);

}  // namespace

ChannelOverviewDlg::ChannelOverviewDlg(Context& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      hint_(MakeButton("hint", {}, [this] { ToggleView(); })),
      list_(MakeTable("outputs", {"", "", ""})),
      timer_(context.busy, 3s, [this] { OnTimer(); }) {
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    setAttribute(Qt::WA_ShowWithoutActivating);
    hint_->setFlat(true);
    // With its width ignored, the button's text does not keep the user from making the window
    // narrower.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The colours of the list are meant for white paper, whatever the desktop's theme.
    QPalette paper = list_->palette();
    paper.setColor(QPalette::Base, Qt::white);
    list_->setPalette(paper);
    list_->setAlternatingRowColors(false);
    list_->setHeaderHidden(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must come after the call for all columns, which would otherwise set this one back.
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setMinimumSectionSize(0);
    // Mouse events of a scrolling view arrive at its viewport, not at the view itself.
    list_->viewport()->installEventFilter(this);

    QVBoxLayout* layout = Column({hint_, list_});
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    setLayout(layout);
    // Restored before the timer starts, as a tick stores the current state over the saved one.
    RestoreState();
    timer_.start();
}

void ChannelOverviewDlg::InvalidateChannelOverview() {
    fmCheckPending_ = true;
    // Refilling the list loses its scroll position, so it is taken before. This one counts rows,
    // not entries; the scroll bar limits it if the list has become shorter.
    const int position = list_->verticalScrollBar()->value();
    ShowList();
    list_->verticalScrollBar()->setValue(position);
}

// The FM check waits while a modal window is open and comes on the first tick after: its warning and
// question would otherwise come up over a window in which the user is in the middle of something, to be
// answered before it. The check stays due, so no conflict goes unreported.
void ChannelOverviewDlg::OnTimer() {
    StoreState();
    // The flag is cleared only once no modal window is open, because && stops before the exchange
    // otherwise. It is cleared before the check runs, so a change reported during the check is
    // kept for the next tick.
    if (!QApplication::activeModalWidget() && std::exchange(fmCheckPending_, false))
        CheckFmSpacing();
}

bool ChannelOverviewDlg::eventFilter(QObject* target, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(target, event);
    ToggleView();
    // The double click ends here and does not reach the list.
    return true;
}

QSize ChannelOverviewDlg::sizeHint() const {
    const QAbstractItemView& view = *list_;  // where the list's own measure is open to others
    int columns = 0;
    for (int column = 0; column < list_->columnCount(); ++column)
        columns += view.sizeHintForColumn(column);
    int spanned = 0;  // the columns leave these rows out
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (list_->topLevelItem(row)->isFirstColumnSpanned())
            spanned = std::max(spanned, list_->sizeHintForIndex(list_->model()->index(row, 0)).width());
    }
    // The wider of the two counts: columns of 200 pixels in sum and a spanned row of 260 need 260.
    // Room for the scroll bar is included whether it shows or not.
    const int list =
        std::max(columns, spanned) + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    return {margins.left() + std::max(list, hint_->sizeHint().width()) + margins.right(),
            kDefaultPlace.height()};
}

QSize ChannelOverviewDlg::DefaultSize() const {
    return {std::max(kDefaultPlace.width(), sizeHint().width()), kDefaultPlace.height()};
}

void ChannelOverviewDlg::RestoreState() {
    const WindowStates& stored = context_.project.projectData.windows;
    // The view must be known before ShowList fills the table. The single stored position serves
    // both views: it is applied to the one shown and kept for the other.
    frequencyView_ = stored.channelOverviewFlags.Has(WindowFlag::FrequencyView);
    scrollOfOtherView_ = stored.channelOverviewFlags.Field(WindowFlag::ScrollPosition);
    ShowList();

    const auto& [left, top, width, height] = stored.channelOverviewRect;
    QRect place(left, top, width, height);
    // A stored place counts only if its top left corner lies on a present screen; with that
    // monitor unplugged, the window opens at the default place.
    if (!stored.channelOverviewFlags.Has(WindowFlag::PositionValid) ||
        !QGuiApplication::screenAt(place.topLeft()))
        place = {kDefaultPlace.topLeft(), DefaultSize()};
    move(place.topLeft());
    resize(place.size());
    FitOnScreen(*this);
    // Comes last, since it needs the filled list, and the scroll range depends on the window's
    // height.
    ShowFromEntry(scrollOfOtherView_);
}

void ChannelOverviewDlg::StoreState() {
    WindowStates& stored = context_.project.projectData.windows;
    stored.channelOverviewFlags.Set(WindowFlag::PositionValid);
    stored.channelOverviewFlags.Set(WindowFlag::FrequencyView, frequencyView_);
    // The stored value lies between 0 and 63: entry 70 is stored as 6.
    stored.channelOverviewFlags.SetField(WindowFlag::ScrollPosition, FirstEntryShown() % 64);
    // x() and y() include the window frame and width() and height() do not, which matches move()
    // and resize() in RestoreState.
    stored.channelOverviewRect = {x(), y(), width(), height()};
}

void ChannelOverviewDlg::ToggleView() {
    // Read before the view changes, while entryRows_ still describes the old one. Leaving at entry
    // 5 with 2 remembered shows entry 2 and remembers 5.
    const int entry = std::exchange(scrollOfOtherView_, FirstEntryShown());
    frequencyView_ = !frequencyView_;
    ShowList();
    ShowFromEntry(entry);
}

int ChannelOverviewDlg::FirstEntryShown() const {
    const int row = list_->verticalScrollBar()->value();
    // The entry shown is the last that starts at or above the top row. With entries at rows 0, 3
    // and 4, row 2 belongs to entry 0 and row 3 to entry 1. An empty list gives 0.
    const auto after = std::ranges::upper_bound(entryRows_, row);
    return static_cast<int>(std::max<std::ptrdiff_t>(after - entryRows_.begin() - 1, 0));
}

void ChannelOverviewDlg::ShowFromEntry(int entry) {
    const int last = static_cast<int>(entryRows_.size()) - 1;
    // An entry from a formerly longer list is brought back to the last one. The empty list is
    // handled apart, as clamp needs a lower bound not above the upper.
    list_->verticalScrollBar()->setValue(last < 0 ? 0 : entryRows_[std::clamp(entry, 0, last)]);
}

void ChannelOverviewDlg::ShowList() {
    setWindowTitle(frequencyView_ ? "Frequency Overview" : "Channel Overview");
    hint_->setText(frequencyView_ ? ">> Double click for channel overview <<"
                                  : ">> Double click for frequency overview <<");
    list_->clear();
    entryRows_.clear();
    if (frequencyView_)
        AddFrequencyRows();
    else
        AddChannelRows();
    list_->doItemsLayout();  // so that the scroll bar has its new range
}

void ChannelOverviewDlg::AddFrequencyRows() {
    for (const OutputLine& line : BuildOutputList(context_.project, context_.settings)) {
        // A conflict outranks the other colours, and FM outranks digital.
        const QColor color = line.conflict ? kFmConflict : line.fm ? kFm : line.digital ? kDigital : kAnalog;
        // The count before the row is added is that row's index. Each line takes exactly one row
        // here, so entry and row numbers agree in this view.
        entryRows_.push_back(list_->topLevelItemCount());
        AddRow({line.frequencyText + " MHz ", line.name}, color)->setTextAlignment(0, Qt::AlignRight);
    }
}

void ChannelOverviewDlg::AddChannelRows() {
    for (const ChannelLine& line : BuildChannelList(context_.project)) {
        const QString channel = line.channelName == FromCp1252(kFreeChannel) ? "---" : line.channelName;
        entryRows_.push_back(list_->topLevelItemCount());
        AddRow({channel, line.programName, QString("(%1 MHz)").arg(FormatDecimal(line.frequency, 1))},
               line.digital ? kDigital : kAnalog);
        // No value means that the card has no such line; an empty name is shown as "unknown".
        if (line.programStream) {
            const QString service = line.programStream->isEmpty() ? "unknown" : *line.programStream;
            // Spanning takes effect only for an item already in the tree, which AddRow has seen
            // to.
            AddRow({"Program stream: " + service}, kDetail)->setFirstColumnSpanned(true);
        }
        for (qsizetype i = 0; i < line.content.size(); ++i)
            AddRow({i == 0 ? "Content:" : "", line.content[i]}, kDetail);
    }
}

QTreeWidgetItem* ChannelOverviewDlg::AddRow(const QStringList& cells, const QColor& color) {
    auto* row = new QTreeWidgetItem(cells);
    // Creates the brush on the first use of a colour and finds it again afterwards. Map references
    // stay valid when other colours are added.
    const QBrush& brush = brushes_.try_emplace(color.rgba(), color).first->second;
    for (int column = 0; column < cells.size(); ++column)
        row->setForeground(column, brush);
    list_->addTopLevelItem(row);
    return row;
}

void ChannelOverviewDlg::CheckFmSpacing() {
    // From the first line that the frequency view shows on.
    const std::vector<OutputLine> lines = BuildOutputList(context_.project, context_.settings);
    const int firstShown = frequencyView_ ? FirstEntryShown() : scrollOfOtherView_;
    // A position beyond the list becomes its end, and the search then finds nothing.
    const auto from = lines.begin() + std::clamp<std::ptrdiff_t>(firstShown, 0, std::ssize(lines));
    const auto conflict =
        std::find_if(from, lines.end(), [](const OutputLine& line) { return line.conflictWithLater; });
    if (conflict == lines.end())
        return;

    // The view is shown anew whichever was in front, so that the pair stands red. Brought into view, too: the
    // check reads from the first line shown on, and a pair lower down would be warned of out of sight.
    if (frequencyView_) {
        const int entry = FirstEntryShown();
        ShowList();
        ShowFromEntry(entry);
    } else {
        ToggleView();
    }
    // Valid because the frequency view is now in front and has one row for each line, in the order
    // of BuildOutputList.
    list_->scrollToItem(list_->topLevelItem(static_cast<int>(conflict - lines.begin())));

    // A reference, so the answer goes straight into the settings. After a "No", conflicts are
    // still shown and scrolled to, but without the warning.
    bool& warnings = context_.settings.fmSpacingWarnings;
    if (warnings) {
        context_.prompter.Warn("The FM channel spacing is invalid!");
        warnings = context_.prompter.AskYesNo("Indicate further FM channel spacing errors?");
    }
}

}  // namespace nexo
